// Helpers for tests that drive windows in-process under Wine, on top of the
// test host (host/test_host/test_host.h: message boxes, keys, the rectangles
// of tree nodes, list items and tabs, window texts): pumping the thread's
// messages without waiting, and pressing the mouse on a point of a control
// the way a user does.
#pragma once

#include <windows.h>

#include "host/test_host/test_host.h"

namespace ui_test {

using test_host::BoxWatcher;
using test_host::PressKey;
using test_host::Text;

// Dispatches what is queued for this thread, without waiting.
inline void Pump() { test_host::DispatchQueued(); }

// A press and release of the left button at (x, y) in the client area of
// `hwnd`, queued as the system queues a user's click, then delivered.
inline void ClickAt(HWND hwnd, int x, int y) {
  PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  Pump();
}

inline void ClickCentre(HWND hwnd, const RECT& r) { ClickAt(hwnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// Makes `hwnd` the active window again: test programs running at the same
// time show windows of their own, which take the activation away.
inline void Activate(HWND hwnd) {
  if (GetActiveWindow() == hwnd && GetForegroundWindow() == hwnd) return;
  SetForegroundWindow(hwnd);
  SetActiveWindow(hwnd);
  Pump();
}

// The rectangles as the tests click them: an empty one when there is no
// such node, item or tab.
inline RECT TreeItemRect(HWND tree, HTREEITEM item) { return test_host::TreeItemRect(tree, item).value_or(RECT{}); }
inline RECT ListItemRect(HWND list, int index) { return test_host::ListItemRect(list, index).value_or(RECT{}); }
inline RECT TabRect(HWND tab, int position) { return test_host::TabRect(tab, position).value_or(RECT{}); }

}  // namespace ui_test
