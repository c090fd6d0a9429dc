// The sentence view: Refresh_ModelBox shows the three texts of the current
// sentence (cur_desc) on the display page and enables each quote button only
// when its text exists. Inside the own catalogue (the current node's level-1
// node is "A000009") it also enables the two edit tabs and fills the
// catalogue-edit page with the names of the levels above the current node and
// the entry-edit page with the current path and sentence.
#include <memory>
#include <string>

#include "platform/error/trap.h"
#include "platform/ui/controls.h"
#include "sentence_bank/frm_main.h"
#include "sentence_bank/state.h"

namespace sentence_bank {
namespace {

// A node that must exist; a missing one fails as an unset object does.
ui::Node& Need(ui::Node* node) {
  if (!node) tv::Raise(tv::err::kObjectNotSet);
  return *node;
}

// Leading and trailing blanks removed.
std::u16string Trim(const std::u16string& text) {
  size_t begin = text.find_first_not_of(u' ');
  if (begin == std::u16string::npos) return std::u16string();
  size_t end = text.find_last_not_of(u' ');
  return text.substr(begin, end - begin + 1);
}

}  // namespace

int16_t FrmMain::Refresh_ModelBox() {
  State& s = state();
  int16_t result = 0;
  std::unique_ptr<jet::Recordset> rs;
  ui::Node* current = nullptr;
  ui::Node* level1 = nullptr;

  tv::Trap trap([&](const tv::Error& e) {
    if (e.number() == tv::err::kIndexOutOfBounds) {
      // The display page becomes the selected tab and the only visible page,
      // so that cur_page keeps naming the visible page.
      try {
        TabStrip1.SetValue(1);
        s.cur_page = 1;
        for (int page = 1; page <= 4; ++page) Frame1[page].SetVisible(page == 1);
      } catch (const tv::Error& again) {
        ui::ErrorBox2(again);
        result = -2;
        return tv::Trap::kStop;
      }
      result = 0;
      return tv::Trap::kNext;
    }
    ui::ErrorBox2(e);
    result = -2;
    return tv::Trap::kStop;
  });

  trap([&] { TabStrip1.Tabs(3).SetEnabled(false); });  // 1
  trap([&] { TabStrip1.Tabs(4).SetEnabled(false); });
  // A database without catalogue rows leaves the tree empty (the tree build
  // has said so and disabled the pages): there is no current node to place,
  // and the view shows the sentence alone.
  bool no_catalogue = false;
  trap([&] { no_catalogue = TreeView1.Count() == 0; });
  if (!no_catalogue) {
    trap([&] { current = &TreeView1.Item(s.cur_node); });  // 2
    trap([&] {                                             // 3
      switch (s.cur_level) {
        case 1:
          level1 = current;
          break;
        case 2:
          level1 = &Need(Need(current).Parent());
          break;
        case 3:
          level1 = &Need(Need(Need(current).Parent()).Parent());
          break;
        case 4:
          level1 = &Need(Need(Need(Need(current).Parent()).Parent()).Parent());
          break;
        default:
          level1 = nullptr;  // no level-1 node
          break;
      }
    });
  }
  bool own = false;
  trap([&] { own = level1 && level1->Key() == kOwnCatalogueKey; });  // 4
  if (own) {
    trap([&] { TabStrip1.Tabs(3).SetEnabled(true); });  // 4.1
    trap([&] { TabStrip1.Tabs(4).SetEnabled(true); });
    trap([&] { Label5[0].SetCaption(u"1级目录：  " + level1->Text()); });  // 4.2
    trap([&] {                                                          // 4.3
      std::u16string names[3];
      switch (s.cur_level) {
        case 2:
          names[0] = current->Text();
          break;
        case 3:
          names[0] = current->Parent()->Text();
          names[1] = current->Text();
          break;
        case 4:
          names[0] = current->Parent()->Parent()->Text();
          names[1] = current->Parent()->Text();
          names[2] = current->Text();
          break;
        default:
          break;
      }
      for (int i = 0; i < 3; ++i) Text3[i].SetText(names[i]);
    });
  }

  trap([&] {  // 5
    rs = s.main_db->OpenRecordset(u"select * from sentence where ser_no = " + SqlKey(s.cur_desc));
  });
  struct Row {
    const char16_t* column;
    ui::TextBox& text;
    ui::CommandButton& quote;
  };
  Row rows[] = {{u"sente_chn", Text1[1], Command1}, {u"sente_eng", Text1[2], Command2}, {u"sente_deu", Text1[3], Command3}};
  trap([&] {
    if (rs->RecordCount() > 0) {  // 6
      rs->MoveFirst();
      for (Row& row : rows) {
        const jet::Value& v = rs->Field(row.column);
        if (v.IsNull()) {
          row.text.SetText(u"");
          row.quote.SetEnabled(false);
        } else {
          row.text.SetText(v.AsText());
          row.quote.SetEnabled(true);
        }
      }
    } else {  // 7
      for (Row& row : rows) row.text.SetText(u"");
      for (Row& row : rows) row.quote.SetEnabled(false);
    }
  });
  trap([&] { rs->Close(); });  // 8

  trap([&] {  // 9
    if (no_catalogue || Need(level1).Key() != kOwnCatalogueKey) return;
    std::u16string path;
    for (ui::Node* node = &TreeView1.Item(s.cur_node); node; node = node->Parent()) {
      path = Trim(node->Text()) + u" | " + path;
    }
    Label4[0].SetCaption(u"当前目录：" + path);
    if (s.cur_desc == kNoEntryKey) {
      Label4[1].SetCaption(u"当前句条：(未选择句条)");
    } else if (ui::ListItem* item = ListView1.SelectedItem()) {
      Label4[1].SetCaption(u"当前句条：" + item->Text());
    } else {
      Label4[1].SetCaption(u"当前句条：");
    }
  });
  return result;  // 10
}

}  // namespace sentence_bank
