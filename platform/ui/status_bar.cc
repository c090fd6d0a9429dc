// The status bar: a text panel that takes the free width, then the current
// date and the current time, which a one-second timer keeps up to date.
#include <algorithm>

#include "platform/ui/internal.h"

namespace ui {

using detail::W;

namespace {
// Timer numbers belong to the window; OnOwnMessage compares against this one so that other timers
// pass on to Control.
constexpr UINT_PTR kClockTimer = 1;

// Gives the date or the time in the user's regional format, without seconds. If Windows cannot
// format it, the buffer stays empty and so does the result.
std::u16string Now(bool date) {
  wchar_t buffer[80] = L"";
  if (date)
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, buffer, 80);
  else
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, buffer, 80);
  return detail::U(buffer);
}
}  // namespace

void StatusBar::Create(Container& parent, const std::u16string& text, const Font& font) {
  RECT client;
  GetClientRect(parent.container_hwnd(), &client);
  Rect place{0, PixelsToTwipsY(client.bottom) - 270, PixelsToTwipsX(client.right), 270};
  CreateChild(parent, STATUSCLASSNAMEW, WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0, place,
              u"");
  int height = TwipsToPixelsY(270);
  // Placed again in whole pixels from the client area, so that rounding in the twips conversion
  // leaves no gap at the bottom. At 96 DPI, 270 twips are 18 pixels.
  MoveWindow(hwnd_, 0, client.bottom - height, client.right, height, FALSE);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(detail::GetFont(font)), FALSE);
  SendMessageW(hwnd_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(W(text)));
  // Fills the clock panels at once; the first timer tick comes a second later.
  Update();
  SetTimer(hwnd_, kClockTimer, 1000, nullptr);
}

void StatusBar::Update() {
  if (!hwnd_) return;
  std::u16string date = Now(true), time = Now(false);
  // Each clock panel as wide as its text needs, at least an inch.
  HDC dc = GetDC(hwnd_);
  // The text must be measured in the bar's own font, as a fresh DC has the system font selected.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
  auto width = [&](const std::u16string& s) {
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, W(s), static_cast<int>(s.size()), &size);
    return std::max<int>(size.cx + 12, TwipsToPixelsX(1440));
  };
  int date_width = width(date), time_width = width(time);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  RECT r;
  GetClientRect(hwnd_, &r);
  // These are right edges, not widths: a bar of 800 pixels with two clock panels of 96 gives 608
  // and 704, and -1 runs to the end.
  int parts[3] = {r.right - date_width - time_width, r.right - time_width, -1};
  SendMessageW(hwnd_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
  // Setting just changed text spares the panel a repaint every second.
  if (PanelText(2) != date) SendMessageW(hwnd_, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(W(date)));
  if (PanelText(3) != time) SendMessageW(hwnd_, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(W(time)));
}

std::u16string StatusBar::PanelText(int panel) const {
  if (panel < 1 || panel > 3) tv::Raise(tv::err::kIndexOutOfBounds);
  if (!hwnd_) return u"";
  int n = LOWORD(SendMessageW(hwnd_, SB_GETTEXTLENGTHW, panel - 1, 0));
  // The reported length leaves out the terminator that SB_GETTEXTW writes, hence one more
  // character, cut off again below.
  std::u16string text(n + 1, u'\0');
  SendMessageW(hwnd_, SB_GETTEXTW, panel - 1, reinterpret_cast<LPARAM>(text.data()));
  text.resize(n);
  return text;
}

bool StatusBar::OnOwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  if (msg == WM_TIMER && wp == kClockTimer) {
    Update();
    *result = 0;
    return true;
  }
  if (msg == WM_DESTROY) KillTimer(hwnd_, kClockTimer);
  return Control::OnOwnMessage(msg, wp, lp, result);
}

}  // namespace ui
