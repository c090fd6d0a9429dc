// The common-controls tab strip, with its tabs standing along its right edge
// (SysTabControl32 with TCS_VERTICAL | TCS_RIGHT, which needs TCS_MULTILINE).
// The strip draws the captions itself, one character under the other, so
// that Chinese captions read upright in the narrow tabs. Tabs by index from 1;
// Click is raised when the user chooses a tab, not when the program selects one.
#include "platform/ui/internal.h"

namespace ui {

using detail::W;

// tabs, captions and tips run in parallel: entry i of each belongs to the control's tab i. The Tab
// objects are held by unique_ptr, so a reference from AddTab stays valid as tabs are added, until
// Create clears the list.
struct TabStrip::Impl {
  std::vector<std::unique_ptr<Tab>> tabs;
  std::vector<std::u16string> captions, tips;
  HWND tips_window = nullptr;
  // Above 0 while the program itself changes the control; HandleNotify then raises no Click.
  int silent = 0;
  // Tells OnOwnMessage that HandleNotify has already dealt with the current mouse press.
  bool clicked = false;
};

bool TabStrip::Tab::Selected() const {
  return strip_->hwnd() && SendMessageW(strip_->hwnd(), TCM_GETCURSEL, 0, 0) == index_ - 1;
}

void TabStrip::Tab::SetSelected(bool selected) {
  HWND h = strip_->hwnd();
  // Deselecting does nothing: a tab loses its selection when another one is selected.
  if (!h || !selected) return;
  ++strip_->impl_->silent;
  SendMessageW(h, TCM_SETCURSEL, index_ - 1, 0);
  --strip_->impl_->silent;
}

TabStrip::TabStrip() : impl_(std::make_unique<Impl>()) {}
TabStrip::~TabStrip() = default;

void TabStrip::Create(Container& parent, const Rect& place, const Font& font) {
  // Tabs added before Create are dropped here, so AddTab has to follow it.
  impl_->tabs.clear();
  impl_->captions.clear();
  impl_->tips.clear();
  CreateChild(parent, WC_TABCONTROLW,
              WS_VISIBLE | WS_TABSTOP | TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE | TCS_OWNERDRAWFIXED |
                  TCS_FIXEDWIDTH,
              0, place, u"");
  HFONT f = detail::GetFont(font);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
  // Tabs as long as two characters and a margin, as thick as the strip that
  // the list leaves free.
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, f);
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  // With a text height of 16 pixels a tab is 16 * 2 + 16 = 48 pixels long.
  SendMessageW(hwnd_, TCM_SETITEMSIZE, 0, MAKELPARAM(tm.tmHeight * 2 + 16, TwipsToPixelsX(350) - 2));
  impl_->tips_window = detail::CreateTabTips(hwnd_, f);
}

// Without a window the tab is just recorded. Otherwise it is appended to the control, and the
// tooltips are set again from the whole list.
TabStrip::Tab& TabStrip::AddTab(const std::u16string& caption, const std::u16string& tip) {
  auto tab = std::make_unique<Tab>();
  tab->strip_ = this;
  tab->index_ = static_cast<int>(impl_->tabs.size()) + 1;
  impl_->tabs.push_back(std::move(tab));
  // Stored before the insertion below, so that a WM_DRAWITEM for the new tab already finds its
  // caption.
  impl_->captions.push_back(caption);
  impl_->tips.push_back(tip);
  if (hwnd_) {
    TCITEMW it{};
    it.mask = TCIF_TEXT;
    it.pszText = const_cast<wchar_t*>(W(caption));
    ++impl_->silent;
    SendMessageW(hwnd_, TCM_INSERTITEMW, impl_->tabs.size() - 1, reinterpret_cast<LPARAM>(&it));
    --impl_->silent;
    detail::SetTabTips(impl_->tips_window, hwnd_, impl_->tips);
  }
  return *impl_->tabs.back();
}

TabStrip::Tab& TabStrip::Tabs(int index) {
  if (index < 1 || index > TabCount()) tv::Raise(tv::err::kIndexOutOfBounds);
  return *impl_->tabs[index - 1];
}

int TabStrip::TabCount() const { return static_cast<int>(impl_->tabs.size()); }

TabStrip::Tab* TabStrip::SelectedItem() {
  if (!hwnd_) return nullptr;
  int cur = static_cast<int>(SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0));
  // The control reports -1 when no tab is selected, which gives null here.
  return cur >= 0 && cur < TabCount() ? impl_->tabs[cur].get() : nullptr;
}

bool TabStrip::HandleNotify(NMHDR* header, LRESULT* result) {
  // FALSE lets the change go ahead; TRUE would block it.
  if (header->code == TCN_SELCHANGING) {
    *result = FALSE;
    return true;
  }
  if (header->code == TCN_SELCHANGE) {
    if (!impl_->silent) {
      // Set before Click runs and even without a handler, so that the press is not counted twice.
      impl_->clicked = true;
      if (Click) detail::Fire([&] { Click(); });
    }
    *result = 0;
    return true;
  }
  return false;
}

bool TabStrip::OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_NOTIFY) return HandleNotify(reinterpret_cast<NMHDR*>(lp), result);
  if (msg == WM_DRAWITEM) {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    // itemID is unsigned, so an ID of -1 becomes a huge number and is turned away here too.
    if (d->itemID >= impl_->captions.size()) return false;
    const std::u16string& caption = impl_->captions[d->itemID];
    RECT r = d->rcItem;
    FillRect(d->hDC, &r, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(d->hDC, reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm;
    GetTextMetricsW(d->hDC, &tm);
    int line = tm.tmHeight;
    int total = line * static_cast<int>(caption.size());
    // Centres the column of characters: two lines of 16 pixels in a tab 48 high start 8 below its
    // top. A caption too long for the tab sticks out equally at both ends.
    int y = r.top + (r.bottom - r.top - total) / 2;
    bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    // Each UTF-16 unit gets a line of its own, so captions must consist of characters that take a
    // single unit.
    for (char16_t c : caption) {
      RECT cell{r.left, y, r.right, y + line};
      detail::DrawCaption(d->hDC, std::u16string(1, c), cell, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX,
                          enabled);
      y += line;
    }
    SelectObject(d->hDC, old);
    *result = TRUE;
    return true;
  }
  return false;
}

// Choosing another tab reaches Click through TCN_SELCHANGE in HandleNotify. The control sends no
// such notice for the tab already selected, so the tab hit and the selection are noted before the
// default handling and compared afterwards.
bool TabStrip::OnOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_LBUTTONDOWN) {
    TCHITTESTINFO ht{};
    ht.pt = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    int hit = static_cast<int>(SendMessageW(hwnd_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)));
    int before = static_cast<int>(SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0));
    // Cleared before each press, or a flag left from an earlier change would suppress this Click.
    impl_->clicked = false;
    *result = detail::CallDefault(hwnd_, msg, wp, lp);
    // A press on the tab that is already selected is a choice too.
    if (hwnd_ && hit >= 0 && hit == before && !impl_->clicked && Click) detail::Fire([&] { Click(); });
    return true;
  }
  // The tooltip window is destroyed with the strip, and clearing the handle prevents a second
  // DestroyWindow.
  if (msg == WM_DESTROY && impl_->tips_window) {
    DestroyWindow(impl_->tips_window);
    impl_->tips_window = nullptr;
  }
  return Control::OnOwnMessage(msg, wp, lp, result);
}

}  // namespace ui
