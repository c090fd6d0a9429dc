// The start-up sequence and the shutdown of the sentence bank's window: the
// profile keys, the open of the data file and its failures, the settings row,
// the start values, and what an unload closes.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include "platform/settings/settings.h"
#include "tests/sentence_bank/support/fixture.h"

namespace sbtest {
namespace {

using sentence_bank::state;

// Drives the sentence bank's real window through its start-up and unload and checks what that
// leaves behind: the recorded message boxes, the shared `state()`, the controls and the rows in
// the data file. A test first prepares the database, profile keys or password setting, then calls
// `Open()`, then compares, because the start-up reads these inputs while it runs. Two table-driven
// suites cover the ways in which the keys and the file can fail; the single tests cover the
// settings row, a full start-up, reopening and two windows. `state()` outlives a window, so tests
// reset or move it away from the start values before they rely on it.
constexpr char16_t kNotInstalled[] = u"DEMO系统未正确安装或未初始化！";

// "$D" in a profile value or an expected directory stands for the test's
// directory (ending in "\").
std::string WithDir(const std::string& pattern, const std::string& dir) {
  std::string out = pattern;
  for (size_t at; (at = out.find("$D")) != std::string::npos;) out.replace(at, 2, dir);
  return out;
}

// One row of the profile table. For the two paths, `nullopt` removes the key while "" writes an
// empty value; both are expected to fail alike, but they reach the start-up in different ways.
struct ProfileCase {
  const char* name;
  std::optional<std::string> data_path;
  std::optional<std::string> help_path;
  std::vector<Box> boxes;
  int16_t load_status;
  std::string data_dir;  // expected; "$D" = the test directory
  std::string help_dir;  // expected; "<unread>" = left as it was
  bool opened;
};

class ProfileTest : public WindowTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileTest, ReadsTheTwoKeysAndCutsTheirDirectories) {
  const ProfileCase& c = GetParam();
  // The database is written in the failing cases too, so a case that expects `opened` to be false
  // fails because of its key and not for want of a file.
  MakeDatabase(StandardDb());
  profile.Set(c.data_path ? std::optional(WithDir(*c.data_path, DataPath())) : std::nullopt,
              c.help_path ? std::optional(WithDir(*c.help_path, DataPath())) : std::nullopt);
  // A bare file name is found in the current directory.
  wchar_t cwd[MAX_PATH];
  // The old current directory is kept because Windows does not remove a directory that is some
  // process's current one, and the test's directory has to be removed at the end.
  GetCurrentDirectoryW(MAX_PATH, cwd);
  SetCurrentDirectoryW(dir.path().c_str());
  // A marker that no case produces by cutting a path. If it is still there after the start-up,
  // HELP_PATH was never stored, which is what the DATA_PATH failures expect.
  state().help_dir = u"<unread>";
  // Drops any database object from before, so that the check of `opened` below speaks of this
  // start-up alone.
  state().main_db.reset();

  Open();
  SetCurrentDirectoryW(cwd);

  EXPECT_EQ(boxes->Take(), c.boxes);
  EXPECT_EQ(state().load_status, c.load_status);
  EXPECT_EQ(state().data_dir, U16(WithDir(c.data_dir, DataPath())));
  EXPECT_EQ(state().help_dir, U16(WithDir(c.help_dir, DataPath())));
  EXPECT_EQ(state().main_db != nullptr && state().main_db->IsOpen(), c.opened);
  // `Open()` shows the window only when `load_status` is 0 or more, so a case with -1 must leave
  // it hidden.
  EXPECT_EQ(IsWindowVisible(window->hwnd()) != FALSE, c.load_status >= 0);
}

// The lambda turns `name` into the test's name, so each name must be unique in the table and made
// of letters and digits. The expected directories follow from the cut: "C:\help" has its last
// backslash after the drive, hence "C:\", while "C:\help\" stays whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileTest,
    ::testing::Values(
        // A missing or empty DATA_PATH: one box with the application's title,
        // HELP_PATH not read, nothing opened.
        ProfileCase{"DataMissing", std::nullopt, "$D", {{u"tv_sente_quilp_dll", kNotInstalled}}, -1, "", "<unread>",
                    false},
        ProfileCase{"DataEmpty", "", "$D", {{u"tv_sente_quilp_dll", kNotInstalled}}, -1, "", "<unread>", false},
        // A missing or empty HELP_PATH: one box with an empty title.
        ProfileCase{"HelpMissing", "$D", std::nullopt, {{u"", kNotInstalled}}, -1, "$D", "", false},
        ProfileCase{"HelpEmpty", "$D", "", {{u"", kNotInstalled}}, -1, "$D", "", false},
        // The directory is the value up to and including its last "\".
        ProfileCase{"FileNameDropped", "$Dsentence.dat", "C:\\help\\Help.chm", {}, 0, "$D", "C:\\help\\", true},
        ProfileCase{"TrailingBackslash", "$D", "C:\\help\\", {}, 0, "$D", "C:\\help\\", true},
        ProfileCase{"LastPartDropped", "$Dsub", "C:\\help", {}, 0, "$D", "C:\\", true},
        // No backslash: the bare name, relative to the current directory.
        ProfileCase{"NoBackslash", "sentence.dat", "Help.chm", {}, 0, "", "", true}),
    [](const ::testing::TestParamInfo<ProfileCase>& info) { return std::string(info.param.name); });

// --- the data file ------------------------------------------------------------------

enum class Setup { kNone, kMissingFile, kBadDirectory, kLocked, kWrongPassword, kNoPasswordSetting, kReadOnly };

// One row of the table of open failures. A row either spells out its boxes and leaves `number` at
// 0, or leaves `boxes` empty and gives the error number from which both boxes are built. In this
// table the first kind goes with `load_status` -1 and the second with -2.
struct OpenCase {
  const char* name;
  Setup setup;
  Db db;
  std::vector<Box> boxes;  // empty: two error boxes whose number is `number`
  long number;
  int16_t load_status;
};

// Leaves out the whole table, so the start-up meets an error at the table itself; `settings_row`
// has no effect then.
Db WithoutSystemPara() {
  Db db = StandardDb();
  db.system_para_table = false;
  return db;
}

// Keeps the table and its row with id 1, so that what is missing is the one row with id 2 and not
// the table.
Db WithoutSettingsRow() {
  Db db = StandardDb();
  db.settings_row = false;
  return db;
}

class OpenTest : public WindowTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenTest, ReportsWhatKeepsTheDataFileFromUse) {
  const OpenCase& c = GetParam();
  std::wstring file = dir.path() + L"sentence.dat";
  if (c.setup != Setup::kMissingFile) MakeDatabase(c.db);
  // -1 means that no handle is held; only the locked case changes it, and the close below tests
  // for it.
  int locked = -1;
  switch (c.setup) {
    case Setup::kBadDirectory:
      // The data file does exist in the test's directory, so the expected message can come only
      // from the folder in the path.
      profile.Set(DataPath() + "no such folder\\", DataPath());
      break;
    case Setup::kLocked:
      // Opened with sharing denied for reading and writing, which keeps every other open out as
      // long as the handle lives. It therefore has to stay open across `Open()`.
      ASSERT_EQ(_wsopen_s(&locked, file.c_str(), _O_RDWR | _O_BINARY, _SH_DENYRW, _S_IREAD | _S_IWRITE), 0);
      break;
    case Setup::kWrongPassword:
      // The file still carries the fixture's password, so the setting and the file now disagree.
      // The next case removes the setting instead and expects the same error number.
      password.Set(std::string("Another-Pass#1"));
      break;
    case Setup::kNoPasswordSetting:
      password.Set(std::nullopt);
      break;
    case Setup::kReadOnly:
      // Set after the file was written. Opening still works then, and the failure comes when the
      // start-up tries to insert the missing settings row.
      SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
      break;
    default:
      break;
  }
  state().main_db.reset();

  Open();
  // Released before the checks and the clean-up, since a file held with sharing denied could not
  // be deleted with the directory.
  if (locked >= 0) _close(locked);

  // `true` asks for the two-box form: the description first, then the bare number.
  std::vector<Box> expected = c.boxes.empty() ? ErrorBoxes(c.number, true) : c.boxes;
  EXPECT_EQ(boxes->Take(), expected);
  EXPECT_EQ(state().load_status, c.load_status);
  EXPECT_FALSE(IsWindowVisible(window->hwnd()));

  // The unload closes only an open database and reports nothing.
  Close();
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
  EXPECT_TRUE(state().main_db == nullptr || !state().main_db->IsOpen());
  if (c.setup == Setup::kReadOnly) {
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The file was made without the row with id 2, so a count of 0 shows that the failed insert
    // left no trace.
    EXPECT_EQ(CountRows(file, u"select * from system_para where id = 2"), 0) << "nothing was written";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenTest,
    ::testing::Values(
        OpenCase{"MissingFile", Setup::kMissingFile, {}, {{u"错误", u"没有找到数据库文件，系统将退出"}}, 0, -1},
        OpenCase{"PathNotValid",
                 Setup::kBadDirectory,
                 StandardDb(),
                 {{u"错误", u"您所安装的数据库文件路径是一个非有效的路径，请重新安装系统"}},
                 0,
                 -1},
        OpenCase{"InUse", Setup::kLocked, StandardDb(), {{u"错误", u"数据库文件正在被别人使用，系统将退出"}}, 0, -1},
        OpenCase{"WrongPassword", Setup::kWrongPassword, StandardDb(), {}, tv::err::kNotValidPassword, -2},
        OpenCase{"NoPasswordSetting", Setup::kNoPasswordSetting, StandardDb(), {}, tv::err::kNotValidPassword, -2},
        OpenCase{"NoSystemPara", Setup::kNone, WithoutSystemPara(), {}, tv::err::kNoSuchTable, -2},
        OpenCase{"ReadOnlyWithoutSettingsRow", Setup::kReadOnly, WithoutSettingsRow(), {}, tv::err::kCannotUpdate,
                 -2}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(WindowTest, OpensAFileWithoutPasswordWhenThereIsNoSetting) {
  // Calls `WriteDatabase` directly because `MakeDatabase` always protects the file with the
  // fixture's password.
  WriteDatabase(StandardDb(), dir.path() + L"sentence.dat", std::nullopt);
  password.Set(std::nullopt);
  Open();
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
  EXPECT_EQ(state().load_status, 0);
}

TEST_F(WindowTest, ReadOnlyFileWithItsSettingsRowOpens) {
  // The counterpart of the read-only case in the table above: here the row with id 2 is present,
  // the start-up has nothing to insert, and the read-only attribute does no harm.
  MakeDatabase(StandardDb());
  std::wstring file = dir.path() + L"sentence.dat";
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
  Open();
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
  EXPECT_EQ(state().load_status, 0);
  Close();
  SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// --- the settings row ---------------------------------------------------------------

TEST_F(WindowTest, InsertsTheSettingsRowOnceWhenItIsMissing) {
  MakeDatabase(WithoutSettingsRow());
  std::wstring file = dir.path() + L"sentence.dat";
  // The first run has to insert the row and the second has to find it. A start-up that inserted
  // each time would give 2 and then 3 rows in the total below, instead of the row with id 1 plus
  // one more in both runs.
  for (int run = 1; run <= 2; ++run) {
    Open();
    EXPECT_EQ(state().load_status, 0) << "run " << run;
    // The window's database is closed before the count, which opens the file through an engine of
    // its own.
    Close();
    EXPECT_EQ(CountRows(file, u"select * from system_para where id = 2"), 1) << "run " << run;
    EXPECT_EQ(CountRows(file, u"select * from system_para"), 2) << "run " << run;
  }
  // Checks the values of the new row, which the counts above do not see.
  EXPECT_EQ(CountRows(file,
                      u"select * from system_para where id = 2 and pass_no = '' and current_ser = 89999 and "
                      u"current_node = 'A000001' and current_desc = '0000000' and current_page = 1 and curr_lang = 1"),
            1);
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
}

TEST_F(WindowTest, AnExistingSettingsRowIsOnlyTested) {
  // The stored values differ from the start values on purpose. If the start-up took over the row,
  // the state would show node A000007 and page 4 instead of A000001 and 1.
  MakeDatabase(StandardDb());  // its row says node A000007, page 4, English
  Open();
  Close();
  EXPECT_EQ(state().cur_node, u"A000001");
  EXPECT_EQ(state().cur_page, 1);
  EXPECT_EQ(state().cur_lang, 1);
  // The start-up and the unload must not write the state back either, so the row still holds its
  // old node and page.
  EXPECT_EQ(CountRows(dir.path() + L"sentence.dat",
                      u"select * from system_para where id = 2 and current_node = 'A000007' and current_page = 4"),
            1);
}

// --- a complete start-up ------------------------------------------------------------

TEST_F(WindowTest, ACompleteStartUpShowsTheDisplayPageOverTheStartNode) {
  MakeDatabase(StandardDb());
  sentence_bank::FrmMain& w = Open();
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
  sentence_bank::State& s = state();
  EXPECT_EQ(s.load_status, 0);
  EXPECT_EQ(s.search_mode, 0);
  EXPECT_EQ(s.cur_node, u"A000001");
  EXPECT_EQ(s.cur_desc, u"S000001");
  EXPECT_EQ(s.cur_page, 1);
  EXPECT_EQ(s.cur_lang, 1);
  EXPECT_EQ(s.cur_level, 1);
  EXPECT_TRUE(IsWindowVisible(w.hwnd()));
  EXPECT_EQ(w.Caption(), u"Brivane");
  EXPECT_EQ(w.Check1[0].Value(), 0);
  EXPECT_EQ(w.Check1[1].Value(), 0);
  EXPECT_EQ(w.Check1[2].Value(), 1);

  struct TabCase {
    const char16_t* caption;
    const char16_t* tip;
  };
  // Entry 0 here belongs to tab 1, hence `tabs[i - 1]` in the loop below.
  const TabCase tabs[] = {{u"  显示  ", u"显示句条"},
                          {u"  搜索  ", u"搜索句条"},
                          {u"  目录扩展  ", u"增加、编辑或删除目录"},
                          {u"  句条扩展  ", u"增加、编辑或删除句条"}};
  // Five tabs are four usable ones plus tab 0, which exists but stays hidden.
  ASSERT_EQ(w.TabStrip1.TabCount(), 5);
  EXPECT_FALSE(w.TabStrip1.Tabs(0).Visible());
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(w.TabStrip1.Tabs(i).Caption(), tabs[i - 1].caption) << i;
    EXPECT_EQ(w.TabStrip1.Tabs(i).ControlTipText(), tabs[i - 1].tip) << i;
    EXPECT_TRUE(w.TabStrip1.Tabs(i).Visible()) << i;
  }
  EXPECT_EQ(w.TabStrip1.Value(), 1);
  EXPECT_TRUE(w.TabStrip2.Tabs(1).Selected());
  for (int page = 1; page <= 4; ++page) EXPECT_EQ(w.Frame1[page].Visible(), page == 1) << page;
  // The three sentences stored under A000001, in the order of their sort numbers 1, 2, 3. The text
  // boxes below show the Chinese and English text of the first, S000001, which is also `cur_desc`.
  EXPECT_EQ(ListTexts(w), (std::vector<std::u16string>{u"对不起，我们迟到了。", u"请原谅。", u"非常抱歉。"}));
  EXPECT_EQ(w.Text1[1].Text(), u"对不起，我们迟到了。");
  EXPECT_EQ(w.Text1[2].Text(), u"We are sorry for the delay.");
}

TEST_F(WindowTest, AFailedTreeStillShowsTheFirstPageAndSkipsListAndView) {
  Db db = StandardDb();
  // Tree nodes are keyed by the row's key, so a second A000002 makes the filling of the tree fail
  // after the database has opened without trouble.
  db.cats.push_back({"A000002", "A000000", 3, 1, 0, "重复"});  // a second A000002
  MakeDatabase(db);
  sentence_bank::FrmMain& w = Open();
  // `false` asks for the one-box form: this failure shows the description without a second box for
  // the number.
  EXPECT_EQ(boxes->Take(), ErrorBoxes(tv::err::kKeyNotUnique, false));
  EXPECT_EQ(state().load_status, -2);
  EXPECT_FALSE(IsWindowVisible(w.hwnd()));
  // The pages are already set although the tree failed, while the list, the label and the text box
  // below still show that nothing was filled in.
  EXPECT_EQ(w.TabStrip1.Value(), 1);
  EXPECT_TRUE(w.TabStrip2.Tabs(1).Selected());
  for (int page = 1; page <= 4; ++page) EXPECT_EQ(w.Frame1[page].Visible(), page == 1) << page;
  EXPECT_EQ(w.ListView1.Count(), 0);
  EXPECT_EQ(w.Label2.Caption(), u"模板库.....");
  EXPECT_EQ(w.Text1[1].Text(), u"");
  // The database was opened: the unload closes it.
  ASSERT_TRUE(state().main_db && state().main_db->IsOpen());
  Close();
  // The unload closes the database but leaves the object in `state()`, so it can still be asked;
  // `TearDown` drops it.
  EXPECT_FALSE(state().main_db->IsOpen());
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
}

// --- close, reopen, two windows ------------------------------------------------------

TEST_F(WindowTest, ClosingClosesTheDatabaseAndReopeningRunsTheStartUpAgain) {
  MakeDatabase(StandardDb());
  sentence_bank::FrmMain& w = Open();
  // A000003 lies under A000002, and `ClickNode` needs a visible label, so the parent is expanded
  // and the messages are dispatched first.
  w.TreeView1.Item(u"A000002").SetExpanded(true);
  Pump();
  ClickNode(w, u"A000003");
  ClickLanguageTab(w, 2);
  // These must hold before the window closes: had the clicks not moved the state off its start
  // values, the checks after reopening would prove nothing.
  ASSERT_EQ(state().cur_node, u"A000003");
  ASSERT_EQ(state().cur_lang, 2);
  // A plain pointer without ownership, read again only between the unload and the second `Open()`,
  // since the new start-up may replace the object that it points to.
  jet::Database* first = state().main_db.get();

  Close();
  EXPECT_EQ(state().is_loading, 0);
  EXPECT_FALSE(first->IsOpen());
  EXPECT_FALSE(w.IsLoaded());

  // `Open()` loads the same window object again, so `w` remains valid.
  Open();
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
  EXPECT_TRUE(state().main_db->IsOpen());
  EXPECT_EQ(state().cur_node, u"A000001");
  EXPECT_EQ(state().cur_desc, u"S000001");
  EXPECT_EQ(state().cur_lang, 1);
  EXPECT_EQ(state().cur_page, 1);
  EXPECT_TRUE(w.TabStrip2.Tabs(1).Selected());
  EXPECT_EQ(w.TabStrip1.TabCount(), 5) << "a fresh window, its tabs added once";
  EXPECT_EQ(ListTexts(w).size(), 3u);
}

TEST_F(WindowTest, TwoWindowsShareTheBrowserState) {
  MakeDatabase(StandardDb());
  sentence_bank::FrmMain& a = Open();
  ClickNode(a, u"A000002");
  ASSERT_EQ(state().cur_node, u"A000002");

  // Built by hand because `Open()` would reuse the fixture's window. The next lines repeat its
  // steps, the load and the clearing of the loading mark, without showing the window.
  sentence_bank::FrmMain b;
  b.Load();
  state().is_loading = 0;
  EXPECT_EQ(state().load_status, 0);
  EXPECT_EQ(state().cur_node, u"A000001") << "the second start-up sets the shared state";
  EXPECT_TRUE(state().main_db->IsOpen());

  // The first window goes on over the database that the second opened.
  ClickNode(a, u"A000001");
  EXPECT_EQ(ListTexts(a).size(), 3u);
  EXPECT_EQ(state().cur_desc, u"S000001");
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
  // Unloading the second window closes the database that both windows use. The first is still
  // loaded here and is unloaded by `TearDown`, which has to cope with a database that is already
  // closed.
  b.Unload();
  EXPECT_FALSE(state().main_db->IsOpen());
}

}  // namespace
}  // namespace sbtest
