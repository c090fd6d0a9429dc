// frmMain Load and Unload: the start-up sequence and the shutdown.
//
// The start-up prepares the page tabs, finds the data and help directories in
// the per-user profile (win.ini), opens "sentence.dat" with the database
// password, makes sure the settings row exists, sets the browser state to its
// start values and fills the tree, the list and the view. Its outcome is
// load_status: 0 ready, -1 no configuration or no usable data file, -2 any
// other failure (already reported). Each operation below is one step of the
// failure runner; the error table decides what follows a failure.
#include <windows.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "platform/error/trap.h"
#include "platform/settings/settings.h"
#include "platform/ui/controls.h"
#include "sentence_bank/frm_main.h"
#include "sentence_bank/state.h"

namespace sentence_bank {
namespace {

constexpr char kSection[] = "TAVREL_SENTE_QUILP";
constexpr int kProfileBufferSize = 1000;
constexpr char16_t kNotInstalled[] = u"DEMO系统未正确安装或未初始化！";
constexpr char16_t kErrorTitle[] = u"错误";

// One profile read as the start-up makes it: a buffer of 1000 blanks, the
// empty text as default. Returns the count that GetProfileStringA reports and
// puts into `dir` the value up to and including its last "\" (the empty text
// when it has none). The value is converted from the ANSI code page before the
// search, so the second byte of a double-byte character is never taken for a
// backslash.
DWORD ReadProfileDirectory(const char* key, std::u16string& dir) {
  std::string buffer(kProfileBufferSize, ' ');
  DWORD n = GetProfileStringA(kSection, key, "", buffer.data(), kProfileBufferSize);
  size_t bytes = strnlen(buffer.data(), buffer.size());
  std::u16string text;
  if (bytes > 0) {
    int chars = MultiByteToWideChar(CP_ACP, 0, buffer.data(), static_cast<int>(bytes), nullptr, 0);
    text.resize(chars > 0 ? chars : 0);
    if (chars > 0) {
      MultiByteToWideChar(CP_ACP, 0, buffer.data(), static_cast<int>(bytes), reinterpret_cast<wchar_t*>(text.data()),
                          chars);
    }
  }
  size_t cut = text.rfind(u'\\');
  dir = cut == std::u16string::npos ? std::u16string() : text.substr(0, cut + 1);
  return n;
}

std::u16string ConnectString() {
  std::u16string connect = u";pwd=";
  if (std::optional<std::string> password = settings::DatabasePassword()) connect += tv::FromUtf8(*password);
  return connect;
}

}  // namespace

void FrmMain::OnLoad() {
  State& s = state();
  std::unique_ptr<jet::Recordset> settings_row;

  // 1. The error table.
  tv::Trap trap([&](const tv::Error& e) {
    switch (e.number()) {
      case tv::err::kFileNotFound:
        ui::MsgBox(u"没有找到数据库文件，系统将退出", kErrorTitle);
        s.load_status = -1;
        return tv::Trap::kStop;
      case tv::err::kPathNotValid:
        ui::MsgBox(u"您所安装的数据库文件路径是一个非有效的路径，请重新安装系统", kErrorTitle);
        s.load_status = -1;
        return tv::Trap::kStop;
      case tv::err::kFileInUse:
        ui::MsgBox(u"数据库文件正在被别人使用，系统将退出", kErrorTitle);
        s.load_status = -1;
        return tv::Trap::kStop;
      case tv::err::kIndexOutOfBounds:
        // The first page tab becomes the selected one; go on after the failed
        // operation.
        try {
          TabStrip1.SetValue(1);
        } catch (const tv::Error& again) {
          ui::ErrorBox2(again);
          s.load_status = -2;
          return tv::Trap::kStop;
        }
        s.cur_page = 1;
        s.cur_lang = 1;
        return tv::Trap::kNext;
      default:
        ui::ErrorBox2(e);
        s.load_status = -2;
        return tv::Trap::kStop;
    }
  });

  trap([&] { SetCaption(u"Brivane"); });                                   // 2
  trap([&] { Check1[0].SetValue(0); });                                    // 3
  trap([&] { Check1[1].SetValue(0); });
  trap([&] { Check1[2].SetValue(1); });
  trap([&] { TabStrip1.Tabs(0).SetVisible(false); });                      // 4
  trap([&] { TabStrip1.Tabs(1).SetCaption(u"  显示  "); });               // 5
  trap([&] { TabStrip1.Tabs(1).SetControlTipText(u"显示句条"); });         // 6
  trap([&] { TabStrip1.AddTab(u"", u"  搜索  ", 2); });                    // 7
  trap([&] { TabStrip1.Tabs(2).SetControlTipText(u"搜索句条"); });         // 8
  trap([&] { TabStrip1.AddTab(u"", u"  目录扩展  ", 3); });                // 9
  trap([&] { TabStrip1.Tabs(3).SetControlTipText(u"增加、编辑或删除目录"); });  // 10
  trap([&] { TabStrip1.AddTab(u"", u"  句条扩展  ", 4); });                // 11
  trap([&] { TabStrip1.Tabs(4).SetControlTipText(u"增加、编辑或删除句条"); });  // 12
  trap([&] { s.load_status = 0; });                                        // 13
  trap([&] { s.is_loading = 1; });                                         // 14
  trap([&] { s.search_mode = 0; });                                        // 15
  if (trap.stopped()) return;

  // 16-19. "DATA_PATH": a missing or empty key ends the start-up; "HELP_PATH"
  // is then not read.
  DWORD n = ReadProfileDirectory("DATA_PATH", s.data_dir);
  if (n == 0) {
    ui::MsgBox(kNotInstalled, std::nullopt);
    s.load_status = -1;
    return;
  }
  // 20-23. "HELP_PATH".
  n = ReadProfileDirectory("HELP_PATH", s.help_dir);
  if (n == 0) {
    ui::MsgBox(kNotInstalled, u"");
    s.load_status = -1;
    return;
  }

  std::u16string file_name;
  trap([&] { file_name = s.data_dir + u"sentence.dat"; });                 // 24
  trap([&] { s.main_db = engine().OpenDatabase(file_name, false, false, ConnectString()); });  // 25
  trap([&] { settings_row = s.main_db->OpenRecordset(u"select * from system_para where id = 2"); });  // 26
  trap([&] {                                                               // 27
    if (settings_row->RecordCount() == 0) {
      s.main_db->Execute(
          u"insert into system_para (id, pass_no, current_ser, current_node, current_desc, current_page, curr_lang) "
          u"values (2, '', 89999, 'A000001', '0000000', 1, 1)");
    }
  });
  trap([&] { s.cur_node = kStartKey; });                                   // 28
  trap([&] { s.cur_desc = kNoEntryKey; });
  trap([&] { s.cur_page = 1; });
  trap([&] { s.cur_lang = 1; });
  trap([&] { settings_row->Close(); });                                    // 29
  trap([&] {                                                               // 30
    if (s.load_status >= 0) s.load_status = Refresh_TreeView();
  });
  trap([&] { TabStrip1.SetValue(s.cur_page); });                           // 31
  trap([&] { TabStrip2.Tabs(1).SetSelected(true); });                      // 32
  for (int page = 1; page <= 4; ++page) {                                  // 33
    trap([&] { Frame1[page].SetVisible(false); });
  }
  trap([&] {                                                               // 34
    if (s.cur_page < 1 || s.cur_page > 4) tv::Raise(tv::err::kSubscriptOutOfRange);
    Frame1[s.cur_page].SetVisible(true);
  });
  trap([&] {                                                               // 35
    if (s.load_status >= 0) s.load_status = Refresh_DescBox();
  });
  trap([&] {                                                               // 36
    if (s.load_status >= 0) s.load_status = Refresh_ModelBox();
  });
}

void FrmMain::OnUnload() {
  State& s = state();
  tv::Trap trap([](const tv::Error& e) {
    ui::ErrorBox2(e);
    return tv::Trap::kStop;
  });
  trap([&] { s.is_loading = 0; });
  // A start-up that failed before the open leaves no open database behind:
  // only an open one is closed.
  trap([&] {
    if (s.load_status != -1 && s.main_db && s.main_db->IsOpen()) s.main_db->Close();
  });
}

}  // namespace sentence_bank
