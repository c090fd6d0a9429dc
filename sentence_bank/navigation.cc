// The catalogue tree's handlers: Collapse and Expand switch a folder between
// its closed and open pictures (8 and more: the own catalogue's), Expand puts
// the selection back on the current node, MouseMove gives the tree the focus,
// and NodeClick makes the clicked node current and refreshes the list and the
// view. Expand and Collapse leave every node alone while the start-up runs, so
// that the pictures of the tree build stay in place.
#include "platform/error/trap.h"
#include "platform/ui/controls.h"
#include "sentence_bank/frm_main.h"
#include "sentence_bank/state.h"

namespace sentence_bank {
namespace {

// A failure of a step is reported and the handler goes on with the next one.
tv::Trap ReportAndGoOn() {
  return tv::Trap([](const tv::Error& e) {
    ui::ErrorBox(e);
    return tv::Trap::kNext;
  });
}

bool IsFolderPicture(int image) { return image == 1 || image == 2 || image == 8 || image == 9; }

void SetPictures(ui::Node& node, int picture) {
  node.SetImage(picture);
  node.SetSelectedImage(picture);
}

}  // namespace

void FrmMain::TreeView1_Collapse(ui::Node& node) {
  if (state().is_loading != 0) return;
  tv::Trap trap = ReportAndGoOn();
  trap([&] { SetPictures(node, node.Image() >= 8 ? 8 : 2); });
}

void FrmMain::TreeView1_Expand(ui::Node& node) {
  State& s = state();
  if (s.is_loading != 0) return;
  tv::Trap trap = ReportAndGoOn();
  trap([&] { SetPictures(node, node.Image() >= 8 ? 9 : 1); });
  trap([&] { TreeView1.Item(s.cur_node).SetSelected(true); });
}

void FrmMain::TreeView1_MouseMove() { TreeView1.SetFocus(); }

void FrmMain::TreeView1_NodeClick(ui::Node& node) {
  State& s = state();
  // 1. The node that was current: a folder looks the same selected or not.
  // (No node has the key when another window of this apartment has since
  // built its tree from other rows; there is then nothing to restore.)
  if (ui::Node* before = TreeView1.Find(s.cur_node)) {
    if (IsFolderPicture(before->Image())) before->SetSelectedImage(before->Image());
  }
  s.cur_node = node.Key();                                                   // 2
  if (IsFolderPicture(node.Image())) node.SetSelectedImage(node.Image());   // 3
  s.cur_level = 4;                                                           // 4
  if (!node.Parent()) {
    s.cur_level = 1;
  } else if (!node.Parent()->Parent()) {
    s.cur_level = 2;
  } else if (!node.Parent()->Parent()->Parent()) {
    s.cur_level = 3;
  }
  Refresh_DescBox();   // 5
  Refresh_ModelBox();
  Refresh();           // 6
}

}  // namespace sentence_bank
