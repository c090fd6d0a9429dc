// What the sentence bank's window tests share: small sentence databases made
// for one test, the profile keys and the password setting set for one test
// and restored after it, a watcher that answers and records message boxes,
// and user input (clicks on nodes, items and tabs) sent as Win32 messages,
// on top of the test host (host/test_host/test_host.h).
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/test_host/test_host.h"
#include "sentence_bank/frm_main.h"
#include "sentence_bank/state.h"

namespace sbtest {

// --- sentence databases -----------------------------------------------------

// A catalogue row (rec_type 1 or 2). Null father1 / dir_tag / desc_tx: nullopt.
struct Cat {
  std::optional<std::string> key;
  std::optional<std::string> father;
  int sort = 0;
  int type = 1;
  std::optional<int> dir_tag = 0;
  std::optional<std::string> name;
};

// A sentence row (rec_type 9 unless said otherwise).
struct Sen {
  std::string key;
  std::string father;
  int sort = 0;
  std::optional<std::string> chn;
  std::optional<std::string> eng;
  std::optional<std::string> deu;
  int type = 9;
};

struct Db {
  std::vector<Cat> cats;
  std::vector<Sen> sens;
  bool sentence_table = true;
  bool system_para_table = true;
  bool settings_row = true;  // the row with id 2
};

// The jetmake description of `db`.
std::string DatabaseJson(const Db& db);

// A small sentence bank: two top-level topics and the own catalogue.
//   A000001 "1.致歉"     top, holds S000001..S000003
//   A000002 "2.询价"     top folder
//     A000003 "2.1.报价"   holds S000004
//   A000009 "9.自编目录"  top folder, the own catalogue
//     A000010 "9.1.我的"   folder
//       A000011 "我的句子" holds S000011
Db StandardDb();

// The password that every test database carries and the setting holds.
inline constexpr char kPassword[] = "Tv-Test#2026pw";

// Writes `db` as a Jet file at `path`, protected by `password` (none: no
// password).
void WriteDatabase(const Db& db, const std::wstring& path, const std::optional<std::string>& password);

// --- files ---------------------------------------------------------------------

// A fresh directory under the temporary directory, removed with its files.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::wstring& path() const { return path_; }  // ends in "\"
  std::string ansi() const;                           // the path in the ANSI code page

 private:
  std::wstring path_;
};

std::string ToAnsi(const std::wstring& text);
std::u16string U16(const std::wstring& text);
std::u16string U16(const std::string& utf8);

// --- settings that the start-up reads -------------------------------------------

// Sets the two profile keys for one test (nullopt removes a key) and puts
// back what was there before.
class ProfileKeys {
 public:
  ProfileKeys();
  ~ProfileKeys();
  void Set(const std::optional<std::string>& data_path, const std::optional<std::string>& help_path);

 private:
  std::optional<std::string> data_, help_;
};

// Sets the user's database password setting for one test and puts back what
// was there before.
class PasswordSetting {
 public:
  PasswordSetting();
  ~PasswordSetting();
  void Set(const std::optional<std::string>& password);

 private:
  std::optional<std::string> before_;
};

// --- message boxes -------------------------------------------------------------

// The test host's watcher: answers every message box of this process with OK
// and records its title and text, in order (Take() hands them over).
using Box = test_host::BoxWatcher::Box;
using test_host::BoxWatcher;

// The error box in its one-box and two-box forms, as the window shows them.
std::vector<Box> ErrorBoxes(long number, bool two_boxes);
std::vector<Box> ErrorBoxes(const tv::Error& e, bool two_boxes);

// --- user input ------------------------------------------------------------------

void Pump();  // dispatches what is queued for this thread
// A click of the left button at a point of a control's client area.
void ClickAt(HWND control, POINT point);
// A click on the label of the tree node keyed `key` (it must be visible).
void ClickNode(sentence_bank::FrmMain& window, const std::u16string& key);
// A click on the list item at `index` (0 = first).
void ClickItem(sentence_bank::FrmMain& window, int index);
// A click on TabStrip2's tab `index` (1 = "中文", 2 = "英文").
void ClickLanguageTab(sentence_bank::FrmMain& window, int index);
// The texts of ListView1's items in their order (test_host::ListItems).
std::vector<std::u16string> ListTexts(sentence_bank::FrmMain& window);

// --- the test fixture --------------------------------------------------------------

// One test's set-up: a directory with "sentence.dat", the profile keys
// pointing at it, the password setting, the box watcher, and the window.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes dir/sentence.dat with the test password.
  void MakeDatabase(const Db& db);
  // Loads the window as the component's method does: the start-up runs, the
  // loading mark is cleared, the window is shown unless the start-up failed.
  sentence_bank::FrmMain& Open();
  void Close();  // unloads the window

  // The database path as the profile holds it.
  std::string DataPath() const { return dir.ansi(); }

  TempDir dir;
  ProfileKeys profile;
  PasswordSetting password;
  std::unique_ptr<BoxWatcher> boxes;
  std::unique_ptr<sentence_bank::FrmMain> window;
};

// Reads rows of a table back through the engine (no password setting needed).
long CountRows(const std::wstring& file, const std::u16string& sql);

}  // namespace sbtest
