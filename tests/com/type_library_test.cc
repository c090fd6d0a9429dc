// The embedded type library: as registered, as the DLL carries it, and as the
// object hands it out (IDispatch, IProvideClassInfo2).
#include "tests/com/fixture.h"
#include "tests/com/type_library_check.h"

namespace {

// 0x60030000 and the 1 after it are Quote's member id and parameter count. The last 1 is the
// event's id and must equal the number the test class passes to RaiseStringByRef.
const tv_test::ComponentShape kShape{u"tv_com_test_dll", LIBID_tv_com_test_dll, u"tv_com_test",
                                     CLSID_tv_com_test, u"_tv_com_test", IID__tv_com_test,
                                     u"Quote", 0x60030000, 1, u"__tv_com_test",
                                     DIID___tv_com_test, u"ReferExternal", 1};

TEST_F(ComTest, TypeLibraryAsRegisteredAndAsEmbedded) {
  com::Ptr<ITypeLib> registered;
  // Finds the file through the registry, so it depends on the registration done in SetUp.
  ASSERT_HRESULT_SUCCEEDED(LoadRegTypeLib(LIBID_tv_com_test_dll, 1, 0, LOCALE_NEUTRAL, registered.put()));
  tv_test::CheckComponentTypeLibrary(registered.get(), kShape);

  com::Ptr<ITypeLib> embedded;
  // REGKIND_NONE reads the library straight from the DLL without registering it, so the check
  // leaves the registry as it was.
  ASSERT_HRESULT_SUCCEEDED(LoadTypeLibEx(TestDll().c_str(), REGKIND_NONE, embedded.put()));
  tv_test::CheckComponentTypeLibrary(embedded.get(), kShape);
}

TEST_F(ComTest, ObjectDescribesItsClassAndItsInterface) {
  auto object = test_host::Create(kProgId);
  ASSERT_TRUE(object);

  auto provide = object.query<IProvideClassInfo2>();
  ASSERT_TRUE(provide);
  com::Ptr<ITypeInfo> coclass;
  ASSERT_HRESULT_SUCCEEDED(provide->GetClassInfo(coclass.put()));
  TYPEATTR* attr = nullptr;
  ASSERT_HRESULT_SUCCEEDED(coclass->GetTypeAttr(&attr));
  // The attributes belong to the type info and must be compared before ReleaseTypeAttr gives them
  // back.
  EXPECT_TRUE(IsEqualGUID(attr->guid, CLSID_tv_com_test));
  coclass->ReleaseTypeAttr(attr);
  GUID source = {};
  ASSERT_HRESULT_SUCCEEDED(provide->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source));
  EXPECT_TRUE(IsEqualGUID(source, DIID___tv_com_test));
  // 12345 is no defined GUIDKIND, and the object must refuse it, not hand out the source's IID for
  // every kind.
  EXPECT_EQ(provide->GetGUID(12345, &source), E_INVALIDARG);
  // IProvideClassInfo2 derives from this interface, but QueryInterface has to recognise the base
  // IID separately.
  EXPECT_TRUE(object.query<IProvideClassInfo>());

  UINT count = 0;
  ASSERT_HRESULT_SUCCEEDED(object->GetTypeInfoCount(&count));
  EXPECT_EQ(count, 1u);
  com::Ptr<ITypeInfo> info;
  ASSERT_HRESULT_SUCCEEDED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put()));
  ASSERT_HRESULT_SUCCEEDED(info->GetTypeAttr(&attr));
  EXPECT_TRUE(IsEqualGUID(attr->guid, IID__tv_com_test));
  info->ReleaseTypeAttr(attr);
  // With a count of 1, index 0 is the only valid one.
  EXPECT_EQ(object->GetTypeInfo(1, LOCALE_USER_DEFAULT, info.put()), DISP_E_BADINDEX);

  // Every interface of the object leads back to one identity.
  com::Ptr<IUnknown> a = object.query<IUnknown>(), b = object.query<IConnectionPointContainer>().query<IUnknown>();
  // COM promises a stable pointer only for IUnknown, so identity is compared on that interface
  // after going through two different ones.
  EXPECT_EQ(a.get(), b.get());
}

}  // namespace
