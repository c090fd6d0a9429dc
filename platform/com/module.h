// What keeps an in-process server loaded: its live objects (component objects
// and class factories), the hosts' IClassFactory::LockServer locks, and its
// open windows. DllCanUnloadNow answers S_OK only when all of these are zero,
// so that a window the host can no longer reach through an object (the host
// released the class while the window stays open) keeps its code in memory.
#pragma once

#include <windows.h>

#include <string>

namespace com {

void AddModuleRef();
void ReleaseModuleRef();
long ModuleRefs();

// Holds one module reference for its lifetime.
class ModuleRef {
 public:
  ModuleRef() { AddModuleRef(); }
  ModuleRef(const ModuleRef&) { AddModuleRef(); }
  ModuleRef& operator=(const ModuleRef&) = default;
  ~ModuleRef() { ReleaseModuleRef(); }
};

// The DLL (or program) that this code is linked into, and its full path.
HMODULE ThisModule();
std::wstring ThisModulePath();

}  // namespace com
