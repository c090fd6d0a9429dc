// The sentence list: Refresh_DescBox fills ListView1 with the sentences
// (rec_type 9) of the current node in the list language, writes the path
// caption into Label2 and sizes the list's column; the list's ItemClick makes
// a sentence current, its MouseMove gives it the focus, and TabStrip2 Click
// switches the list language.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/error/trap.h"
#include "platform/ui/controls.h"
#include "sentence_bank/frm_main.h"
#include "sentence_bank/state.h"

namespace sentence_bank {
namespace {

// The column of the list language: 1 Chinese, 2 English, 3 German.
const char16_t* LanguageColumn(int16_t lang) {
  switch (lang) {
    case 2:
      return u"sente_eng";
    case 3:
      return u"sente_deu";
    default:
      return u"sente_chn";
  }
}

// A node's name in the path: its text after the first ".", or all of it.
std::u16string PathName(const std::u16string& text) {
  size_t dot = text.find(u'.');
  return dot == std::u16string::npos ? text : text.substr(dot + 1);
}

// A count as Basic's Str writes it: a leading blank in place of the sign.
std::u16string CountText(long count) {
  std::string digits = std::to_string(count);
  return (count < 0 ? u"" : u" ") + tv::FromUtf8(digits);
}

constexpr int kMinColumnWidth = 8000;  // twips
constexpr int kTwipsPerByte = 200;

}  // namespace

int16_t FrmMain::Refresh_DescBox() {
  State& s = state();
  int16_t result = 0;
  std::unique_ptr<jet::Recordset> rs;
  long count = 0;
  std::u16string first_key;
  std::u16string path;
  size_t longest = 0;  // bytes of the 16-bit text, two per character
  int listed = 0;      // items added in this run
  bool no_node = false;

  tv::Trap trap([&](const tv::Error& e) {
    if (e.number() == tv::err::kElementNotFound) {
      if (listed > 0) {
        // cur_desc is not among the listed sentences: the first one becomes
        // current.
        ListView1.Item(first_key).SetSelected(true);
        s.cur_desc = first_key;
      } else {
        // No node has the key cur_node (a database without catalogue rows):
        // no path, no sentences listed, none current.
        no_node = true;
        s.cur_desc = kNoEntryKey;
      }
      result = 0;
      return tv::Trap::kNext;
    }
    ui::ErrorBox2(e);
    result = -2;
    return tv::Trap::kStop;
  });

  trap([&] { ListView1.Clear(); });  // 1
  trap([&] {                          // 2
    rs = s.main_db->OpenRecordset(u"select * from sentence where father1 = " + SqlKey(s.cur_node) +
                                  u" and rec_type = 9 order by sort_id");
  });
  trap([&] {  // 3
    if (rs->RecordCount() > 0) {
      rs->MoveLast();
      count = rs->RecordCount();
      rs->MoveFirst();
      first_key = rs->Field(u"ser_no").AsText();
    } else {
      count = 0;
      s.cur_desc = kNoEntryKey;
    }
  });
  trap([&] {  // 4
    for (ui::Node* node = &TreeView1.Item(s.cur_node); node; node = node->Parent()) {
      path = PathName(node->Text()) + u"|" + path;
    }
  });
  trap([&] { Label2.SetCaption(u"句条：" + path + u"(" + CountText(count) + u"句)"); });  // 5
  trap([&] { longest = 0; });  // 6
  if (!no_node) {
    trap([&] {  // 6.1
      if (rs->RecordCount() == 0) return;
      while (!rs->Eof()) {
        const jet::Value& v = rs->Field(LanguageColumn(s.cur_lang));
        // A Null text shows as an empty item.
        std::u16string text = v.IsNull() ? std::u16string() : v.AsText();
        longest = std::max(longest, text.size() * 2);
        ListView1.Add(rs->Field(u"ser_no").AsText(), text, 7, 7);
        ++listed;
        rs->MoveNext();
      }
    });
    trap([&] {  // 6.2
      if (listed > 0) ListView1.Item(s.cur_desc).SetSelected(true);
    });
  }
  trap([&] { rs->Close(); });  // 7
  trap([&] {                   // 8
    int64_t width = static_cast<int64_t>(kTwipsPerByte) * static_cast<int64_t>(longest);
    width = std::min<int64_t>(width, INT32_MAX);
    ListView1.SetColumnWidth(width > kMinColumnWidth ? static_cast<int>(width) : kMinColumnWidth);
  });
  return result;  // 9
}

void FrmMain::ListView1_ItemClick(ui::ListItem& item) {
  state().cur_desc = item.Key();
  Refresh_ModelBox();
}

void FrmMain::ListView1_MouseMove() { ListView1.SetFocus(); }

void FrmMain::TabStrip2_Click() {
  State& s = state();
  ui::TabStrip::Tab* tab = TabStrip2.SelectedItem();
  int selected = tab ? tab->Index() : 0;
  bool switched = false;
  if (s.cur_lang == 1) {
    if (selected != 1) {
      s.cur_lang = 2;
      switched = true;
    }
  } else if (selected != 2) {
    s.cur_lang = 1;
    switched = true;
  }
  if (!switched) return;
  if (s.search_mode == 0) {
    Refresh_DescBox();
    Refresh_ModelBox();
  }
  ListView1.SetFocus();
}

}  // namespace sentence_bank
