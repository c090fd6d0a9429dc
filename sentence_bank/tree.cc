// The catalogue tree: Refresh_TreeView builds TreeView1 from the catalogue
// rows of table `sentence` (rec_type 1 or 2) in three passes over one record
// set: add every node at the top level, hang each below its parent (father1),
// collapse the rows of kind 2. Between the second and the third pass
// Change_Node_Image gives the own catalogue under "A000009" its pictures,
// walking its rows in the database. Pictures are numbers of ImageList1:
// 2 closed folder, 6/5 a node that holds sentences, 8/9 the own catalogue's
// folders, 10/11 its nodes that hold sentences.
#include <cmath>
#include <memory>
#include <string>

#include "platform/error/trap.h"
#include "platform/ui/controls.h"
#include "sentence_bank/frm_main.h"
#include "sentence_bank/state.h"

namespace sentence_bank {
namespace {

// A row's key or parent key; Null reads as the empty text.
std::u16string KeyText(const jet::Value& v) { return v.IsNull() ? std::u16string() : v.AsText(); }

// dir_tag = 0 as the first pass tests it: Null counts as not 0.
bool IsZero(const jet::Value& v) { return !v.IsNull() && v.AsNumber() == 0; }

// A value converted to a 16-bit integer the way a Basic program does it:
// rounded half to even, 94 for Null, 13 for text that is no number, 6 when
// it does not fit.
int16_t ToInt16(const jet::Value& v) {
  double d = std::nearbyint(v.AsNumber());
  if (!(d >= -32768 && d <= 32767)) tv::Raise(tv::err::kOverflow);
  return static_cast<int16_t>(d);
}

bool IsKind2(const jet::Value& v) { return !v.IsNull() && v.AsNumber() == 2; }

}  // namespace

int16_t FrmMain::Refresh_TreeView() {
  State& s = state();
  int16_t result = 0;
  std::unique_ptr<jet::Recordset> rs;
  std::u16string first_key;

  tv::Trap trap([&](const tv::Error& e) {
    if (e.number() == tv::err::kElementNotFound) {
      // A key that no node has: the first row's node becomes the current
      // node, and the build goes on after the failed step.
      if (ui::Node* first = TreeView1.Find(first_key)) first->SetSelected(true);
      s.cur_node = first_key;
      return tv::Trap::kNext;
    }
    ui::ErrorBox(e);
    result = -2;
    return tv::Trap::kStop;
  });

  trap([&] { TreeView1.Clear(); });  // 1
  trap([&] {                          // 2
    rs = s.main_db->OpenRecordset(u"select * from sentence where (rec_type=1 or rec_type=2) order by father1,sort_id");
  });
  if (trap.stopped()) return result;

  if (rs->RecordCount() == 0) {  // 3. No catalogue row.
    trap([&] { ui::MsgBox(u"数据库为空，请选择文件导入功能", u"错误"); });
    for (int page = 1; page <= 4; ++page) {
      trap([&] { Frame1[page].SetEnabled(false); });
    }
    trap([&] { rs->Close(); });
    return result;
  }

  trap([&] {  // 4
    rs->MoveFirst();
    first_key = KeyText(rs->Field(u"ser_no"));
  });

  // 5. Pass 1: every row at the end of the top level.
  while (!trap.stopped() && !rs->Eof()) {
    trap([&] {
      bool folder = IsZero(rs->Field(u"dir_tag"));
      const jet::Value& name = rs->Field(u"desc_tx");
      TreeView1.Add(KeyText(rs->Field(u"ser_no")), name.IsNull() ? std::u16string() : name.AsText(),
                    folder ? 2 : 6, folder ? 2 : 5);
    });
    trap([&] { rs->MoveNext(); });
  }

  // 6. Pass 2, from the last row back to the first: each row below its parent.
  trap([&] { rs->MoveLast(); });
  while (!trap.stopped() && !rs->Bof()) {
    trap([&] {
      std::u16string father = KeyText(rs->Field(u"father1"));
      if (father.empty() || father == kRootKey) return;
      ui::Node& node = TreeView1.Item(KeyText(rs->Field(u"ser_no")));
      node.SetParent(TreeView1.Item(father));
    });
    trap([&] { rs->MovePrevious(); });
  }

  trap([&] { Change_Node_Image(kOwnCatalogueKey, 0); });  // 7

  // 8. Pass 3, from the last row back to the first: rows of kind 2 collapsed
  // with closed folders.
  trap([&] { rs->MoveLast(); });
  while (!trap.stopped() && !rs->Bof()) {
    trap([&] {
      if (!IsKind2(rs->Field(u"rec_type"))) return;
      ui::Node& node = TreeView1.Item(KeyText(rs->Field(u"ser_no")));
      node.SetExpanded(false);
      int picture = node.Image() >= 8 ? 8 : 2;
      node.SetImage(picture);
      node.SetSelectedImage(picture);
    });
    trap([&] { rs->MovePrevious(); });
  }

  trap([&] { rs->Close(); });                             // 9
  trap([&] { TreeView1.Item(s.cur_node).SetSelected(true); });  // 10
  trap([&] {                                              // 11
    ui::Node& node = TreeView1.Item(s.cur_node);
    ui::Node* parent = node.Parent();
    if (!parent) {
      s.cur_level = 1;
    } else if (!parent->Parent()) {
      s.cur_level = 2;
    } else if (!parent->Parent()->Parent()) {
      s.cur_level = 3;
    } else {
      s.cur_level = 4;
    }
  });
  return result;  // 12
}

int16_t FrmMain::Change_Node_Image(const std::u16string& v_node, int16_t v_dir_tag) {
  // 1. A bottom row of the own catalogue: its own pictures, no walk below it.
  if (v_dir_tag != 0) {
    ui::Node& node = TreeView1.Item(v_node);
    node.SetImage(10);
    node.SetSelectedImage(11);
    return 0;
  }
  // 2. A catalogue of catalogues: its pictures, then each catalogue child
  // found in the database, last to first.
  ui::Node& node = TreeView1.Item(v_node);
  node.SetImage(8);
  node.SetSelectedImage(9);
  std::unique_ptr<jet::Recordset> rs = state().main_db->OpenRecordset(
      u"select * from sentence where father1 = " + SqlText(v_node) + u" and (rec_type=1 or rec_type=2)");
  if (rs->RecordCount() != 0) rs->MoveLast();
  while (!rs->Bof()) {
    Change_Node_Image(KeyText(rs->Field(u"ser_no")), ToInt16(rs->Field(u"dir_tag")));
    rs->MovePrevious();
  }
  rs->Close();  // 3
  return 0;
}

}  // namespace sentence_bank
