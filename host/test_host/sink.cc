// The test host's event sink and its connection to an object's default source.
#include <olectl.h>

#include "host/test_host/test_host.h"

namespace test_host {

Ptr<Sink> Sink::New() { return Ptr<Sink>(new Sink()); }

STDMETHODIMP Sink::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  // events_iid_ is IID_NULL until a Connection sets it; the second test keeps a query for IID_NULL
  // from succeeding before that.
  if (iid == IID_IUnknown || iid == IID_IDispatch || (iid == events_iid_ && iid != IID_NULL)) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}
STDMETHODIMP_(ULONG) Sink::AddRef() { return InterlockedIncrement(&refs_); }
STDMETHODIMP_(ULONG) Sink::Release() {
  // The count is kept in a local because refs_ is gone once the object has deleted itself.
  ULONG n = InterlockedDecrement(&refs_);
  if (n == 0) delete this;
  return n;
}

STDMETHODIMP Sink::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}
STDMETHODIMP Sink::GetTypeInfo(UINT, LCID, ITypeInfo** out) {
  if (out) *out = nullptr;
  return DISP_E_BADINDEX;
}
STDMETHODIMP Sink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return DISP_E_UNKNOWNNAME; }

STDMETHODIMP Sink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) {
  Event e;
  e.dispid = id;
  if (params) e.arg_count = params->cArgs;
  if (params && params->cArgs > 0) {
    // Automation passes arguments last to first, so with three arguments the first one is
    // rgvarg[2].
    VARIANTARG& first = params->rgvarg[params->cArgs - 1];
    e.type = first.vt;
    e.by_ref = (first.vt & VT_BYREF) != 0;
    if (first.vt == (VT_BSTR | VT_BYREF) && first.pbstrVal) {
      // A null BSTR counts as an empty string, hence the length of 0.
      BSTR b = *first.pbstrVal;
      e.text = com::FromWide({b ? b : L"", b ? SysStringLen(b) : 0});
      if (reply) {
        // A callee that replaces a ByRef string frees the old one; detach() then hands the new one
        // to the caller, who must free it.
        SysFreeString(*first.pbstrVal);
        *first.pbstrVal = Bstr(*reply).detach();
      }
    } else if (first.vt == VT_BSTR) {
      e.text = com::FromWide({first.bstrVal ? first.bstrVal : L"", SysStringLen(first.bstrVal)});
    }
  }
  events_.push_back(e);
  // The handler gets the local copy, so it may call clear() or cause another Invoke without losing
  // the event it is reading.
  if (on_event) on_event(e);
  if (result) VariantInit(result);
  return S_OK;
}

HRESULT DefaultSourceIid(IUnknown* object, IID* iid) {
  Ptr<IUnknown> unknown(object);
  auto info = unknown.query<IProvideClassInfo2>();
  if (!info) return E_NOINTERFACE;
  return info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, iid);
}

Connection::Connection(IUnknown* object, Sink* sink) {
  IID iid;
  hr_ = DefaultSourceIid(object, &iid);
  if (FAILED(hr_)) return;
  // Must come before Advise, during which a connection point may ask the sink for exactly this
  // interface.
  sink->set_events_iid(iid);
  Ptr<IUnknown> unknown(object);
  auto container = unknown.query<IConnectionPointContainer>();
  if (!container) {
    hr_ = E_NOINTERFACE;
    return;
  }
  hr_ = container->FindConnectionPoint(iid, point_.put());
  if (FAILED(hr_)) return;
  hr_ = point_->Advise(static_cast<IDispatch*>(sink), &cookie_);
  // With the point dropped, Disconnect has nothing to unadvise after a failed Advise.
  if (FAILED(hr_)) point_.reset();
}

void Connection::Disconnect() {
  // Both members are cleared afterwards, so an explicit Disconnect followed by the destructor
  // unadvises once.
  if (point_ && cookie_) point_->Unadvise(cookie_);
  point_.reset();
  cookie_ = 0;
}

Connection::~Connection() { Disconnect(); }

}  // namespace test_host
