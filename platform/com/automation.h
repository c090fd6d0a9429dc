// The base of a component's class: everything an automation object needs
// besides its own methods, read from the class's type library (resource
// TYPELIB 1 of the DLL):
//   IDispatch           through the type information (ITypeInfo::Invoke on the
//                       vtable half of the dual interface), so that late
//                       binding by name works;
//   IConnectionPointContainer with one ConnectionPoint for the class's default
//                       source dispinterface (events());
//   IProvideClassInfo2  the coclass and its default source IID, for hosts that
//                       bind events by the class (VB, VBA, script hosts);
//   ISupportErrorInfo   for the default interface: a method body run through
//                       Call() turns an escaping failure into an HRESULT with
//                       the thread's IErrorInfo set (source = ProgID).
// A tv::Error n comes back as HRESULT 0x800A0000 + n (what automation clients
// read as error number n) with its description; out of memory as error 7;
// anything else as E_UNEXPECTED.
//
//   class Thing : public com::Automation<_Thing> {
//    public:
//     Thing() : Automation(kThingClass) {}                    // Class Initialize
//     STDMETHODIMP DoIt() override { return Call([&] { ... }); }
//   };
//   ... ClassInfo{..., &com::Create<Thing>}
#pragma once

#include <ocidl.h>
#include <olectl.h>
#include <oleauto.h>

#include <memory>
#include <string>

#include "platform/com/connection_point.h"
#include "platform/com/module.h"
#include "platform/com/ptr.h"
#include "platform/com/server.h"

namespace com {

// The type information of one class.
struct TypeInfo {
  Ptr<ITypeLib> library;
  Ptr<ITypeInfo> coclass;
  Ptr<ITypeInfo> dispatch;  // the default interface as IDispatch clients see it
  Ptr<ITypeInfo> vtable;    // its vtable half, which ITypeInfo::Invoke calls
  IID default_iid = IID_NULL;
  IID source_iid = IID_NULL;  // IID_NULL when the class raises no events

  // Loads the library from this module and finds the class's interfaces.
  HRESULT Load(const ClassInfo& cls);
};

// Sets the thread's error information (interface, source, description) and
// returns the HRESULT of error `number`.
HRESULT ReportError(REFIID iid, const wchar_t* source, long number, const std::u16string& description);
// The HRESULT that carries error `number` (FACILITY_CONTROL, as automation
// clients expect it).
HRESULT ErrorHResult(long number);
// Inside a catch block: reports the exception in flight with ReportError.
HRESULT ReportCurrentException(REFIID iid, const wchar_t* source) noexcept;

template <class Dual>
class Automation : public Dual, public IProvideClassInfo2, public ISupportErrorInfo, public IConnectionPointContainer {
 public:
  Automation(const Automation&) = delete;
  Automation& operator=(const Automation&) = delete;

  // Run by com::Create right after construction.
  HRESULT Init() {
    TV_RETURN_IF_FAILED(info_.Load(cls_));
    if (info_.source_iid != IID_NULL) {
      events_.reset(new (std::nothrow) ConnectionPoint(*this, info_.source_iid));
      if (!events_) return E_OUTOFMEMORY;
    }
    return S_OK;
  }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || (iid == info_.default_iid && iid != IID_NULL))
      *out = static_cast<Dual*>(this);
    else if (iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2)
      *out = static_cast<IProvideClassInfo2*>(this);
    else if (iid == IID_ISupportErrorInfo)
      *out = static_cast<ISupportErrorInfo*>(this);
    else if (iid == IID_IConnectionPointContainer)
      *out = static_cast<IConnectionPointContainer*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&refs_); }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return n;
  }

  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return info_.dispatch.CopyTo(out);
  }
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return info_.vtable->GetIDsOfNames(names, count, ids);
  }
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excep, UINT* arg_error) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return info_.vtable->Invoke(static_cast<Dual*>(this), id, flags, params, result, excep, arg_error);
  }

  // IProvideClassInfo2
  STDMETHODIMP GetClassInfo(ITypeInfo** out) override { return info_.coclass.CopyTo(out); }
  STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override {
    if (!guid) return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = info_.source_iid;
    return S_OK;
  }

  // ISupportErrorInfo
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override {
    return iid == info_.default_iid ? S_OK : S_FALSE;
  }

  // IConnectionPointContainer
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** out) override {
    std::vector<IConnectionPoint*> points;
    try {
      if (events_) points.push_back(events_.get());
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return NewConnectionPointEnum(points, out);
  }
  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!events_ || iid != events_->events()) return CONNECT_E_NOCONNECTION;
    *out = events_.get();
    events_->AddRef();
    return S_OK;
  }

 protected:
  explicit Automation(const ClassInfo& cls) : cls_(cls) {}
  virtual ~Automation() = default;

  // Runs a method's body; a failure escaping it becomes the method's HRESULT
  // with the thread's error information set.
  template <class Body>
  HRESULT Call(Body&& body) noexcept {
    try {
      body();
      return S_OK;
    } catch (...) {
      return ReportCurrentException(info_.default_iid, cls_.prog_id);
    }
  }

  // The connection point of the default source interface. Present after Init
  // for every class whose coclass names a default source.
  ConnectionPoint& events() { return *events_; }
  bool has_events() const { return events_ != nullptr; }

 private:
  const ClassInfo& cls_;
  TypeInfo info_;
  std::unique_ptr<ConnectionPoint> events_;
  LONG refs_ = 0;
  ModuleRef module_;
};

}  // namespace com
