// The three quote buttons: each raises ReferInternal with its language's text.
// Each button is a one-element array whose only element has index 1.
#include "sentence_bank/frm_main.h"

namespace sentence_bank {

void FrmMain::Command1_Click(int16_t index) {
  if (index == 1 && ReferInternal) ReferInternal(Text1[1].Text());
}

void FrmMain::Command2_Click(int16_t index) {
  if (index == 1 && ReferInternal) ReferInternal(Text1[2].Text());
}

void FrmMain::Command3_Click(int16_t index) {
  if (index == 1 && ReferInternal) ReferInternal(Text1[3].Text());
}

}  // namespace sentence_bank
