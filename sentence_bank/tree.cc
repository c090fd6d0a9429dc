// The catalogue tree: Refresh_TreeView and Change_Node_Image.
#include "sentence_bank/frm_main.h"

namespace sentence_bank {

int16_t FrmMain::Refresh_TreeView() { return 0; }

int16_t FrmMain::Change_Node_Image(const std::u16string& v_node, int16_t v_dir_tag) { return 0; }

}  // namespace sentence_bank
