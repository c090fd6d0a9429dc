/*
 * Serves one COM class from a DLL and writes or removes its registry entries, taking the details
 * from the ClassInfo it is given. A host's request passes through GetClassObject to a
 * ClassFactory, whose CreateInstance hands over to the ClassInfo's create function. Server locks
 * feed the module count that CanUnloadNow reads. RegisterServer enters the type library first and
 * the class keys second, and calls UnregisterServer to roll back when the keys fail.
 */
#include "platform/com/server.h"

#include <oleauto.h>
#include <olectl.h>

#include <cwchar>
#include <string>

#include "platform/com/module.h"
#include "platform/com/ptr.h"
#include "platform/com/single_interface.h"

namespace com {
namespace {

class ClassFactory final : public SingleInterface<ClassFactory, IClassFactory> {
 public:
  explicit ClassFactory(const ClassInfo& cls) : cls_(cls) {}

  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The class cannot be built as part of an outer object, so a non-null outer is refused before
    // anything is created.
    if (outer) return CLASS_E_NOAGGREGATION;
    return cls_.create(iid, out);
  }
  // A lock moves the same count that CanUnloadNow tests, so each lock needs a matching unlock
  // before the DLL can unload.
  STDMETHODIMP LockServer(BOOL lock) override {
    if (lock)
      AddModuleRef();
    else
      ReleaseModuleRef();
    return S_OK;
  }

 private:
  // Held by reference, so the ClassInfo must outlive every factory made from it.
  const ClassInfo& cls_;
  ModuleRef module_;  // a factory the host holds keeps the DLL loaded
};

SYSKIND ThisSysKind() { return sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32; }

std::wstring VersionText(const ClassInfo& cls) { return std::to_wstring(cls.major) + L"." + std::to_wstring(cls.minor); }

// Writes parent\sub with a default value (and nothing else).
HRESULT SetKey(HKEY parent, const std::wstring& sub, const std::wstring& value) {
  RegKey key;
  TV_RETURN_IF_FAILED(key.Create(parent, sub));
  return key.SetString(nullptr, value);
}

// Stops at the first failure and leaves the keys written so far; RegisterServer does the cleanup.
HRESULT WriteClassKeys(const ClassInfo& cls, const std::wstring& path) {
  const std::wstring clsid_key = L"CLSID\\" + GuidString(cls.clsid);
  RegKey key;
  TV_RETURN_IF_FAILED(key.Create(HKEY_CLASSES_ROOT, clsid_key));
  TV_RETURN_IF_FAILED(key.SetString(nullptr, cls.name));

  RegKey server;
  TV_RETURN_IF_FAILED(server.Create(key.get(), L"InprocServer32"));
  TV_RETURN_IF_FAILED(server.SetString(nullptr, path));
  TV_RETURN_IF_FAILED(server.SetString(L"ThreadingModel", L"Apartment"));

  TV_RETURN_IF_FAILED(SetKey(key.get(), L"ProgID", cls.prog_id));
  TV_RETURN_IF_FAILED(SetKey(key.get(), L"VersionIndependentProgID", cls.prog_id));
  TV_RETURN_IF_FAILED(SetKey(key.get(), L"TypeLib", GuidString(cls.libid)));
  TV_RETURN_IF_FAILED(SetKey(key.get(), L"Version", VersionText(cls)));
  RegKey programmable;
  TV_RETURN_IF_FAILED(programmable.Create(key.get(), L"Programmable"));

  RegKey prog;
  TV_RETURN_IF_FAILED(prog.Create(HKEY_CLASSES_ROOT, cls.prog_id));
  TV_RETURN_IF_FAILED(prog.SetString(nullptr, cls.name));
  return SetKey(prog.get(), L"CLSID", GuidString(cls.clsid));
}

// A key that is already missing counts as removed, which lets unregistering succeed when repeated.
bool IsGone(LSTATUS status) { return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND; }

// Tries both removals even if the first fails, and returns the last failure seen.
HRESULT RemoveClassKeys(const ClassInfo& cls) {
  HRESULT result = S_OK;
  const std::wstring clsid = GuidString(cls.clsid);
  LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"CLSID\\" + clsid).c_str());
  if (!IsGone(status)) result = HRESULT_FROM_WIN32(status);

  // The ProgID goes only while it still names this class.
  RegKey prog;
  if (SUCCEEDED(prog.Open(HKEY_CLASSES_ROOT, std::wstring(cls.prog_id) + L"\\CLSID"))) {
    // GetString gives an empty string for a missing value, which matches no CLSID, so the ProgID
    // then stays.
    const bool ours = _wcsicmp(prog.GetString(nullptr).c_str(), clsid.c_str()) == 0;
    // Windows keeps a deleted key until its last handle closes, so this handle inside the tree is
    // closed before the delete.
    prog.reset();
    if (ours) {
      status = RegDeleteTreeW(HKEY_CLASSES_ROOT, cls.prog_id);
      if (!IsGone(status)) result = HRESULT_FROM_WIN32(status);
    }
  }
  return result;
}

// Whether the type library is registered for this platform (win32 or win64;
// a 32-bit and a 64-bit build of the DLL may both be registered, and each
// removes only its own entry).
bool TypeLibRegistered(const ClassInfo& cls) {
  wchar_t version[32];
  // Type library versions are hexadecimal in the registry: version 1.10 is looked up as 1.a.
  swprintf(version, 32, L"%x.%x", cls.major, cls.minor);
  RegKey key;
  return SUCCEEDED(key.Open(HKEY_CLASSES_ROOT, L"TypeLib\\" + GuidString(cls.libid) + L"\\" + version + L"\\0\\" +
                                                   (ThisSysKind() == SYS_WIN64 ? L"win64" : L"win32")));
}

}  // namespace

HRESULT GetClassObject(const ClassInfo& cls, REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid != cls.clsid) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) ClassFactory(cls);
  if (!factory) return E_OUTOFMEMORY;
  // The count starts at 0. With this reference, a successful query goes 1, 2, 1 and leaves the
  // caller's reference; a failed one drops to 0 at Release and deletes the factory.
  factory->AddRef();
  HRESULT hr = factory->QueryInterface(iid, out);
  factory->Release();
  return hr;
}

HRESULT CanUnloadNow() { return ModuleRefs() == 0 ? S_OK : S_FALSE; }

HRESULT RegisterServer(const ClassInfo& cls) {
  const std::wstring path = ThisModulePath();
  if (path.empty()) return HRESULT_FROM_WIN32(GetLastError());

  Ptr<ITypeLib> lib;
  // REGKIND_NONE only loads the library; registering it is the separate step below.
  HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, lib.put());
  if (FAILED(hr)) return SELFREG_E_TYPELIB;
  std::wstring lib_path = path;  // RegisterTypeLib takes a non-const string
  hr = RegisterTypeLib(lib.get(), &lib_path[0], nullptr);
  if (FAILED(hr)) return SELFREG_E_TYPELIB;

  hr = WriteClassKeys(cls, path);
  if (FAILED(hr)) {
    // The result of the rollback is dropped, so the caller sees the error that stopped the
    // registration.
    UnregisterServer(cls);  // leave nothing half-registered
    return hr;
  }
  return S_OK;
}

HRESULT UnregisterServer(const ClassInfo& cls) {
  HRESULT result = RemoveClassKeys(cls);
  // Checked first because UnRegisterTypeLib fails for a library that is not registered. An error
  // from the class keys takes precedence over one from here.
  if (TypeLibRegistered(cls)) {
    HRESULT hr = UnRegisterTypeLib(cls.libid, cls.major, cls.minor, LOCALE_NEUTRAL, ThisSysKind());
    if (FAILED(hr) && SUCCEEDED(result)) result = SELFREG_E_TYPELIB;
  }
  return result;
}

}  // namespace com
