// The sentence list: Refresh_DescBox, the list's handlers, the language tabs.
#include "sentence_bank/frm_main.h"

namespace sentence_bank {

int16_t FrmMain::Refresh_DescBox() { return 0; }
void FrmMain::ListView1_ItemClick(ui::ListItem& item) {}
void FrmMain::ListView1_MouseMove() { ListView1.SetFocus(); }
void FrmMain::TabStrip2_Click() {}

}  // namespace sentence_bank
