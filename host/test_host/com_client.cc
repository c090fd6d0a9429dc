// Set-up and late-bound calls of the test host.
#include <olectl.h>

#include "host/test_host/test_host.h"

namespace test_host {

Apartment::Apartment() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
Apartment::~Apartment() {
  // Only a successful CoInitializeEx, S_FALSE included, is balanced; after a failure there is
  // nothing to undo.
  if (SUCCEEDED(hr_)) CoUninitialize();
}

std::wstring WindowsPath(const std::string& path) {
  std::wstring out;
  // An absolute Unix path is placed on drive Z, so "/tmp/a.dll" becomes "Z:\tmp\a.dll"; a relative
  // path gets no drive.
  if (!path.empty() && path[0] == '/') out = L"Z:";
  // The unsigned cast keeps bytes above 127 from being sign-extended into other characters.
  for (char c : path) out += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return out;
}

ServerDll::ServerDll(const std::wstring& path) : module_(LoadLibraryW(path.c_str())) {}
ServerDll::~ServerDll() {
  if (module_) FreeLibrary(module_);
}

FARPROC ServerDll::Export(const char* name) const { return module_ ? GetProcAddress(module_, name) : nullptr; }

namespace {
using NoArgs = HRESULT(STDAPICALLTYPE*)();
using GetClassObjectFn = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

HRESULT CallNoArgs(FARPROC f) {
  // A missing export, or a module that did not load, is reported as an error code instead of being
  // called through null.
  if (!f) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
  return reinterpret_cast<NoArgs>(reinterpret_cast<void*>(f))();
}
}  // namespace

HRESULT ServerDll::Register() const { return CallNoArgs(Export("DllRegisterServer")); }
HRESULT ServerDll::Unregister() const { return CallNoArgs(Export("DllUnregisterServer")); }
HRESULT ServerDll::CanUnloadNow() const { return CallNoArgs(Export("DllCanUnloadNow")); }
HRESULT ServerDll::GetClassObject(REFCLSID clsid, REFIID iid, void** out) const {
  FARPROC f = Export("DllGetClassObject");
  if (!f) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
  return reinterpret_cast<GetClassObjectFn>(reinterpret_cast<void*>(f))(clsid, iid, out);
}

HRESULT RegisterServer(const std::wstring& path) {
  // The module stays loaded only for this call; the destructor frees it after the result has been
  // taken.
  ServerDll dll(path);
  if (!dll.loaded()) return HRESULT_FROM_WIN32(GetLastError());
  return dll.Register();
}

HRESULT UnregisterServer(const std::wstring& path) {
  ServerDll dll(path);
  if (!dll.loaded()) return HRESULT_FROM_WIN32(GetLastError());
  return dll.Unregister();
}

// Returns an empty pointer on failure; the reason goes to hr_out if the caller passed one.
Ptr<IDispatch> Create(const std::u16string& prog_id, HRESULT* hr_out) {
  CLSID clsid;
  Ptr<IDispatch> object;
  HRESULT hr = CLSIDFromProgID(com::Wide(prog_id), &clsid);
  if (SUCCEEDED(hr))
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.put_void());
  if (hr_out) *hr_out = hr;
  return object;
}

CallResult CallByName(IDispatch* object, const std::u16string& name, std::initializer_list<Arg> args) {
  CallResult r;
  // GetIDsOfNames takes names that are not const, hence a writable copy.
  std::wstring wide(name.begin(), name.end());
  LPOLESTR names[] = {&wide[0]};
  DISPID id = DISPID_UNKNOWN;
  r.hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(r.hr)) return r;

  std::vector<VARIANTARG> values(args.size());
  // The index counts down: of three arguments the first lands in values[2] and the last in
  // values[0], the order DISPPARAMS requires.
  size_t i = args.size();
  for (const Arg& a : args) {  // reverse order: the last argument first
    VARIANTARG& v = values[--i];
    VariantInit(&v);
    if (auto* s = std::get_if<std::u16string>(&a)) {
      v.vt = VT_BSTR;
      // The variant takes over the string, and VariantClear frees it after the call.
      v.bstrVal = Bstr(*s).detach();
    } else if (auto* n = std::get_if<long>(&a)) {
      v.vt = VT_I4;
      v.lVal = *n;
    } else {
      v.vt = VT_BOOL;
      v.boolVal = std::get<bool>(a) ? VARIANT_TRUE : VARIANT_FALSE;
    }
  }
  DISPPARAMS params = {values.data(), nullptr, static_cast<UINT>(values.size()), 0};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO excep = {};
  UINT arg_error = 0;
  r.hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, &excep, &arg_error);
  for (VARIANTARG& v : values) VariantClear(&v);
  if (r.hr == DISP_E_EXCEPTION) {
    if (excep.pfnDeferredFillIn) excep.pfnDeferredFillIn(&excep);
    r.scode = excep.scode;
    // Attach takes over the strings that Invoke handed to the caller, so only the help file name
    // is freed by hand.
    r.source = Bstr::Attach(excep.bstrSource).str();
    r.description = Bstr::Attach(excep.bstrDescription).str();
    SysFreeString(excep.bstrHelpFile);
  }
  r.result_type = result.vt;
  // The length comes from the BSTR itself, so embedded nulls survive and a null BSTR counts as
  // empty.
  if (result.vt == VT_BSTR) r.text = com::FromWide({result.bstrVal, SysStringLen(result.bstrVal)});
  VariantClear(&result);
  return r;
}

}  // namespace test_host
