// The Forms-library tab strip over SysTabControl32. The strip keeps its own
// model of the tabs (index from 0, caption, tool tip, Visible, Enabled); the
// control shows only the visible tabs, so a hidden tab takes no room. The
// tabs are drawn by the strip, a disabled one greyed, and a disabled tab
// cannot be chosen. Click is raised when the user chooses a tab (also the
// one already selected), never when Value is set by the program.
#include "platform/ui/internal.h"

namespace ui {

using detail::W;

struct FormsTabStrip::Impl {
  struct Model {
    std::u16string name, caption, tip;
    bool visible = true, enabled = true;
  };
  std::vector<Model> model;
  std::vector<std::unique_ptr<Tab>> tabs;
  int value = -1;  // index of the selected tab, -1 for none
  HWND tips = nullptr;
  int silent = 0;
  int pending = -1;      // the tab under the mouse press being handled
  bool clicked = false;  // the press changed the selection (and raised Click)

  int PositionOf(int index) const {  // -1 when hidden
    if (index < 0 || index >= static_cast<int>(model.size()) || !model[index].visible) return -1;
    int pos = 0;
    for (int i = 0; i < index; ++i) pos += model[i].visible ? 1 : 0;
    return pos;
  }
  int IndexAt(int position) const {
    if (position < 0) return -1;
    for (int i = 0; i < static_cast<int>(model.size()); ++i) {
      if (model[i].visible && position-- == 0) return i;
    }
    return -1;
  }
};

namespace detail {

HWND CreateTabTips(HWND tab_control, HFONT font) {
  HWND tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, tab_control, nullptr,
                              Module(), nullptr);
  if (tips) SendMessageW(tips, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return tips;
}

void SetTabTips(HWND tips, HWND tab_control, const std::vector<std::u16string>& texts) {
  if (!tips) return;
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  while (SendMessageW(tips, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&ti))) {
    SendMessageW(tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    ti = {};
    ti.cbSize = sizeof ti;
  }
  for (size_t pos = 0; pos < texts.size(); ++pos) {
    if (texts[pos].empty()) continue;
    RECT r;
    if (!SendMessageW(tab_control, TCM_GETITEMRECT, pos, reinterpret_cast<LPARAM>(&r))) continue;
    ti = {};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_SUBCLASS;
    ti.hwnd = tab_control;
    ti.uId = pos + 1;
    ti.rect = r;
    ti.lpszText = const_cast<wchar_t*>(W(texts[pos]));
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

}  // namespace detail

// --- Tab -------------------------------------------------------------------

int FormsTabStrip::Tab::Index() const { return index_; }
bool FormsTabStrip::Tab::Visible() const { return strip_->impl_->model[index_].visible; }
bool FormsTabStrip::Tab::Enabled() const { return strip_->impl_->model[index_].enabled; }
std::u16string FormsTabStrip::Tab::Caption() const { return strip_->impl_->model[index_].caption; }
std::u16string FormsTabStrip::Tab::ControlTipText() const { return strip_->impl_->model[index_].tip; }

void FormsTabStrip::Tab::SetVisible(bool visible) {
  auto& m = strip_->impl_->model[index_];
  if (m.visible == visible) return;
  m.visible = visible;
  strip_->Rebuild();
}

void FormsTabStrip::Tab::SetEnabled(bool enabled) {
  auto& m = strip_->impl_->model[index_];
  if (m.enabled == enabled) return;
  m.enabled = enabled;
  if (strip_->hwnd()) InvalidateRect(strip_->hwnd(), nullptr, TRUE);
}

void FormsTabStrip::Tab::SetCaption(const std::u16string& caption) {
  strip_->impl_->model[index_].caption = caption;
  strip_->Rebuild();
}

void FormsTabStrip::Tab::SetControlTipText(const std::u16string& tip) {
  strip_->impl_->model[index_].tip = tip;
  strip_->UpdateTips();
}

// --- FormsTabStrip ---------------------------------------------------------

FormsTabStrip::FormsTabStrip() : impl_(std::make_unique<Impl>()) {}
FormsTabStrip::~FormsTabStrip() = default;

void FormsTabStrip::Create(Container& parent, const Rect& place, const Font& font) {
  impl_->model.clear();
  impl_->tabs.clear();
  impl_->value = -1;
  CreateChild(parent, WC_TABCONTROLW, WS_VISIBLE | WS_TABSTOP | TCS_OWNERDRAWFIXED | TCS_SINGLELINE, 0, place,
              u"");
  HFONT f = detail::GetFont(font);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
  SendMessageW(hwnd_, TCM_SETPADDING, 0, MAKELPARAM(8, 1));
  // A tab row as high as the captions' font needs (its own height for
  // owner-drawn tabs would clip the Chinese glyphs).
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, f);
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  SendMessageW(hwnd_, TCM_SETITEMSIZE, 0, MAKELPARAM(0, tm.tmHeight + 4));
  impl_->tips = detail::CreateTabTips(hwnd_, f);
}

FormsTabStrip::Tab& FormsTabStrip::Tabs(int index) {
  if (index < 0 || index >= TabCount()) tv::Raise(tv::err::kIndexOutOfBounds);
  return *impl_->tabs[index];
}

int FormsTabStrip::TabCount() const { return static_cast<int>(impl_->model.size()); }

FormsTabStrip::Tab& FormsTabStrip::AddTab(const std::u16string& name, const std::u16string& caption, int index) {
  if (index < 0 || index > TabCount()) tv::Raise(tv::err::kIndexOutOfBounds);
  Impl::Model m;
  m.name = name;
  m.caption = caption;
  impl_->model.insert(impl_->model.begin() + index, m);
  auto tab = std::make_unique<Tab>();
  tab->strip_ = this;
  impl_->tabs.insert(impl_->tabs.begin() + index, std::move(tab));
  for (int i = 0; i < TabCount(); ++i) impl_->tabs[i]->index_ = i;
  // The selected tab stays selected when a tab is added before it; the first
  // tab of a strip becomes the selected one.
  if (impl_->value >= index) ++impl_->value;
  if (impl_->value < 0) impl_->value = 0;
  Rebuild();
  return *impl_->tabs[index];
}

int FormsTabStrip::Value() const { return impl_->value; }

void FormsTabStrip::SetValue(int index) {
  if (index < -1 || index >= TabCount()) tv::Raise(tv::err::kInvalidPropertyValue);
  impl_->value = index;
  if (!hwnd_) return;
  ++impl_->silent;
  SendMessageW(hwnd_, TCM_SETCURSEL, impl_->PositionOf(index), 0);
  --impl_->silent;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

FormsTabStrip::Tab* FormsTabStrip::SelectedItem() {
  return impl_->value >= 0 && impl_->value < TabCount() ? impl_->tabs[impl_->value].get() : nullptr;
}

void FormsTabStrip::Rebuild() {
  if (!hwnd_) return;
  ++impl_->silent;
  SendMessageW(hwnd_, TCM_DELETEALLITEMS, 0, 0);
  int pos = 0;
  for (int i = 0; i < TabCount(); ++i) {
    const auto& m = impl_->model[i];
    if (!m.visible) continue;
    TCITEMW it{};
    it.mask = TCIF_TEXT | TCIF_PARAM;
    it.pszText = const_cast<wchar_t*>(W(m.caption));
    it.lParam = i;
    SendMessageW(hwnd_, TCM_INSERTITEMW, pos++, reinterpret_cast<LPARAM>(&it));
  }
  SendMessageW(hwnd_, TCM_SETCURSEL, impl_->PositionOf(impl_->value), 0);
  --impl_->silent;
  UpdateTips();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void FormsTabStrip::UpdateTips() {
  if (!hwnd_) return;
  std::vector<std::u16string> texts;
  for (const auto& m : impl_->model) {
    if (m.visible) texts.push_back(m.tip);
  }
  detail::SetTabTips(impl_->tips, hwnd_, texts);
}

void FormsTabStrip::Choose(int index) {
  impl_->value = index;
  ++impl_->silent;
  SendMessageW(hwnd_, TCM_SETCURSEL, impl_->PositionOf(index), 0);
  --impl_->silent;
  if (Click) detail::Fire([&] { Click(index); });
}

bool FormsTabStrip::HandleNotify(NMHDR* header, LRESULT* result) {
  if (header->code == TCN_SELCHANGING) {
    // A press on a disabled tab is refused before the selection moves.
    int target = impl_->pending;
    *result = !impl_->silent && target >= 0 && !impl_->model[target].enabled;
    return true;
  }
  if (header->code == TCN_SELCHANGE) {
    if (impl_->silent) return true;
    int index = impl_->IndexAt(static_cast<int>(SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0)));
    if (index < 0 || !impl_->model[index].enabled) {
      ++impl_->silent;
      SendMessageW(hwnd_, TCM_SETCURSEL, impl_->PositionOf(impl_->value), 0);
      --impl_->silent;
    } else {
      impl_->value = index;
      impl_->clicked = true;
      if (Click) detail::Fire([&] { Click(index); });
    }
    *result = 0;
    return true;
  }
  return false;
}

bool FormsTabStrip::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_NOTIFY) return HandleNotify(reinterpret_cast<NMHDR*>(lp), result);
  if (msg == WM_DRAWITEM) {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    int index = impl_->IndexAt(static_cast<int>(d->itemID));
    if (index < 0) return false;
    const auto& m = impl_->model[index];
    RECT r = d->rcItem;
    FillRect(d->hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(d->hDC, reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
    bool enabled = m.enabled && IsWindowEnabled(hwnd_);
    if (d->itemState & ODS_SELECTED) OffsetRect(&r, 0, -1);
    detail::DrawCaption(d->hDC, m.caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, enabled);
    SelectObject(d->hDC, old);
    *result = TRUE;
    return true;
  }
  return false;
}

bool FormsTabStrip::OnOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
    TCHITTESTINFO ht{};
    ht.pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    int index = impl_->IndexAt(static_cast<int>(SendMessageW(hwnd_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht))));
    if (index >= 0 && !impl_->model[index].enabled) {
      *result = 0;  // a disabled tab cannot be chosen
      return true;
    }
    impl_->pending = index;
    impl_->clicked = false;
    *result = detail::CallDefault(hwnd_, msg, wp, lp);
    if (hwnd_) impl_->pending = -1;
    // A press on the tab that is already selected is a choice too.
    if (hwnd_ && msg == WM_LBUTTONDOWN && index >= 0 && !impl_->clicked && index == impl_->value && Click) {
      detail::Fire([&] { Click(index); });
    }
    return true;
  }
  if (msg == WM_KEYDOWN && (wp == VK_LEFT || wp == VK_RIGHT || wp == VK_UP || wp == VK_DOWN)) {
    // Arrow keys move to the next visible, enabled tab, skipping disabled ones.
    int step = (wp == VK_LEFT || wp == VK_UP) ? -1 : 1;
    for (int i = impl_->value + step; i >= 0 && i < TabCount(); i += step) {
      if (impl_->model[i].visible && impl_->model[i].enabled) {
        Choose(i);
        break;
      }
    }
    *result = 0;
    return true;
  }
  if (msg == WM_DESTROY && impl_->tips) {
    DestroyWindow(impl_->tips);
    impl_->tips = nullptr;
  }
  return Control::OnOwnMessage(msg, wp, lp, result);
}

}  // namespace ui
