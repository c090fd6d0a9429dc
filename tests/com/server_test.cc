// Self-registration, creation by ProgID, late binding by name and the
// failures a method returns.
#include <olectl.h>

#include "platform/error/error.h"
#include "tests/com/fixture.h"

using namespace std::string_literals;

namespace {

using test_host::CallByName;
using test_host::Create;

// Reads one value under HKEY_CLASSES_ROOT; a null name means the key's default value. "<missing>"
// stands for a key that does not open, not for an absent value, so comparing with it tells only
// whether the key exists.
std::wstring ReadDefault(const std::wstring& key, const wchar_t* name = nullptr) {
  com::RegKey k;
  if (FAILED(k.Open(HKEY_CLASSES_ROOT, key))) return L"<missing>";
  return k.GetString(name);
}

// Registered for this build's platform (the other build may be registered too).
bool TypeLibRegistered() {
  // In a 64-bit build the path ends in \1.0\0\win64: library version 1.0, neutral locale 0, then
  // the platform. Only the key's presence is tested here, not the file it names.
  return ReadDefault(L"TypeLib\\" + com::GuidString(LIBID_tv_com_test_dll) + L"\\1.0\\0\\" +
                     (sizeof(void*) == 8 ? L"win64" : L"win32")) != L"<missing>";
}

TEST_F(ComTest, RegistrationEntersClassProgIdAndTypeLibrary) {
  const std::wstring clsid = L"CLSID\\" + com::GuidString(CLSID_tv_com_test);
  // Compared without regard to case, because Windows paths that differ only in case name the same
  // file.
  EXPECT_EQ(_wcsicmp(ReadDefault(clsid + L"\\InprocServer32").c_str(), TestDll().c_str()), 0);
  EXPECT_EQ(ReadDefault(clsid + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
  EXPECT_EQ(ReadDefault(clsid + L"\\ProgID"), L"tv_com_test_dll.tv_com_test");
  EXPECT_EQ(ReadDefault(clsid + L"\\TypeLib"), com::GuidString(LIBID_tv_com_test_dll));
  EXPECT_EQ(ReadDefault(L"tv_com_test_dll.tv_com_test\\CLSID"), com::GuidString(CLSID_tv_com_test));
  EXPECT_TRUE(TypeLibRegistered());
  // TypeLibRegistered stops at the key's existence; this also checks that the key names the DLL
  // under test.
  EXPECT_EQ(_wcsicmp(ReadDefault(L"TypeLib\\" + com::GuidString(LIBID_tv_com_test_dll) + L"\\1.0\\0\\" +
                                 (sizeof(void*) == 8 ? L"win64" : L"win32"))
                         .c_str(),
                     TestDll().c_str()),
            0);
  // The interfaces are entered for marshalling through the type library.
  EXPECT_NE(ReadDefault(L"Interface\\" + com::GuidString(IID__tv_com_test)), L"<missing>");

  // Starts as a failure code so that the message below prints a defined value even if Create
  // leaves it alone.
  HRESULT hr = E_FAIL;
  EXPECT_TRUE(Create(kProgId, &hr)) << std::hex << hr;
}

// Works on the registry that the other tests also use, so it has to end with the class registered.
// If an assertion stops it halfway, SetUp of the next ComTest registers the class again.
TEST_F(ComTest, UnregistrationRemovesEverythingAndRegisteringAgainWorks) {
  ASSERT_HRESULT_SUCCEEDED(test_host::UnregisterServer(TestDll()));

  CLSID clsid;
  EXPECT_TRUE(FAILED(CLSIDFromProgID(com::Wide(kProgId), &clsid)));
  com::Ptr<IUnknown> object;
  // Creation by CLSID does not go through the ProgID, so this shows that the class entry itself is
  // gone and not just the name leading to it.
  EXPECT_EQ(CoCreateInstance(CLSID_tv_com_test, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.put_void()),
            REGDB_E_CLASSNOTREG);
  EXPECT_FALSE(TypeLibRegistered());
  EXPECT_EQ(ReadDefault(L"CLSID\\" + com::GuidString(CLSID_tv_com_test)), L"<missing>");
  // Nothing left to remove is not a failure.
  EXPECT_HRESULT_SUCCEEDED(test_host::UnregisterServer(TestDll()));

  ASSERT_HRESULT_SUCCEEDED(test_host::RegisterServer(TestDll()));
  EXPECT_TRUE(Create(kProgId));
}

TEST_F(ComTest, UnregistrationLeavesAProgIdThatNamesAnotherClass) {
  // Another server took the ProgID over: ours must not remove it.
  com::RegKey key;
  ASSERT_HRESULT_SUCCEEDED(key.Create(HKEY_CLASSES_ROOT, L"tv_com_test_dll.tv_com_test\\CLSID"));
  // Any GUID other than the class's own will do as the foreign owner; the interface's IID is at
  // hand and is certain to differ from the CLSID.
  const std::wstring other = com::GuidString(IID__tv_com_test);
  ASSERT_HRESULT_SUCCEEDED(key.SetString(nullptr, other));
  key.reset();
  ASSERT_EQ(ReadDefault(L"tv_com_test_dll.tv_com_test\\CLSID"), other);
  ASSERT_HRESULT_SUCCEEDED(test_host::UnregisterServer(TestDll()));
  EXPECT_EQ(ReadDefault(L"tv_com_test_dll.tv_com_test\\CLSID"), other);
  // Registration, unlike unregistration, does take the ProgID back from another class. That also
  // restores the state the other tests rely on.
  ASSERT_HRESULT_SUCCEEDED(test_host::RegisterServer(TestDll()));
  EXPECT_EQ(ReadDefault(L"tv_com_test_dll.tv_com_test\\CLSID"), com::GuidString(CLSID_tv_com_test));
}

TEST_F(ComTest, LateBindingByNameCallsTheMethodWithItsArguments) {
  auto object = Create(kProgId);
  ASSERT_TRUE(object);
  // The s suffix builds the string with its full length. From a plain literal pointer the text
  // would end before the embedded zero, and the test would no longer show that Echo goes by the
  // BSTR's length.
  const std::u16string text = u"中文引用 text with\0zero"s;
  auto r = CallByName(object.get(), u"Echo", {text});
  ASSERT_TRUE(r.ok()) << std::hex << r.hr;
  EXPECT_EQ(r.result_type, VT_BSTR);
  EXPECT_EQ(r.text, text);
  // Names are matched without regard to case, as automation clients expect.
  EXPECT_TRUE(CallByName(object.get(), u"ECHO", {std::u16string(u"x")}).ok());
  // The name lookup fails before there is a member to invoke, hence a different code from the
  // wrong argument count below.
  EXPECT_EQ(CallByName(object.get(), u"NoSuchMethod").hr, DISP_E_UNKNOWNNAME);
  // Wrong argument count comes back from the type information.
  EXPECT_EQ(CallByName(object.get(), u"Echo").hr, DISP_E_BADPARAMCOUNT);
}

// Sends the same failure through both halves of the dual interface, since each reports it by its
// own route: EXCEPINFO for Invoke, HRESULT plus IErrorInfo for the vtable call.
TEST_F(ComTest, AFailureInAMethodComesBackWithItsNumberAndDescription) {
  auto object = Create(kProgId);
  ASSERT_TRUE(object);
  struct Case {
    long number;
  } cases[] = {{tv::err::kFileNotFound}, {tv::err::kElementNotFound}, {tv::err::kObjectNotSet}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // Late bound: DISP_E_EXCEPTION with the failure in EXCEPINFO.
    auto r = CallByName(object.get(), u"Fail", {c.number});
    EXPECT_EQ(r.hr, DISP_E_EXCEPTION);
    // The number sits in the low word under 0x800A0000: 35601 is 0x8B11, which gives 0x800A8B11.
    // Both sides are unsigned because the high bit makes the SCODE negative as a signed value.
    EXPECT_EQ(static_cast<unsigned long>(r.scode), 0x800A0000ul + static_cast<unsigned long>(c.number));
    EXPECT_EQ(r.description, tv::StandardDescription(c.number));
    EXPECT_EQ(r.source, u"tv_com_test_dll.tv_com_test");

    // Early bound: the HRESULT, and the error information of the thread.
    auto dual = object.query<_tv_com_test>(IID__tv_com_test);
    ASSERT_TRUE(dual);
    auto support = object.query<ISupportErrorInfo>();
    ASSERT_TRUE(support);
    // Automation clients ask this first, and read the thread's error information only if the
    // interface vouches for it.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID__tv_com_test), S_OK);
    EXPECT_EQ(static_cast<unsigned long>(dual->Fail(c.number)), 0x800A0000ul + static_cast<unsigned long>(c.number));
    com::Ptr<IErrorInfo> info;
    // GetErrorInfo hands the object over and clears it from the thread, so it can be read once per
    // failure. It must follow the call to Fail directly, before another COM call can replace it.
    ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
    com::Bstr description, source;
    info->GetDescription(description.put());
    info->GetSource(source.put());
    EXPECT_EQ(description.str(), tv::StandardDescription(c.number));
    EXPECT_EQ(source.str(), u"tv_com_test_dll.tv_com_test");
  }
}

TEST_F(ComTest, ClassFactoryRefusesAggregationAndOtherClasses) {
  // Declared first and so destroyed last: the factory and object pointers below release into the
  // DLL's code while this is still alive.
  test_host::ServerDll dll(TestDll());
  ASSERT_TRUE(dll.loaded());
  com::Ptr<IClassFactory> factory;
  EXPECT_EQ(dll.GetClassObject(IID__tv_com_test, IID_IClassFactory, factory.put_void()), CLASS_E_CLASSNOTAVAILABLE);
  ASSERT_HRESULT_SUCCEEDED(dll.GetClassObject(CLSID_tv_com_test, IID_IClassFactory, factory.put_void()));
  auto outer = test_host::Sink::New();
  com::Ptr<IUnknown> object;
  // IID_IUnknown is the one interface an aggregating caller may ask for, so the outer object is
  // the only ground left for refusal.
  EXPECT_EQ(factory->CreateInstance(outer.get(), IID_IUnknown, object.put_void()), CLASS_E_NOAGGREGATION);
  // The request is valid in form, but the class does not implement IClassFactory, so the answer
  // comes from the interface query.
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, object.put_void()), E_NOINTERFACE);
  EXPECT_HRESULT_SUCCEEDED(factory->CreateInstance(nullptr, IID_IUnknown, object.put_void()));
}

}  // namespace
