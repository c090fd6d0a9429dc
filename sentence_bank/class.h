// The sentence bank's COM class tv_sente_quilp: what the host creates. Its one
// member fMainForm references a main window object (created, not loaded, with
// the class); SenteEdit_quilp loads and shows it; the window's ReferInternal
// is relayed to the host as ReferExternal.
//
// A window that is loaded keeps itself alive (com::KeepWhileOpen) until it is
// closed, so releasing the class leaves an open window open; the window then
// reaches no class any more.
#pragma once

#include <memory>
#include <string>

#include "platform/com/automation.h"
#include "sentence_bank/frm_main.h"
#include "tv_sente_quilp_idl.h"

namespace sentence_bank {

extern const com::ClassInfo kSenteClass;

class SenteClass final : public com::Automation<_tv_sente_quilp> {
 public:
  SenteClass();            // Class Initialize
  ~SenteClass() override;  // Class Terminate

  STDMETHODIMP SenteEdit_quilp() override;

  // The window this object references (empty after a failed creation).
  FrmMain* main_form() const { return fMainForm.get(); }

 private:
  // The window's ReferInternal reaches the class through this link, which the
  // class cuts when it terminates (the window may outlive it).
  struct Link {
    SenteClass* target = nullptr;
  };

  void fMainForm_ReferInternal(const std::u16string& text);

  std::shared_ptr<FrmMain> fMainForm;
  std::shared_ptr<Link> link_;
};

}  // namespace sentence_bank
