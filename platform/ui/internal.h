// Shared pieces of the control layer that the windows never see: the module
// the window classes belong to, fonts, wide-string helpers, the routing of
// container messages to the controls, and the guard that keeps a failing
// event handler from unwinding through a window procedure.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/error/error.h"
#include "platform/ui/controls.h"

namespace ui::detail {

// The module (DLL or program) this layer is linked into; window classes are
// registered for it, so two deliverables in one host keep their own classes.
HINSTANCE Module();
// Makes sure the common controls are registered (once per process).
void InitControls();

inline const wchar_t* W(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
inline std::u16string U(const wchar_t* s) { return s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : u""; }
std::u16string WindowText(HWND hwnd);

// A font for the layer's controls, kept for the life of the process (one per
// name, size and style).
HFONT GetFont(const Font& font);

// The control object behind a window of the layer, nullptr for others.
Control* ControlOf(HWND hwnd);
void SetControlOf(HWND hwnd, Control* control);

// Hands WM_COMMAND, WM_NOTIFY, WM_DRAWITEM and WM_CTLCOLOR* that a container
// (form or frame) receives to the control they concern. true = handled.
bool RouteToControl(HWND container, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

// Attaches the layer's message hook to a control's own window.
void Subclass(HWND hwnd, Control* control);
void Unsubclass(HWND hwnd);
// The window procedure below the hook.
LRESULT CallDefault(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Runs an event handler. A failure that the handler did not trap itself is
// shown with the two-box error box instead of unwinding into the system.
template <typename F>
void Fire(F&& handler) {
  try {
    std::forward<F>(handler)();
  } catch (const tv::Error& e) {
    ErrorBox2(e);
  } catch (const std::exception& e) {
    ErrorBox2(tv::Error(51, tv::FromUtf8(e.what())));  // internal error
  }
}

// Draws a caption the way the layer's owner-drawn controls show text:
// greyed (embossed) when disabled.
void DrawCaption(HDC dc, const std::u16string& text, RECT rect, UINT format, bool enabled);

}  // namespace ui::detail

namespace ui::detail {

// Tool tips for the tabs of a SysTabControl32: one tool per tab rectangle
// (tab position 0..n-1), empty texts get none.
HWND CreateTabTips(HWND tab_control, HFONT font);
void SetTabTips(HWND tips, HWND tab_control, const std::vector<std::u16string>& texts);

}  // namespace ui::detail
