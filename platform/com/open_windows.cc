#include "platform/com/open_windows.h"

#include <commctrl.h>

#include <map>
#include <utility>

#include "platform/com/module.h"

namespace com {
namespace {

constexpr UINT_PTR kSubclassId = 0x7674;  // "tv"
constexpr UINT kReleaseMessage = WM_APP + 0x7674;

struct Entry {
  std::shared_ptr<void> owner;
  ModuleRef module;
};

// This thread's kept windows and the message-only window that releases them.
// Never destroyed at thread exit: a window object must not be torn down from
// a DLL's thread or process detach.
struct Registry {
  HWND releaser = nullptr;
  std::map<HWND, Entry> entries;    // windows that exist
  std::map<WPARAM, Entry> closing;  // destroyed, released at the next message
  WPARAM next_closing = 1;
};

Registry& ThisThread() {
  static thread_local Registry* registry = new Registry();
  return *registry;
}

LRESULT CALLBACK ReleaserProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kReleaseMessage) {
    Registry& r = ThisThread();
    auto it = r.closing.find(wp);
    if (it != r.closing.end()) {
      Entry gone = std::move(it->second);
      r.closing.erase(it);
      if (r.entries.empty() && r.closing.empty()) {
        r.releaser = nullptr;
        DestroyWindow(hwnd);
      }
      // `gone` releases the window object, then the module reference.
    }
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

const wchar_t* ReleaserClass() {
  static const wchar_t* name = [] {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ReleaserProc;
    wc.hInstance = ThisModule();
    wc.lpszClassName = L"tv_com_window_releaser";
    RegisterClassW(&wc);
    return L"tv_com_window_releaser";
  }();
  return name;
}

LRESULT CALLBACK WatchProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR) {
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, WatchProc, id);
    // The handle is free for a new window at once; the object goes later.
    Registry& r = ThisThread();
    auto it = r.entries.find(hwnd);
    if (it != r.entries.end()) {
      const WPARAM key = r.next_closing++;
      r.closing.emplace(key, std::move(it->second));
      r.entries.erase(it);
      PostMessageW(r.releaser, kReleaseMessage, key, 0);
    }
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

void KeepWhileOpen(HWND window, std::shared_ptr<void> owner) {
  if (!window || !IsWindow(window)) return;
  Registry& r = ThisThread();
  if (r.entries.count(window)) return;
  if (!r.releaser) {
    r.releaser = CreateWindowExW(0, ReleaserClass(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), nullptr);
    if (!r.releaser) return;
  }
  if (!SetWindowSubclass(window, WatchProc, kSubclassId, 0)) return;
  r.entries.emplace(window, Entry{std::move(owner), ModuleRef()});
}

size_t KeptWindowCount() { return ThisThread().entries.size() + ThisThread().closing.size(); }

}  // namespace com
