// The catalogue tree's handlers: Collapse, Expand, MouseMove, NodeClick.
#include "sentence_bank/frm_main.h"

namespace sentence_bank {

void FrmMain::TreeView1_Collapse(ui::Node& node) {}
void FrmMain::TreeView1_Expand(ui::Node& node) {}
void FrmMain::TreeView1_MouseMove() { TreeView1.SetFocus(); }
void FrmMain::TreeView1_NodeClick(ui::Node& node) {}

}  // namespace sentence_bank
