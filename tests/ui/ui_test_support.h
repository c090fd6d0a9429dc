// Helpers for tests that drive windows in-process under Wine: pumping the
// thread's messages, pressing the mouse on a point of a control the way a
// user does, and a watcher thread that answers message boxes and records
// what they said.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ui_test {

inline void Pump() {
  MSG msg;
  for (int round = 0; round < 3; ++round) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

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

// A key the user presses while `hwnd` has the focus.
inline void PressKey(HWND hwnd, UINT vk) {
  PostMessageW(hwnd, WM_KEYDOWN, vk, 1);
  PostMessageW(hwnd, WM_KEYUP, vk, 0xC0000001);
  Pump();
}

inline RECT TreeItemRect(HWND tree, HTREEITEM item) {
  RECT r{};
  memcpy(&r, &item, sizeof item);  // the item goes in, its rectangle comes out
  SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
  return r;
}

inline RECT ListItemRect(HWND list, int index) {
  RECT r{};
  r.left = LVIR_LABEL;
  SendMessageW(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
  return r;
}

inline RECT TabRect(HWND tab, int position) {
  RECT r{};
  SendMessageW(tab, TCM_GETITEMRECT, position, reinterpret_cast<LPARAM>(&r));
  return r;
}

inline std::u16string Text(HWND hwnd) {
  wchar_t buffer[2048] = L"";
  GetWindowTextW(hwnd, buffer, 2048);
  return reinterpret_cast<const char16_t*>(buffer);
}

// Answers every message box ("#32770") of this process with OK and records
// its title and text, in order.
class BoxWatcher {
 public:
  struct Box {
    std::u16string title, text;
  };
  BoxWatcher() : thread_([this] { Run(); }) {}
  ~BoxWatcher() {
    stop_ = true;
    thread_.join();
  }
  std::vector<Box> boxes() {
    std::lock_guard<std::mutex> g(lock_);
    return boxes_;
  }

 private:
  static BOOL CALLBACK Answer(HWND h, LPARAM p) {
    auto* self = reinterpret_cast<BoxWatcher*>(p);
    wchar_t cls[64];
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid != GetCurrentProcessId() || !GetClassNameW(h, cls, 64) || wcscmp(cls, L"#32770") != 0 ||
        !IsWindowVisible(h)) {
      return TRUE;
    }
    for (HWND seen : self->answered_) {
      if (seen == h) return TRUE;
    }
    wchar_t title[512] = L"", text[2048] = L"";
    GetWindowTextW(h, title, 512);
    GetDlgItemTextW(h, 0xFFFF, text, 2048);
    {
      std::lock_guard<std::mutex> g(self->lock_);
      self->boxes_.push_back({reinterpret_cast<const char16_t*>(title), reinterpret_cast<const char16_t*>(text)});
    }
    self->answered_.push_back(h);
    PostMessageW(h, WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  void Run() {
    while (!stop_) {
      EnumWindows(&BoxWatcher::Answer, reinterpret_cast<LPARAM>(this));
      // Forget boxes that have gone, so that a handle used again is seen.
      std::vector<HWND> alive;
      for (HWND h : answered_) {
        if (IsWindow(h)) alive.push_back(h);
      }
      answered_ = alive;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::vector<Box> boxes_;
  std::vector<HWND> answered_;
  std::thread thread_;
};

}  // namespace ui_test
