/*
 * Builds a small modal dialog, a label and an OK button whose click unloads the form, and shows it
 * from one box object that is kept and used again.
 */
#include "about/frm_info.h"

#include <memory>

#include "platform/ui/pictures.h"

namespace about {

ui::Form::Style FrmInfo::FormStyle() const {
  Style s;
  s.caption = u"Info";
  s.client_width = 4800;
  s.client_height = 1800;
  s.minimize_button = false;
  s.icon = ui::pictures::WindowIcon();
  return s;
}

void FrmInfo::CreateControls() {
  Label1.Create(*this, {360, 300, 4080, 600}, u"句库与范文", {u"宋体", 10.5});
  Label1.SetName(u"Label1");
  Command1.Create(*this, {1800, 1080, 1200, 420}, u"OK", {u"宋体", 10.5});
  Command1.SetName(u"Command1");
  Command1.Click = [this] { Unload(); };
  SetTabOrder({&Command1});
}

void ShowAboutBox() {
  // One box per thread, destroyed when that thread ends.
  static thread_local std::unique_ptr<FrmInfo> box;
  if (!box) box = std::make_unique<FrmInfo>();
  box->ShowModal();
}

}  // namespace about
