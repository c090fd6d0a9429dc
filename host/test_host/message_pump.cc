// Message pumping for the test host: a host's message loop, with a way out.
#include "host/test_host/test_host.h"

namespace test_host {

bool PumpUntil(const std::function<bool()>& done, DWORD timeout_ms) {
  const ULONGLONG end = GetTickCount64() + timeout_ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      // Tested after each message, so pumping stops as soon as one of them fulfils the condition.
      if (done && done()) return true;
    }
    if (done && done()) return true;
    const ULONGLONG now = GetTickCount64();
    // Without a condition, running out the time counts as success.
    if (now >= end) return done ? done() : true;
    // Waits at most 20 ms, so a condition changed by another thread is noticed without a message
    // arriving.
    const DWORD wait = static_cast<DWORD>(end - now < 20 ? end - now : 20);
    MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

void PumpFor(DWORD ms) { PumpUntil(nullptr, ms); }

void DispatchQueued(DWORD pause_ms) {
  MSG msg;
  // Later rounds pick up messages that were posted during the pause.
  for (int round = 0; round < 3; ++round) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (pause_ms) Sleep(pause_ms);
  }
}

}  // namespace test_host
