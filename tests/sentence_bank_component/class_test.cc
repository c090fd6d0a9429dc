// The sentence-bank class held in-process (its type library embedded in this
// program), so that the tests reach the window object behind it: the quote
// buttons of all three languages, two instances, and a window that outlives
// its class.
#include <gtest/gtest.h>

#include "host/test_host/test_host.h"
#include "platform/com/open_windows.h"
#include "sentence_bank/class.h"
#include "sentence_bank/state.h"

namespace {

using sentence_bank::SenteClass;
using test_host::CallByName;
using test_host::Connection;
using test_host::Sink;

// cls is a bare pointer that holds no reference of its own, so it is good only while object, or
// some other reference, keeps the class alive.
struct Held {
  com::Ptr<IDispatch> object;
  SenteClass* cls = nullptr;
};

// A failed creation is recorded but does not end the test, because ASSERT cannot be used in a
// function that returns a value. cls then stays null, and the tests check it before use.
Held NewClass() {
  Held h;
  EXPECT_HRESULT_SUCCEEDED(com::Create<SenteClass>(IID_IDispatch, h.object.put_void()));
  // The pointer goes down in two steps, from IDispatch to the class's own interface and from there
  // to the class. This holds only because object points straight at an instance in this process
  // and not at a proxy.
  if (h.object) h.cls = static_cast<SenteClass*>(static_cast<_tv_sente_quilp*>(h.object.get()));
  return h;
}

class SenteClassTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_HRESULT_SUCCEEDED(apartment_.result()); }
  void TearDown() override {
    // A loaded window outlives its class, so releasing the objects is not enough to clear up. The
    // windows are closed here, while the apartment member still exists.
    for (HWND w : test_host::TopLevelWindows())
      if (test_host::FindControl(w, u"TreeView1")) SendMessageW(w, WM_CLOSE, 0, 0);
    // Waiting for the count to reach zero keeps a window of one test out of the next one's count,
    // which the creation test expects to be 0.
    test_host::PumpUntil([] { return com::KeptWindowCount() == 0; }, 2000);
  }
  test_host::Apartment apartment_;
  test_host::BoxWatcher boxes_;
};

TEST_F(SenteClassTest, CreationMakesAWindowObjectWithoutLoadingIt) {
  Held a = NewClass(), b = NewClass();
  ASSERT_TRUE(a.cls && b.cls);
  ASSERT_TRUE(a.cls->main_form() && b.cls->main_form());
  EXPECT_NE(a.cls->main_form(), b.cls->main_form());  // a window object each
  EXPECT_FALSE(a.cls->main_form()->IsLoaded());
  EXPECT_FALSE(b.cls->main_form()->IsLoaded());
  EXPECT_EQ(com::KeptWindowCount(), 0u);
  EXPECT_EQ(boxes_.count(), 0u);
}

TEST_F(SenteClassTest, EachQuoteButtonRelaysTheTextOfItsOwnBox) {
  Held h = NewClass();
  ASSERT_TRUE(h.cls);
  auto sink = Sink::New();
  Connection link(h.object.get(), sink.get());
  ASSERT_HRESULT_SUCCEEDED(link.result());
  ASSERT_TRUE(CallByName(h.object.get(), u"SenteEdit_quilp").ok());
  sentence_bank::FrmMain& form = *h.cls->main_form();
  ASSERT_TRUE(form.IsLoaded());
  EXPECT_EQ(sentence_bank::state().is_loading, 0);

  form.Text1[1].SetText(u"中文句子");
  form.Text1[2].SetText(u"An English sentence.");
  form.Text1[3].SetText(u"Ein deutscher Satz.");
  struct Case {
    const char16_t* button;
    ui::CommandButton* control;
    const char16_t* text;
  } cases[] = {{u"Command1(1)", &form.Command1, u"中文句子"},
               {u"Command2(1)", &form.Command2, u"An English sentence."},
               {u"Command3(1)", &form.Command3, u"Ein deutscher Satz."}};  // hidden, but it works alike
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button, c.button + std::char_traits<char16_t>::length(c.button)));
    // Start-up leaves a button disabled when its text is Null or no sentence is current. Enabling
    // it by hand makes the click work whatever was loaded.
    c.control->SetEnabled(true);
    sink->clear();
    HWND button = test_host::FindControl(form.hwnd(), c.button);
    ASSERT_EQ(button, c.control->hwnd());
    test_host::Click(button);
    ASSERT_EQ(sink->events().size(), 1u);
    EXPECT_EQ(sink->events()[0].text, c.text);
    EXPECT_TRUE(sink->events()[0].by_ref);
  }
}

TEST_F(SenteClassTest, AWindowOutlivesItsReleasedClassAndReachesItNoMore) {
  Held h = NewClass();
  ASSERT_TRUE(h.cls);
  auto sink = Sink::New();
  auto link = std::make_unique<Connection>(h.object.get(), sink.get());
  ASSERT_TRUE(CallByName(h.object.get(), u"SenteEdit_quilp").ok());
  // The form and its handle are fetched now because h.cls becomes null when h is reset below.
  sentence_bank::FrmMain* form = h.cls->main_form();
  HWND window = form->hwnd();
  form->Text1[1].SetText(u"还在");
  test_host::Click(form->Command1.hwnd());
  EXPECT_EQ(sink->events().size(), 1u);

  link.reset();
  h = Held{};  // Class Terminate: the window stays loaded and alive
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(com::KeptWindowCount(), 1u);
  EXPECT_EQ(test_host::Text(test_host::FindControl(window, u"Text1(1)")), u"还在");
  test_host::Click(test_host::FindControl(window, u"Command1(1)"));
  // The count is still the 1 from the click made while the class was alive, so the second click
  // raised nothing.
  EXPECT_EQ(sink->events().size(), 1u);

  SendMessageW(window, WM_CLOSE, 0, 0);  // the user closes it
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(test_host::PumpUntil([] { return com::KeptWindowCount() == 0; }, 2000));
}

}  // namespace
