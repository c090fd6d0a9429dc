// Keeps a component's open windows alive on their own: the host may release
// the class while its window stays open, so the window object must outlive
// the class, and the DLL must stay loaded while the window exists.
//
// KeepWhileOpen(window, owner) holds `owner` (the window object) and a module
// reference until `window` is destroyed; the object is released shortly
// after, from this thread's message loop (never inside the destruction of its
// own window). Per thread: each apartment keeps its own windows.
#pragma once

#include <windows.h>

#include <memory>

namespace com {

// No-op for a window already kept, or for nullptr.
void KeepWhileOpen(HWND window, std::shared_ptr<void> owner);
// How many windows this thread keeps (closed ones count until released).
size_t KeptWindowCount();

}  // namespace com
