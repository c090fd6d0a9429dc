// End to end: a host opens the registered component over a sentence database
// made for the test (profile keys and password setting pointing at it),
// chooses sentences with the user's clicks and quotes them.
#include <gtest/gtest.h>

#include "host/test_host/test_host.h"
#include "tests/sentence_bank/support/fixture.h"

namespace {

using test_host::CallByName;
using test_host::Connection;
using test_host::Sink;

HWND MainWindow() {
  return test_host::FindTopLevel([](HWND w) { return test_host::FindControl(w, u"TreeView1") != nullptr; });
}

TEST(SenteQuote, TheHostReceivesTheTextOfThePressedButtonsBoxForTheChosenSentence) {
  test_host::Apartment apartment;
  ASSERT_HRESULT_SUCCEEDED(apartment.result());
  ASSERT_HRESULT_SUCCEEDED(test_host::RegisterServer(test_host::WindowsPath(TV_SENTE_DLL)));
  sbtest::TempDir dir;
  sbtest::WriteDatabase(sbtest::StandardDb(), dir.path() + L"sentence.dat", std::string(sbtest::kPassword));
  sbtest::ProfileKeys profile;
  profile.Set(dir.ansi(), dir.ansi());
  sbtest::PasswordSetting password;
  password.Set(std::string(sbtest::kPassword));
  test_host::BoxWatcher boxes;

  auto object = test_host::Create(u"tv_sente_quilp_dll.tv_sente_quilp");
  ASSERT_TRUE(object);
  auto sink = Sink::New();
  Connection link(object.get(), sink.get());
  ASSERT_HRESULT_SUCCEEDED(link.result());
  ASSERT_TRUE(CallByName(object.get(), u"SenteEdit_quilp").ok());
  for (const auto& b : boxes.boxes()) ADD_FAILURE() << "box: " << tv::ToUtf8(b.title) << " " << tv::ToUtf8(b.text);
  HWND window = MainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(test_host::Visible(window));

  HWND chinese = test_host::FindControl(window, u"Text1(1)");
  HWND english = test_host::FindControl(window, u"Text1(2)");
  HWND quote_chinese = test_host::FindControl(window, u"Command1(1)");
  HWND quote_english = test_host::FindControl(window, u"Command2(1)");
  ASSERT_TRUE(chinese && english && quote_chinese && quote_english);

  // The start-up made the first sentence of "1.致歉" current.
  EXPECT_EQ(test_host::Text(chinese), u"对不起，我们迟到了。");
  ASSERT_TRUE(test_host::Enabled(quote_chinese));
  test_host::Click(quote_chinese);
  ASSERT_EQ(sink->events().size(), 1u);
  EXPECT_EQ(sink->events()[0].text, u"对不起，我们迟到了。");
  EXPECT_EQ(sink->events()[0].text, test_host::Text(chinese));
  ASSERT_TRUE(test_host::Enabled(quote_english));
  test_host::Click(quote_english);
  ASSERT_EQ(sink->events().size(), 2u);
  EXPECT_EQ(sink->events()[1].text, u"We are sorry for the delay.");

  // The user picks the second sentence; a host handler that rewrites the text
  // changes nothing in the window.
  test_host::ClickListItem(test_host::FindControl(window, u"ListView1"), 1);
  EXPECT_EQ(test_host::Text(chinese), u"请原谅。");
  sink->reply = u"改写";
  test_host::Click(quote_chinese);
  test_host::Click(quote_chinese);
  ASSERT_EQ(sink->events().size(), 4u);
  EXPECT_EQ(sink->events()[2].text, u"请原谅。");
  EXPECT_EQ(sink->events()[3].text, u"请原谅。");
  EXPECT_EQ(test_host::Text(chinese), u"请原谅。");
  EXPECT_EQ(boxes.count(), 0u);

  link.Disconnect();
  object.reset();
  SendMessageW(window, WM_CLOSE, 0, 0);  // closes the database
  EXPECT_FALSE(IsWindow(window));
  test_host::PumpFor(50);
}

}  // namespace
