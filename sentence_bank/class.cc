// tv_sente_quilp: Class Initialize and Terminate, SenteEdit_quilp, and the
// relay of the window's ReferInternal to the host's ReferExternal.
#include "sentence_bank/class.h"

#include "platform/com/open_windows.h"
#include "platform/error/error.h"
#include "sentence_bank/state.h"

namespace sentence_bank {

const com::ClassInfo kSenteClass{CLSID_tv_sente_quilp, LIBID_tv_sente_quilp_dll, 1, 0,
                                 L"tv_sente_quilp_dll.tv_sente_quilp", L"tv_sente_quilp",
                                 &com::Create<SenteClass>};

namespace {

// Runs a step of Class Initialize or Terminate: any failure is reported with
// the two-box error box and the handler goes on.
template <class Step>
void Trapped(Step&& step) noexcept {
  try {
    try {
      step();
    } catch (const tv::Error& e) {
      ui::ErrorBox2(e);
    } catch (const std::bad_alloc&) {
      ui::ErrorBox2(tv::Error(tv::err::kOutOfMemory));
    }
  } catch (...) {
    // Nothing more can be reported.
  }
}

}  // namespace

SenteClass::SenteClass() : Automation(kSenteClass) {
  Trapped([&] {
    ui::SetApplicationTitle(u"tv_sente_quilp_dll");
    auto link = std::make_shared<Link>();
    auto form = std::make_shared<FrmMain>();
    form->ReferInternal = [link](const std::u16string& text) {
      if (link->target) link->target->fMainForm_ReferInternal(text);
    };
    link->target = this;
    link_ = std::move(link);
    fMainForm = std::move(form);  // stays empty when any step failed
  });
}

SenteClass::~SenteClass() {
  Trapped([&] {
    if (link_) link_->target = nullptr;
    fMainForm.reset();
  });
}

STDMETHODIMP SenteClass::SenteEdit_quilp() {
  return Call([&] {
    if (!fMainForm) tv::Raise(tv::err::kObjectNotSet);
    // 1. Load the window: runs its start-up unless it is loaded already. A
    //    loaded window keeps itself alive from now on, also when the start-up
    //    failed in a way that escapes it.
    try {
      fMainForm->Load();
    } catch (...) {
      if (fMainForm->IsLoaded()) com::KeepWhileOpen(fMainForm->hwnd(), fMainForm);
      throw;
    }
    if (fMainForm->IsLoaded()) com::KeepWhileOpen(fMainForm->hwnd(), fMainForm);
    // 2.
    state().is_loading = 0;
    // 3. Modeless, no owner; hidden after a failed start-up.
    if (state().load_status >= 0) fMainForm->Show();
  });
}

void SenteClass::fMainForm_ReferInternal(const std::u16string& text) {
  // A copy of the text for each sink, by reference, freed when it returns.
  if (has_events()) events().RaiseStringByRef(1, text);
}

}  // namespace sentence_bank

const com::ClassInfo& com::ThisServer() { return sentence_bank::kSenteClass; }
