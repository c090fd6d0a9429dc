/*
 * Counts what keeps the module loaded and finds the module's own handle and path.
 */
#include "platform/com/module.h"

namespace com {
namespace {
LONG g_refs = 0;
}  // namespace

void AddModuleRef() { InterlockedIncrement(&g_refs); }
void ReleaseModuleRef() { InterlockedDecrement(&g_refs); }
long ModuleRefs() { return InterlockedCompareExchange(&g_refs, 0, 0); }

HMODULE ThisModule() {
  HMODULE module = nullptr;
  // Leaves the load count alone, so asking for the handle does not pin the DLL.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

std::wstring ThisModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(ThisModule(), &path[0], static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    // A full buffer means a cut-off path, so the size doubles, 260 to 520, and the call repeats.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace com
