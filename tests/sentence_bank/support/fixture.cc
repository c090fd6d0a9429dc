/*
 * Prepares and restores what a window test needs and turns test steps into window messages. A `Db`
 * value becomes JSON text, which the database maker parses and writes as a Jet file into a
 * temporary directory. The classes for the profile keys and the password setting read the old
 * values when constructed and write them back when destroyed, so they must exist before a test
 * changes anything. `WindowTest` joins these parts: `SetUp` points the settings at the directory,
 * `Open` and `Close` run the window, and `TearDown` takes things down in a fixed order.
 */
#include "tests/sentence_bank/support/fixture.h"

#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <sstream>

#include "make/description.h"
#include "make/writer.h"
#include "platform/error/error.h"
#include "platform/settings/settings.h"
#include "platform/ui/controls.h"

namespace sbtest {
namespace {

// Quotes a string for JSON and escapes quotes, backslashes and control characters. Bytes from 0x20
// up pass unchanged, so UTF-8 text stays intact. The loop variable is unsigned because the bytes
// of Chinese text could otherwise be negative and count as control characters.
std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Keeps a null column apart from an empty text: `nullopt` gives null, "" gives a pair of quotes.
std::string JsonText(const std::optional<std::string>& s) { return s ? JsonString(*s) : "null"; }
std::string JsonInt(const std::optional<int>& v) { return v ? std::to_string(*v) : "null"; }

// Catalogue rows and sentence rows share one table. Values are matched to columns by position, so
// a change to the column list needs the same change in both loops below.
std::string SentenceJson(const Db& db) {
  std::ostringstream j;
  j << R"({"name": "sentence", "columns": [
    {"name": "ser_no", "type": "text", "size": 7},
    {"name": "father1", "type": "text", "size": 7},
    {"name": "sort_id", "type": "long"},
    {"name": "rec_type", "type": "integer"},
    {"name": "dir_tag", "type": "integer"},
    {"name": "desc_tx", "type": "text", "size": 255},
    {"name": "view_level", "type": "integer"},
    {"name": "sente_chn", "type": "memo"},
    {"name": "sente_eng", "type": "memo"},
    {"name": "sente_deu", "type": "memo"}],
   "indexes": [{"name": "father1", "columns": ["father1"]}],
   "rows": [)";
  // Shared by both loops, so the comma is also right when there are no catalogue rows and a
  // sentence comes first.
  bool first = true;
  for (const Cat& c : db.cats) {
    j << (first ? "" : ",") << "\n[" << JsonText(c.key) << "," << JsonText(c.father) << "," << c.sort << ","
      << c.type << "," << JsonInt(c.dir_tag) << "," << JsonText(c.name) << ",1,null,null,null]";
    first = false;
  }
  for (const Sen& s : db.sens) {
    // The three nulls stand in the columns `dir_tag`, `desc_tx` and `view_level`, which only
    // catalogue rows fill; those rows in turn leave the three text columns null.
    j << (first ? "" : ",") << "\n[" << JsonString(s.key) << "," << JsonString(s.father) << "," << s.sort << ","
      << s.type << ",null,null,null," << JsonText(s.chn) << "," << JsonText(s.eng) << "," << JsonText(s.deu) << "]";
    first = false;
  }
  j << "]}";
  return j.str();
}

// The row with id 1 is always written, with values unlike the start values, so a start-up that
// read the wrong row would show.
std::string SystemParaJson(const Db& db) {
  std::ostringstream j;
  j << R"({"name": "system_para", "columns": [
    {"name": "id", "type": "long"},
    {"name": "pass_no", "type": "text", "size": 50},
    {"name": "current_ser", "type": "long"},
    {"name": "current_node", "type": "text", "size": 7},
    {"name": "current_desc", "type": "text", "size": 7},
    {"name": "current_page", "type": "integer"},
    {"name": "curr_lang", "type": "integer"}],
   "rows": [[1, "x", 5, "A000005", "S000005", 3, 2])";
  // The leading comma relies on the row with id 1 standing before it.
  if (db.settings_row) j << R"(, [2, "", 7, "A000007", "S000007", 4, 2])";
  j << "]}";
  return j.str();
}

}  // namespace

std::string DatabaseJson(const Db& db) {
  std::string tables;
  if (db.sentence_table) tables += SentenceJson(db);
  // The separator is added only after a first table; with both tables switched off the list is
  // empty.
  if (db.system_para_table) tables += (tables.empty() ? "" : ",\n") + SystemParaJson(db);
  return "{\"code_page\": 936, \"tables\": [" + tables + "]}";
}

Db StandardDb() {
  Db db;
  // Top-level rows name A000000 as their father, which has no row of its own. `dir_tag` is 1 on
  // the rows that hold sentences and 0 on the folders. Tests count on these rows, for example on
  // exactly three sentences under A000001.
  db.cats = {
      {"A000001", "A000000", 1, 1, 1, "1.致歉"},
      {"A000002", "A000000", 2, 1, 0, "2.询价"},
      {"A000003", "A000002", 1, 1, 1, "2.1.报价"},
      {"A000009", "A000000", 9, 1, 0, "9.自编目录"},
      {"A000010", "A000009", 1, 1, 0, "9.1.我的"},
      {"A000011", "A000010", 1, 1, 1, "我的句子"},
  };
  // The last member is left out, so each row gets the default type 9. S000003 has no English text
  // and S000002 alone has a German one, which gives tests both filled and null columns.
  db.sens = {
      {"S000001", "A000001", 1, "对不起，我们迟到了。", "We are sorry for the delay.", std::nullopt},
      {"S000002", "A000001", 2, "请原谅。", "Please forgive us.", "Bitte verzeihen Sie uns."},
      {"S000003", "A000001", 3, "非常抱歉。", std::nullopt, std::nullopt},
      {"S000004", "A000003", 1, "请报价。", "Please quote.", std::nullopt},
      {"S000011", "A000011", 1, "我的句子。", "My sentence.", std::nullopt},
  };
  return db;
}

void WriteDatabase(const Db& db, const std::wstring& path, const std::optional<std::string>& password) {
  jet::make::MakeOptions options;
  // Without a password the option keeps its default, which is not the same as setting an empty
  // one.
  if (password) options.password = tv::FromUtf8(*password);
  jet::make::WriteDatabase(jet::make::ParseDescription(DatabaseJson(db)), options, tv::ToUtf8(U16(path)), true);
}

// --- files ---------------------------------------------------------------------

TempDir::TempDir() {
  wchar_t base[MAX_PATH];
  GetTempPathW(MAX_PATH, base);
  static int counter = 0;
  // Ends only when a directory was created, so the temporary directory must be writable. A name
  // left over from an earlier process with the same id makes the call fail, and the next number is
  // tried.
  for (;;) {
    wchar_t name[MAX_PATH];
    swprintf(name, MAX_PATH, L"%lssbtest-%lu-%d\\", base, GetCurrentProcessId(), ++counter);
    if (CreateDirectoryW(name, nullptr)) {
      path_ = name;
      return;
    }
  }
}

namespace {
// Empties a directory depth first and then removes it. `dir` must end in a backslash, because the
// pattern and the names are appended as they are.
void RemoveTree(const std::wstring& dir) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((dir + L"*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = found.cFileName;
      // Following these two entries would recurse into the directory itself and its parent.
      // `continue` goes on to the loop's condition, so the next entry is still fetched.
      if (name == L"." || name == L"..") continue;
      std::wstring full = dir + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full + L"\\");
      } else {
        // Windows refuses to delete a read-only file, and a test that stopped early may have left
        // one.
        SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(full.c_str());
      }
    } while (FindNextFileW(h, &found));
    // Closed before the removal below, since an open search handle keeps the directory in use.
    FindClose(h);
  }
  RemoveDirectoryW(dir.c_str());
}
}  // namespace

TempDir::~TempDir() { RemoveTree(path_); }

std::string TempDir::ansi() const { return ToAnsi(path_); }

std::string ToAnsi(const std::wstring& text) {
  // The first call measures and the second converts. The length is passed explicitly, so no
  // terminator is counted; for an empty text both calls return 0 and the result is empty.
  int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Copies unit by unit without converting, which is right because `wchar_t` holds UTF-16 on
// Windows.
std::u16string U16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }
std::u16string U16(const std::string& utf8) { return tv::FromUtf8(utf8); }

// --- settings ------------------------------------------------------------------

namespace {
constexpr char kSection[] = "TAVREL_SENTE_QUILP";

std::optional<std::string> ReadKey(const char* key) {
  char buf[1000];
  // The API returns this default when the key does not exist. An unlikely text with control
  // characters keeps that case apart from a key with an empty value, which must be restored as
  // empty and not removed.
  const char* missing = "\x01missing\x01";
  GetProfileStringA(kSection, key, missing, buf, sizeof buf);
  if (std::string(buf) == missing) return std::nullopt;
  return std::string(buf);
}

void WriteKey(const char* key, const std::optional<std::string>& value) {
  // A null value deletes the key, so restoring a key that was absent removes it again.
  WriteProfileStringA(kSection, key, value ? value->c_str() : nullptr);
}
}  // namespace

ProfileKeys::ProfileKeys() : data_(ReadKey("DATA_PATH")), help_(ReadKey("HELP_PATH")) {}

ProfileKeys::~ProfileKeys() {
  WriteKey("DATA_PATH", data_);
  WriteKey("HELP_PATH", help_);
  WriteProfileStringA(nullptr, nullptr, nullptr);  // flush
}

// Both keys are written on each call, so a test that wants to change one must pass the other as
// well.
void ProfileKeys::Set(const std::optional<std::string>& data_path, const std::optional<std::string>& help_path) {
  WriteKey("DATA_PATH", data_path);
  WriteKey("HELP_PATH", help_path);
  WriteProfileStringA(nullptr, nullptr, nullptr);
}

PasswordSetting::PasswordSetting() : before_(settings::DatabasePassword()) {}

PasswordSetting::~PasswordSetting() {
  // An exception that left a destructor would end the whole test process, so a failed restore is
  // dropped.
  try {
    settings::SetDatabasePassword(before_, settings::Scope::kUser);
  } catch (const tv::Error&) {
  }
}

void PasswordSetting::Set(const std::optional<std::string>& password) {
  settings::SetDatabasePassword(password, settings::Scope::kUser);
}

// --- message boxes -------------------------------------------------------------

std::vector<Box> ErrorBoxes(long number, bool two_boxes) { return ErrorBoxes(tv::Error(number), two_boxes); }

std::vector<Box> ErrorBoxes(const tv::Error& e, bool two_boxes) {
  // The text is a fixed prefix followed by the error's own description, so the expected box
  // follows the error class and needs no copy of its messages.
  std::vector<Box> out{{u"错误", u"出现错误：" + e.description()}};
  if (two_boxes) out.push_back({u"错误", tv::FromUtf8(std::to_string(e.number()))});
  return out;
}

// --- user input ----------------------------------------------------------------

void Pump() { test_host::DispatchQueued(1); }

// Posts the whole click before dispatching any of it. Tree and list controls wait for the release
// while they handle the button press, so the release must already be in the queue. The click has
// been handled when this returns.
void ClickAt(HWND control, POINT p) {
  LPARAM at = MAKELPARAM(p.x, p.y);
  PostMessageW(control, WM_MOUSEMOVE, 0, at);
  PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(control, WM_LBUTTONUP, 0, at);
  Pump();
}

void ClickNode(sentence_bank::FrmMain& window, const std::u16string& key) {
  HWND tree = window.TreeView1.hwnd();
  std::u16string text = window.TreeView1.Item(key).Text();
  // The item is looked up by its text and not by its key, so the node to click needs a text that
  // no other node has.
  HTREEITEM item = test_host::TreeFind(tree, text);
  // A failed assertion leaves only this helper; the test is marked as failed but goes on after the
  // call.
  ASSERT_NE(item, nullptr) << "no tree item shows the text of " << tv::ToUtf8(key);
  std::optional<RECT> rect = test_host::TreeItemRect(tree, item);
  ASSERT_TRUE(rect) << "node not visible: " << tv::ToUtf8(key);
  const RECT r = *rect;
  ClickAt(tree, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

void ClickItem(sentence_bank::FrmMain& window, int index) {
  HWND list = window.ListView1.hwnd();
  std::optional<RECT> rect = test_host::ListItemRect(list, index);
  ASSERT_TRUE(rect) << "no item " << index;
  const RECT r = *rect;
  // Aims just inside the left edge, so the point does not depend on how wide the item is.
  ClickAt(list, {r.left + 4, (r.top + r.bottom) / 2});
}

void ClickLanguageTab(sentence_bank::FrmMain& window, int index) {
  HWND tabs = window.TabStrip2.hwnd();
  // Tabs count from 1 in the window and from 0 in the Win32 control, so index 2 asks for tab 1.
  std::optional<RECT> rect = test_host::TabRect(tabs, index - 1);
  ASSERT_TRUE(rect);
  const RECT r = *rect;
  ClickAt(tabs, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

std::vector<std::u16string> ListTexts(sentence_bank::FrmMain& window) {
  return test_host::ListItems(window.ListView1.hwnd());
}

// --- the fixture -----------------------------------------------------------------

void WindowTest::SetUp() {
  // The application's title is expected as the title of the box for a missing DATA_PATH, so it is
  // set before a window loads. No database is written here; each test makes its own.
  ui::SetApplicationTitle(u"tv_sente_quilp_dll");
  password.Set(std::string(kPassword));
  profile.Set(DataPath(), DataPath());
  boxes = std::make_unique<BoxWatcher>();
}

void WindowTest::TearDown() {
  // The order matters: the window is unloaded and destroyed while the database object still
  // exists, then the database goes, and the watcher goes last so that a box raised on the way is
  // still answered.
  Close();
  window.reset();
  sentence_bank::State& s = sentence_bank::state();
  if (s.main_db) s.main_db->Close();
  s.main_db.reset();
  boxes.reset();
}

void WindowTest::MakeDatabase(const Db& db) {
  WriteDatabase(db, dir.path() + L"sentence.dat", std::string(kPassword));
}

sentence_bank::FrmMain& WindowTest::Open() {
  // The window is created once and kept after `Close()`, so a second call runs the start-up again
  // on the same object.
  if (!window) window = std::make_unique<sentence_bank::FrmMain>();
  window->Load();
  // The loading mark is cleared here, by the caller of `Load()`, and before the window is shown.
  sentence_bank::state().is_loading = 0;
  if (sentence_bank::state().load_status >= 0) window->Show();
  Pump();
  return *window;
}

void WindowTest::Close() {
  // The check makes a repeated call harmless: tests call `Close()` themselves, and `TearDown`
  // calls it again.
  if (window && window->IsLoaded()) window->Unload();
  Pump();
}

long CountRows(const std::wstring& file, const std::u16string& sql) {
  jet::DBEngine engine;
  // The fixture's password is passed in the connect string, so this works whatever the setting
  // says, but it expects a file protected with that password.
  auto db = engine.OpenDatabase(U16(file), false, true, u";pwd=" + tv::FromUtf8(kPassword));
  auto rs = db->OpenRecordset(sql);
  long n = rs->RecordCount();
  if (n > 0) {
    // Before the move the count need not cover rows that were not visited yet; it only tells none
    // from some. Moving to the last row makes it complete, and the test for 0 avoids the move on
    // an empty result.
    rs->MoveLast();
    n = rs->RecordCount();
  }
  rs->Close();
  db->Close();
  return n;
}

}  // namespace sbtest
