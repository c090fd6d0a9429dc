// frmInfo, the About box that both browsers show from their "Info" button.
#pragma once

#include "platform/ui/controls.h"

namespace about {

class FrmInfo : public ui::Form {
 public:
  ui::Label Label1;
  ui::CommandButton Command1;  // "OK"

 protected:
  Style FormStyle() const override;
  void CreateControls() override;
};

// Shows this apartment's About box modally with no owner window and returns
// when the user has closed it. The box object is made on first use; each
// showing loads it afresh.
void ShowAboutBox();

}  // namespace about
