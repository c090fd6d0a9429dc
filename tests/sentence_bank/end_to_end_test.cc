// The sentence bank as a host sees it: the registered component created by
// its ProgID, its method opening the window over the database found through
// the profile, the user's clicks on a node, a sentence and a quote button, the
// quoted text arriving as ReferExternal, and the closing of the window
// closing the database; a second call runs the start-up again.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include "host/test_host/test_host.h"
#include "tests/sentence_bank/support/fixture.h"

namespace sbtest {
namespace {

// The file can be opened exclusively: nobody holds it open.
bool NobodyHolds(const std::wstring& file) {
  int fd = -1;
  if (_wsopen_s(&fd, file.c_str(), _O_RDWR | _O_BINARY, _SH_DENYRW, _S_IREAD | _S_IWRITE) != 0) return false;
  _close(fd);
  return true;
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    password.Set(std::string(kPassword));
    profile.Set(dir.ansi(), dir.ansi());
    WriteDatabase(StandardDb(), file, std::string(kPassword));
    ASSERT_HRESULT_SUCCEEDED(test_host::RegisterServer(test_host::WindowsPath(TV_SENTENCE_BANK_DLL)));
  }

  HWND OpenWindow(IDispatch* object) {
    EXPECT_TRUE(test_host::CallByName(object, u"SenteEdit_quilp").ok());
    HWND window = nullptr;
    test_host::PumpUntil([&] { return (window = test_host::FindTopLevelByCaption(u"Brivane")) != nullptr; });
    return window;
  }

  TempDir dir;
  std::wstring file = dir.path() + L"sentence.dat";
  ProfileKeys profile;
  PasswordSetting password;
  test_host::Apartment apartment;
  test_host::BoxWatcher boxes;
};

TEST_F(EndToEnd, QuotesTheChosenSentenceAndClosesTheDatabaseWithTheWindow) {
  auto object = test_host::Create(u"tv_sente_quilp_dll.tv_sente_quilp");
  ASSERT_TRUE(object);
  auto sink = test_host::Sink::New();
  test_host::Connection link(object.get(), sink.get());
  ASSERT_HRESULT_SUCCEEDED(link.result());

  HWND window = OpenWindow(object.get());
  ASSERT_NE(window, nullptr);
  HWND tree = test_host::FindControl(window, u"TreeView1");
  HWND list = test_host::FindControl(window, u"ListView1");
  ASSERT_TRUE(tree && list);
  ASSERT_TRUE(test_host::TreeSelection(tree));
  EXPECT_EQ(test_host::TreeSelection(tree)->text, u"1.致歉");
  EXPECT_EQ(test_host::ListItems(list),
            (std::vector<std::u16string>{u"对不起，我们迟到了。", u"请原谅。", u"非常抱歉。"}));
  EXPECT_FALSE(NobodyHolds(file)) << "the window holds the database open";

  // Another node, then its sentence, then the Chinese quote button.
  test_host::ClickTreeNode(tree, test_host::TreeFind(tree, u"2.询价"));
  HTREEITEM offers = test_host::TreeFind(tree, u"2.1.报价");
  ASSERT_NE(offers, nullptr);
  test_host::ClickTreeNode(tree, offers);
  EXPECT_EQ(test_host::ListItems(list), std::vector<std::u16string>{u"请报价。"});
  test_host::ClickListItem(list, 0);
  HWND chinese = test_host::FindControl(window, u"Text1(1)");
  EXPECT_EQ(test_host::Text(chinese), u"请报价。");
  EXPECT_EQ(test_host::Text(test_host::FindControl(window, u"Text1(2)")), u"Please quote.");

  test_host::Click(test_host::FindControl(window, u"Command1(1)"));
  ASSERT_EQ(sink->events().size(), 1u);
  EXPECT_EQ(sink->events()[0].dispid, 1);
  EXPECT_EQ(sink->events()[0].text, u"请报价。");

  // Closing the window unloads it and closes the database.
  PostMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(test_host::PumpUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }));
  EXPECT_TRUE(NobodyHolds(file));

  // A further call loads the window again: the start-up runs again.
  HWND again = OpenWindow(object.get());
  ASSERT_NE(again, nullptr);
  HWND tree2 = test_host::FindControl(again, u"TreeView1");
  ASSERT_TRUE(test_host::TreeSelection(tree2));
  EXPECT_EQ(test_host::TreeSelection(tree2)->text, u"1.致歉");
  EXPECT_EQ(test_host::ListItems(test_host::FindControl(again, u"ListView1")).size(), 3u);
  EXPECT_FALSE(NobodyHolds(file));
  PostMessageW(again, WM_CLOSE, 0, 0);
  test_host::PumpUntil([&] { return !IsWindow(again) || !IsWindowVisible(again); });
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(EndToEnd, AMissingProfileKeyShowsOneBoxAndNoWindow) {
  profile.Set(std::nullopt, dir.ansi());
  auto object = test_host::Create(u"tv_sente_quilp_dll.tv_sente_quilp");
  ASSERT_TRUE(object);
  EXPECT_TRUE(test_host::CallByName(object.get(), u"SenteEdit_quilp").ok());
  test_host::PumpFor(200);
  EXPECT_EQ(test_host::FindTopLevelByCaption(u"Brivane"), nullptr);
  auto seen = boxes.boxes();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].title, u"tv_sente_quilp_dll");
  EXPECT_EQ(seen[0].text, u"DEMO系统未正确安装或未初始化！");
}

}  // namespace
}  // namespace sbtest
