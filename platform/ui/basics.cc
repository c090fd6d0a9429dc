// Units, fonts, names and message boxes of the control layer.
#include <map>
#include <mutex>
#include <tuple>

#include "platform/ui/internal.h"

namespace ui {
namespace {

// Each axis is measured once, on first use, and kept for the life of the process, so a later DPI
// change is not picked up. Index 0 is horizontal and 1 is vertical.
int ScreenDpi(int axis) {
  static const int dpi[2] = {[] {
                               HDC dc = GetDC(nullptr);
                               int v = GetDeviceCaps(dc, LOGPIXELSX);
                               ReleaseDC(nullptr, dc);
                               // A reading of zero or less falls back to 96, which also keeps a
                               // zero divisor out of the pixel-to-twip conversions.
                               return v > 0 ? v : 96;
                             }(),
                             [] {
                               HDC dc = GetDC(nullptr);
                               int v = GetDeviceCaps(dc, LOGPIXELSY);
                               ReleaseDC(nullptr, dc);
                               return v > 0 ? v : 96;
                             }()};
  return dpi[axis];
}

// Hands out a changeable reference to one shared string: SetApplicationTitle assigns through it
// and MsgBox reads it.
std::u16string& ApplicationTitle() {
  static std::u16string title = u"tv_sente_quilp_dll";
  return title;
}

}  // namespace

// MulDiv rounds to the nearest unit, so a trip there and back need not return the same number. At
// 96 DPI a pixel is 15 twips: 100 twips give 7 pixels, and those give 105 twips.
int TwipsToPixelsX(int twips) { return MulDiv(twips, ScreenDpi(0), 1440); }
int TwipsToPixelsY(int twips) { return MulDiv(twips, ScreenDpi(1), 1440); }
int PixelsToTwipsX(int pixels) { return MulDiv(pixels, 1440, ScreenDpi(0)); }
int PixelsToTwipsY(int pixels) { return MulDiv(pixels, 1440, ScreenDpi(1)); }

void SetApplicationTitle(std::u16string title) { ApplicationTitle() = std::move(title); }

void MsgBox(const std::u16string& text, const std::optional<std::u16string>& title) {
  const std::u16string& caption = title ? *title : ApplicationTitle();
  // No owner: MB_TASKMODAL disables the thread's other top-level windows
  // while the box is up, as a modal box of the component should.
  MessageBoxW(nullptr, detail::W(text), detail::W(caption), MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
}

void ErrorBox(const tv::Error& e) { MsgBox(u"出现错误：" + e.description(), u"错误"); }

// The number appears only after the first box is dismissed, because MessageBoxW does not return
// before then.
void ErrorBox2(const tv::Error& e) {
  ErrorBox(e);
  MsgBox(tv::FromUtf8(std::to_string(e.number())), u"错误");
}

std::u16string NameOf(HWND hwnd) {
  ATOM atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(hwnd, L"Name")));
  if (!atom) return u"";
  // Atom names hold at most 255 characters, so the buffer fits any of them with its terminator. A
  // failed lookup returns length 0 and so yields an empty name.
  wchar_t buffer[256];
  UINT n = GlobalGetAtomNameW(atom, buffer, 256);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer), n);
}

HWND FindByName(HWND top, const std::u16string& name) {
  if (!top) return nullptr;
  if (NameOf(top) == name) return top;
  // Siblings are visited in Z order from the top, so when two share a name the front one wins, and
  // BringToFront can change which is found. Unnamed windows report an empty name, so searching for
  // one stops at the first of them.
  for (HWND child = GetWindow(top, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (HWND found = FindByName(child, name)) return found;
  }
  return nullptr;
}

namespace detail {

HINSTANCE Module() {
  static HINSTANCE module = [] {
    HMODULE m = nullptr;
    // Looking up the module by the address of this very function finds the DLL that holds this
    // code, not the host program. The reference count is left alone, so nothing has to be freed.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&Module), &m);
    return m;
  }();
  return module;
}

void InitControls() {
  static bool done = [] {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES |
                                              ICC_BAR_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    return InitCommonControlsEx(&icc) != FALSE;
  }();
  (void)done;
}

std::u16string WindowText(HWND hwnd) {
  int n = GetWindowTextLengthW(hwnd);
  // One extra character leaves room for the terminator. The reported length may exceed the real
  // one, so the string is cut to what was actually copied.
  std::u16string text(n + 1, u'\0');
  n = GetWindowTextW(hwnd, reinterpret_cast<wchar_t*>(text.data()), n + 1);
  text.resize(n > 0 ? n : 0);
  return text;
}

HFONT GetFont(const Font& font) {
  static std::mutex lock;
  static std::map<std::tuple<std::u16string, int, bool, bool, int>, HFONT> fonts;
  int tenths = static_cast<int>(font.points * 10 + 0.5);
  auto key = std::make_tuple(font.name, tenths, font.bold, font.underline, font.charset);
  std::lock_guard<std::mutex> guard(lock);
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  // Character height from the point size at the screen's DPI (a negative
  // height asks for the em height, as point sizes mean).
  int height = -MulDiv(tenths, ScreenDpi(1), 720);
  HFONT f = CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, font.underline, FALSE,
                        static_cast<BYTE>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, W(font.name));
  fonts.emplace(key, f);
  return f;
}

void DrawCaption(HDC dc, const std::u16string& text, RECT rect, UINT format, bool enabled) {
  int mode = SetBkMode(dc, TRANSPARENT);
  COLORREF old = GetTextColor(dc);
  if (enabled) {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, W(text), -1, &rect, format);
  } else {
    // Embossed: a white copy one pixel down and right, the grey text on top.
    RECT shadow = rect;
    OffsetRect(&shadow, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextW(dc, W(text), -1, &shadow, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, W(text), -1, &rect, format);
  }
  SetTextColor(dc, old);
  SetBkMode(dc, mode);
}

}  // namespace detail
}  // namespace ui
