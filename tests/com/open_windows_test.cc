// Windows that outlive the class that opened them: the window object and a
// module reference are held while the window exists and released from the
// message loop after it is destroyed.
#include <gtest/gtest.h>

#include "host/test_host/test_host.h"
#include "platform/com/module.h"
#include "platform/com/open_windows.h"

namespace {

struct Probe {
  explicit Probe(int* released) : released(released) {}
  ~Probe() { ++*released; }
  int* released;
};

HWND NewWindow() {
  return CreateWindowExW(0, L"STATIC", L"kept", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                         nullptr);
}

TEST(KeepWhileOpen, HoldsTheObjectAndTheModuleUntilTheWindowIsGone) {
  const long base = com::ModuleRefs();
  int released = 0;
  HWND a = NewWindow(), b = NewWindow();
  ASSERT_TRUE(a && b);
  auto pa = std::make_shared<Probe>(&released);
  com::KeepWhileOpen(a, pa);
  com::KeepWhileOpen(a, pa);  // once only
  com::KeepWhileOpen(b, std::make_shared<Probe>(&released));
  com::KeepWhileOpen(nullptr, std::make_shared<Probe>(&released));  // nothing to keep: dropped at once
  EXPECT_EQ(released, 1);
  pa.reset();
  EXPECT_EQ(com::KeptWindowCount(), 2u);
  EXPECT_EQ(com::ModuleRefs(), base + 2);

  DestroyWindow(a);
  EXPECT_EQ(released, 1);  // not inside the window's own destruction
  test_host::PumpUntil([&] { return released == 2; }, 2000);
  EXPECT_EQ(released, 2);
  EXPECT_EQ(com::ModuleRefs(), base + 1);

  // A new window may get the handle of a destroyed one before the release.
  DestroyWindow(b);
  HWND c = NewWindow();
  com::KeepWhileOpen(c, std::make_shared<Probe>(&released));
  test_host::PumpUntil([&] { return released == 3; }, 2000);
  EXPECT_EQ(released, 3);
  EXPECT_EQ(com::KeptWindowCount(), 1u);
  DestroyWindow(c);
  test_host::PumpUntil([&] { return released == 4; }, 2000);
  EXPECT_EQ(com::KeptWindowCount(), 0u);
  EXPECT_EQ(com::ModuleRefs(), base);
}

}  // namespace
