// The four exports of a component DLL, each serving com::ThisServer(), the
// class that the DLL defines. Linked into every component DLL by
// tv_add_com_server (ComServer.cmake), together with exports.def.
#include <olectl.h>

#include "platform/com/server.h"

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return com::GetClassObject(com::ThisServer(), clsid, iid, out);
}

STDAPI DllCanUnloadNow() { return com::CanUnloadNow(); }

STDAPI DllRegisterServer() { return com::RegisterServer(com::ThisServer()); }

STDAPI DllUnregisterServer() { return com::UnregisterServer(com::ThisServer()); }
