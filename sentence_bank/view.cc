// The sentence view: Refresh_ModelBox.
#include "sentence_bank/frm_main.h"

namespace sentence_bank {

int16_t FrmMain::Refresh_ModelBox() { return 0; }

}  // namespace sentence_bank
