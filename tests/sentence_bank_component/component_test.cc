// The sentence-bank component through the registered DLL, as a host uses it:
// create by ProgID, connect to the default source, call by name, press the
// quote buttons of its window with window messages.
#include <gtest/gtest.h>

#include "host/test_host/test_host.h"
#include "tests/com/type_library_check.h"
#include "tv_sente_quilp_idl.h"

using namespace std::string_literals;

namespace {

using test_host::CallByName;
using test_host::Connection;
using test_host::Sink;

constexpr char16_t kProgId[] = u"tv_sente_quilp_dll.tv_sente_quilp";

std::wstring Dll() { return test_host::WindowsPath(TV_SENTE_DLL); }

// The sentence bank's window: the top-level window holding "TreeView1".
HWND MainWindow() {
  return test_host::FindTopLevel([](HWND w) { return test_host::FindControl(w, u"TreeView1") != nullptr; });
}

// Closes the window like the close box and lets it go.
void CloseMainWindow() {
  if (HWND w = MainWindow()) SendMessageW(w, WM_CLOSE, 0, 0);
  // Pumping for 50 ms lets messages left over from the close run before the caller looks for
  // windows again.
  test_host::PumpFor(50);
}

// Registering in each SetUp gives every test a registered server, even after one that unregistered
// it and stopped early.
class SenteComponentTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_HRESULT_SUCCEEDED(apartment_.result());
    ASSERT_HRESULT_SUCCEEDED(test_host::RegisterServer(Dll()));
  }
  void TearDown() override { CloseMainWindow(); }

  // Creates the class, connects `sinks` and calls SenteEdit_quilp.
  com::Ptr<IDispatch> Open() {
    auto object = test_host::Create(kProgId);
    EXPECT_TRUE(object);
    // The failure is already recorded, so the early return only keeps the call below away from a
    // null pointer.
    if (!object) return object;
    auto r = CallByName(object.get(), u"SenteEdit_quilp");
    EXPECT_TRUE(r.ok()) << std::hex << r.hr << " " << r.scode;
    return object;
  }

  test_host::Apartment apartment_;
  test_host::BoxWatcher boxes_;
};

// Reads the key's default value when name is null and the named value otherwise. A key that cannot
// be opened gives "<missing>", so its absence shows in the failed comparison.
std::wstring ReadDefault(const std::wstring& key, const wchar_t* name = nullptr) {
  com::RegKey k;
  if (FAILED(k.Open(HKEY_CLASSES_ROOT, key))) return L"<missing>";
  return k.GetString(name);
}

TEST_F(SenteComponentTest, RegistrationAndUnregistration) {
  const std::wstring clsid = L"CLSID\\" + com::GuidString(CLSID_tv_sente_quilp);
  // The paths are compared without regard to case, since Windows file names ignore it and the
  // registered spelling may differ.
  EXPECT_EQ(_wcsicmp(ReadDefault(clsid + L"\\InprocServer32").c_str(), Dll().c_str()), 0);
  EXPECT_EQ(ReadDefault(clsid + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
  EXPECT_EQ(ReadDefault(clsid + L"\\ProgID"), L"tv_sente_quilp_dll.tv_sente_quilp");
  EXPECT_EQ(ReadDefault(L"tv_sente_quilp_dll.tv_sente_quilp\\CLSID"), com::GuidString(CLSID_tv_sente_quilp));
  EXPECT_TRUE(test_host::Create(kProgId));

  ASSERT_HRESULT_SUCCEEDED(test_host::UnregisterServer(Dll()));
  HRESULT hr = S_OK;
  EXPECT_FALSE(test_host::Create(kProgId, &hr));
  com::Ptr<IUnknown> object;
  // Creating by CLSID skips the ProgID lookup, so this shows that the class entry itself is gone
  // and not just its name.
  EXPECT_EQ(CoCreateInstance(CLSID_tv_sente_quilp, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.put_void()),
            REGDB_E_CLASSNOTREG);
  com::Ptr<ITypeLib> lib;
  // With 8-byte pointers the second half is true, so the result of the load decides only in a
  // 32-bit build.
  EXPECT_TRUE(FAILED(LoadRegTypeLib(LIBID_tv_sente_quilp_dll, 1, 0, LOCALE_NEUTRAL, lib.put())) ||
              sizeof(void*) == 8);  // a 32-bit build may still be registered beside a 64-bit one

  // Puts the registration back, so the test leaves the server as SetUp made it, and then proves
  // that a second registration works.
  ASSERT_HRESULT_SUCCEEDED(test_host::RegisterServer(Dll()));
  EXPECT_TRUE(test_host::Create(kProgId));
}

TEST_F(SenteComponentTest, TypeLibrary) {
  const tv_test::ComponentShape shape{u"tv_sente_quilp_dll", LIBID_tv_sente_quilp_dll, u"tv_sente_quilp",
                                      CLSID_tv_sente_quilp, u"_tv_sente_quilp", IID__tv_sente_quilp,
                                      u"SenteEdit_quilp", 0x60030000, 0, u"__tv_sente_quilp",
                                      DIID___tv_sente_quilp, u"ReferExternal", 1};
  com::Ptr<ITypeLib> registered, embedded;
  ASSERT_HRESULT_SUCCEEDED(LoadRegTypeLib(LIBID_tv_sente_quilp_dll, 1, 0, LOCALE_NEUTRAL, registered.put()));
  tv_test::CheckComponentTypeLibrary(registered.get(), shape);
  // REGKIND_NONE loads the library from the DLL without writing to the registry, so the embedded
  // copy is checked apart from the registered one and against the same shape.
  ASSERT_HRESULT_SUCCEEDED(LoadTypeLibEx(Dll().c_str(), REGKIND_NONE, embedded.put()));
  tv_test::CheckComponentTypeLibrary(embedded.get(), shape);

  auto object = test_host::Create(kProgId);
  ASSERT_TRUE(object);
  IID source = {};
  // This asks the live object rather than the type library. Both must name the same event
  // interface, or a host that connects to the default source would listen on the wrong one.
  ASSERT_HRESULT_SUCCEEDED(test_host::DefaultSourceIid(object.get(), &source));
  EXPECT_TRUE(IsEqualGUID(source, DIID___tv_sente_quilp));
}

TEST_F(SenteComponentTest, CreatingAndReleasingWithoutACallShowsAndOpensNothing) {
  const auto before = test_host::TopLevelWindows();
  {
    test_host::ServerDll dll(Dll());
    auto object = test_host::Create(kProgId);
    ASSERT_TRUE(object);
    test_host::PumpFor(50);
    EXPECT_EQ(MainWindow(), nullptr);
    // The object alone keeps the DLL in use here. Once it is released and no window was ever
    // loaded, the answer has to turn from S_FALSE to S_OK.
    EXPECT_EQ(dll.CanUnloadNow(), S_FALSE);
    object.reset();
    test_host::PumpFor(50);
    EXPECT_EQ(dll.CanUnloadNow(), S_OK);
  }
  EXPECT_EQ(test_host::TopLevelWindows().size(), before.size());
  EXPECT_EQ(boxes_.count(), 0u);  // no start-up ran: it would have read the profile and told
}

TEST_F(SenteComponentTest, TheMethodReturnsNormallyAndASecondCallOnlyShowsAgain) {
  auto object = Open();
  ASSERT_TRUE(object);
  HWND window = MainWindow();
  ASSERT_NE(window, nullptr);  // loaded: shown, or hidden after a failed start-up
  const bool shown = test_host::Visible(window);
  // Start-up may succeed or fail on the machine running the test, so its outcome is recorded
  // instead of assumed. A hidden window is accepted only if at least one box was reported, and the
  // second call must then leave handle, visibility and box count as they were.
  const size_t reported = boxes_.count();
  EXPECT_TRUE(shown || reported > 0) << "a hidden window after a start-up that said nothing";
  if (shown) {
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  }

  EXPECT_TRUE(CallByName(object.get(), u"SenteEdit_quilp").ok());
  EXPECT_EQ(MainWindow(), window);
  EXPECT_EQ(test_host::Visible(window), shown);
  EXPECT_EQ(boxes_.count(), reported);  // no second start-up

  // Closed, the window loads anew at the next call.
  CloseMainWindow();
  EXPECT_EQ(MainWindow(), nullptr);
  EXPECT_TRUE(CallByName(object.get(), u"SenteEdit_quilp").ok());
  EXPECT_NE(MainWindow(), nullptr);
}

TEST_F(SenteComponentTest, ReleasingTheClassLeavesTheWindowOpenAndTheDllLoaded) {
  test_host::ServerDll dll(Dll());
  auto object = Open();
  HWND window = MainWindow();
  ASSERT_NE(window, nullptr);
  const bool shown = test_host::Visible(window);
  auto sink = Sink::New();
  {
    Connection link(object.get(), sink.get());
    ASSERT_HRESULT_SUCCEEDED(link.result());
  }
  object.reset();
  test_host::PumpFor(50);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(test_host::Visible(window), shown);
  EXPECT_EQ(dll.CanUnloadNow(), S_FALSE);  // the open window still runs the DLL's code
  // COM unloads the DLLs that report S_OK from DllCanUnloadNow. If this one did so with its window
  // open, the window procedure would vanish from under the window, and the messages sent below
  // would run into unmapped code.
  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsWindow(window));

  // Its quote button now reaches no class: nothing happens, nothing breaks.
  test_host::Click(test_host::FindControl(window, u"Command1(1)"));
  EXPECT_TRUE(sink->events().empty());

  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  // The window is gone as soon as SendMessageW returns, but the DLL may need further messages
  // before it lets go, so it gets up to 2000 ms of pumping.
  EXPECT_TRUE(test_host::PumpUntil([&] { return dll.CanUnloadNow() == S_OK; }, 2000));
}

TEST_F(SenteComponentTest, AQuoteReachesEverySinkOnceWithTheExactTextByReference) {
  auto object = Open();
  HWND window = MainWindow();
  ASSERT_NE(window, nullptr);
  HWND button = test_host::FindControl(window, u"Command1(1)");
  HWND box = test_host::FindControl(window, u"Text1(1)");
  ASSERT_TRUE(button && box);

  // The empty text must still raise an event, and the line break, the tab and the spaces inside
  // and at the ends must arrive untrimmed.
  const std::u16string texts[] = {u"", u"尊敬的先生：\r\n  来函收悉，谢谢！ ", u"Dear Sir, \t"};
  // With no sink the clicks must simply pass without harm. With two, the three clicks give each
  // sink three events in the order of texts, not six. The links are local to the round, so the
  // sinks of an earlier round are disconnected before the next begins.
  for (int sinks = 0; sinks <= 2; ++sinks) {
    SCOPED_TRACE(sinks);
    std::vector<com::Ptr<Sink>> all;
    std::vector<std::unique_ptr<Connection>> links;
    for (int i = 0; i < sinks; ++i) {
      all.push_back(Sink::New());
      links.push_back(std::make_unique<Connection>(object.get(), all.back().get()));
      ASSERT_HRESULT_SUCCEEDED(links.back()->result());
    }
    for (const auto& text : texts) {
      SetWindowTextW(box, com::Wide(text));
      ASSERT_EQ(test_host::Text(box), text);
      test_host::Click(button);  // returns after the handlers ran
    }
    for (const auto& sink : all) {
      ASSERT_EQ(sink->events().size(), std::size(texts));
      for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(sink->events()[i].dispid, 1);
        EXPECT_EQ(sink->events()[i].type, VT_BSTR | VT_BYREF);
        EXPECT_EQ(sink->events()[i].text, texts[i]);
      }
    }
  }
}

TEST_F(SenteComponentTest, WhatTheHostWritesIntoTheTextChangesNothing) {
  auto object = Open();
  HWND window = MainWindow();
  ASSERT_NE(window, nullptr);
  HWND box = test_host::FindControl(window, u"Text1(1)");
  SetWindowTextW(box, L"原来的句子");
  auto writer = Sink::New(), reader = Sink::New();
  // The text is passed by reference, so a sink can write into it. This one does on each event,
  // while the reader only records what it receives, which must remain the original sentence.
  writer->reply = u"主机改写的文字";
  Connection a(object.get(), writer.get()), b(object.get(), reader.get());
  test_host::Click(test_host::FindControl(window, u"Command1(1)"));
  // The second click shows that the first reply did not stay behind: both sinks must again receive
  // what the box holds.
  test_host::Click(test_host::FindControl(window, u"Command1(1)"));
  EXPECT_EQ(test_host::Text(box), u"原来的句子");
  ASSERT_EQ(writer->events().size(), 2u);
  EXPECT_EQ(writer->events()[1].text, u"原来的句子");
  ASSERT_EQ(reader->events().size(), 2u);
  EXPECT_EQ(reader->events()[0].text, u"原来的句子");
  EXPECT_EQ(reader->events()[1].text, u"原来的句子");
}

TEST_F(SenteComponentTest, ScriptHostCreatesTheClassAndCallsTheMethodByName) {
  test_host::BoxWatcher script_boxes;
  // Exit code 5 is set by the last statement, so it shows that the script got past creation and
  // the call. Only the prefix "called " is looked for, which leaves the name given by TypeName
  // open.
  const auto run = test_host::RunVbScript(
      "Set o = CreateObject(\"tv_sente_quilp_dll.tv_sente_quilp\")\r\n"
      "o.SenteEdit_quilp\r\n"
      "WScript.Echo \"called \" & TypeName(o)\r\n"
      "WScript.Quit 5\r\n",
      &script_boxes);
  EXPECT_EQ(run.exit_code, 5u) << run.output;
  EXPECT_NE(run.output.find("called "), std::string::npos) << run.output;
}

}  // namespace
