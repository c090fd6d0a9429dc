#include "host/demo/event_sink.h"

namespace demo {
namespace {

// The text of an event argument: a BSTR by reference (as ReferExternal
// passes it), by value, or inside a variant.
bool TextOf(const VARIANT& v, std::wstring* text) {
  const VARIANT* arg = &v;
  if (arg->vt == (VT_VARIANT | VT_BYREF) && arg->pvarVal) arg = arg->pvarVal;
  BSTR b = nullptr;
  if (arg->vt == (VT_BSTR | VT_BYREF)) {
    b = arg->pbstrVal ? *arg->pbstrVal : nullptr;
  } else if (arg->vt == VT_BSTR) {
    b = arg->bstrVal;
  } else {
    return false;
  }
  text->assign(b ? b : L"", b ? SysStringLen(b) : 0);
  return true;
}

}  // namespace

EventSink::EventSink(const IID& events_iid, DISPID text_event, TextHandler on_text)
    : events_iid_(events_iid), text_event_(text_event), on_text_(std::move(on_text)) {}

HRESULT EventSink::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, events_iid_)) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG EventSink::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }

ULONG EventSink::Release() {
  LONG n = InterlockedDecrement(&refs_);
  if (n == 0) delete this;
  return static_cast<ULONG>(n);
}

HRESULT EventSink::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT EventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT EventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                          UINT*) {
  if (result) VariantInit(result);
  if (id != text_event_) return S_OK;  // other events of the component are of no interest here
  if (!params || params->cArgs < 1) return DISP_E_BADPARAMCOUNT;
  // Arguments come last to first: the text is the first argument.
  std::wstring text;
  if (!TextOf(params->rgvarg[params->cArgs - 1], &text)) return DISP_E_TYPEMISMATCH;
  if (on_text_) on_text_(text);
  return S_OK;
}

}  // namespace demo
