// Answers message boxes for the test host from a thread of its own.
#include <set>

#include "host/test_host/test_host.h"
#include "platform/error/error.h"

namespace test_host {

BoxWatcher::BoxWatcher(DWORD process_id) : process_(process_id), thread_([this] { Run(); }) {}

BoxWatcher::~BoxWatcher() {
  stop_ = true;
  thread_.join();
}

std::vector<BoxWatcher::Box> BoxWatcher::boxes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return boxes_;
}

std::vector<BoxWatcher::Box> BoxWatcher::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Box> out;
  out.swap(boxes_);
  return out;
}

size_t BoxWatcher::count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return boxes_.size();
}

void BoxWatcher::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  boxes_.clear();
}

void PrintTo(const BoxWatcher::Box& box, std::ostream* os) {
  *os << "{title \"" << tv::ToUtf8(box.title) << "\", text \"" << tv::ToUtf8(box.text) << "\"}";
}

void BoxWatcher::Run() {
  std::set<HWND> answered;
  while (!stop_) {
    std::set<HWND> open;
    for (HWND w : TopLevelWindows(process_)) {
      if (ClassName(w) != u"#32770" || !IsWindowVisible(w)) continue;
      open.insert(w);
      if (answered.count(w)) continue;
      Box box;
      wchar_t title[1024] = {};
      InternalGetWindowText(w, title, 1024);  // no message: the box's thread may be busy
      box.title = com::FromWide(title);
      wchar_t text[4096] = {};
      GetDlgItemTextW(w, 0xFFFF, text, 4096);
      box.text = com::FromWide(text);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        boxes_.push_back(box);
      }
      answered.insert(w);
      // Posted, so that this thread never waits for the box's thread.
      if (HWND ok = GetDlgItem(w, IDOK))
        PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
      else
        PostMessageW(w, WM_COMMAND, IDOK, 0);
    }
    // Forget boxes that are gone (a new box may reuse a handle).
    for (auto it = answered.begin(); it != answered.end();) it = open.count(*it) ? std::next(it) : answered.erase(it);
    Sleep(15);
  }
}

}  // namespace test_host
