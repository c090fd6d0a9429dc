// The in-process server: the four exports of a component DLL (exports.cc)
// serve the one class that the DLL describes with a ClassInfo and returns
// from com::ThisServer(). Everything else (the class factory, the object and
// lock counting, self-registration) is here, written once for every component.
//
// Registration (DllRegisterServer; HKCR, the standard machine-wide place):
//   HKCR\CLSID\{clsid}                  (default) = name
//            \InprocServer32            (default) = full path of the DLL
//                                       ThreadingModel = Apartment
//            \ProgID                    (default) = prog_id
//            \VersionIndependentProgID  (default) = prog_id
//            \TypeLib                   (default) = {libid}
//            \Version                   (default) = "major.minor"
//            \Programmable
//   HKCR\<prog_id>                      (default) = name
//            \CLSID                     (default) = {clsid}
//   and the type library (resource TYPELIB 1 of the DLL) through
//   RegisterTypeLib, which also enters its interfaces for marshalling.
// DllUnregisterServer removes all of it (the ProgID only while it still names
// this class) and succeeds when nothing was registered.
#pragma once

#include <windows.h>

#include <new>

namespace com {

struct ClassInfo {
  const CLSID& clsid;
  const GUID& libid;  // the type library in resource TYPELIB 1
  WORD major, minor;  // its version
  const wchar_t* prog_id;
  const wchar_t* name;  // shown for the class and the ProgID in the registry
  // Makes a new object and queries it for iid.
  HRESULT (*create)(REFIID iid, void** out);
};

// Defined once by each component DLL: the class it serves.
const ClassInfo& ThisServer();

HRESULT GetClassObject(const ClassInfo& cls, REFCLSID clsid, REFIID iid, void** out);
HRESULT CanUnloadNow();
HRESULT RegisterServer(const ClassInfo& cls);
HRESULT UnregisterServer(const ClassInfo& cls);

// A ClassInfo::create for a class T with a default constructor and
// `HRESULT Init()` (run once after construction; a failure drops the object).
template <class T>
HRESULT Create(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  T* object = new (std::nothrow) T();
  if (!object) return E_OUTOFMEMORY;
  object->AddRef();
  HRESULT hr = object->Init();
  if (SUCCEEDED(hr)) hr = object->QueryInterface(iid, out);
  object->Release();
  return hr;
}

}  // namespace com
