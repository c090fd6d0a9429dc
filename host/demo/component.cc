/*
 * Drives a COM component by late binding. Open connects first if needed, then looks up the
 * method's dispatch id by name and invokes it without arguments. Connect creates the object, finds
 * its default source interface and advises an EventSink that passes the text of one event to
 * on_text_. A non-null object_ means that the sink is connected too, since each failure path in
 * Connect leaves it null. Release undoes both steps, after which Connect can start afresh.
 */
#include "host/demo/component.h"

#include <ocidl.h>
#include <olectl.h>

#include <cstdio>

#include "host/demo/event_sink.h"

namespace demo {
namespace {

// Releases a COM pointer when it goes out of scope.
template <typename T>
struct Ref {
  T* p = nullptr;
  ~Ref() {
    if (p) p->Release();
  }
  T** out() { return &p; }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

std::wstring Hex(HRESULT hr) {
  wchar_t buf[16];
  // Ten characters and the terminating null fit in the buffer: E_FAIL gives 0x80004005.
  swprintf(buf, 16, L"0x%08lX", static_cast<unsigned long>(hr));
  return buf;
}

// The dispatch id of `name` in the class's default source interface, read
// from the class's type information; the event interfaces of the browsers
// give ReferExternal id 1, which serves when there is no type information.
DISPID EventId(IDispatch* object, const std::wstring& name) {
  DISPID id = 1;
  Ref<IProvideClassInfo> pci;
  if (FAILED(object->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(pci.out())))) return id;
  Ref<ITypeInfo> coclass;
  if (FAILED(pci->GetClassInfo(coclass.out()))) return id;
  TYPEATTR* attr = nullptr;
  if (FAILED(coclass->GetTypeAttr(&attr))) return id;
  // The count is copied because attr is invalid once ReleaseTypeAttr has run.
  WORD count = attr->cImplTypes;
  coclass->ReleaseTypeAttr(attr);
  for (UINT i = 0; i < count; ++i) {
    INT flags = 0;
    if (FAILED(coclass->GetImplTypeFlags(i, &flags))) continue;
    // Both flags must be set: the default flag alone marks the default incoming interface, the
    // source flag alone a further event interface.
    if ((flags & (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) != (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) {
      continue;
    }
    HREFTYPE ref = 0;
    Ref<ITypeInfo> events;
    if (FAILED(coclass->GetRefTypeOfImplType(i, &ref)) || FAILED(coclass->GetRefTypeInfo(ref, events.out()))) break;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
    DISPID found = DISPID_UNKNOWN;
    if (SUCCEEDED(events->GetIDsOfNames(names, 1, &found))) id = found;
    // The search ends at the default source interface, whether or not it knows the name; if it
    // does not, id stays 1.
    break;
  }
  return id;
}

}  // namespace

Component::Component(std::wstring progid, std::wstring method, std::wstring text_event, TextHandler on_text)
    : progid_(std::move(progid)),
      method_(std::move(method)),
      text_event_(std::move(text_event)),
      on_text_(std::move(on_text)) {}

Component::~Component() { Release(); }

bool Component::Registered() const {
  CLSID clsid;
  return SUCCEEDED(CLSIDFromProgID(progid_.c_str(), &clsid));
}

bool Component::Connect(std::wstring* error) {
  if (object_) return true;
  CLSID clsid;
  HRESULT hr = CLSIDFromProgID(progid_.c_str(), &clsid);
  if (FAILED(hr)) {
    *error = L"组件 " + progid_ + L" 未注册（" + Hex(hr) + L"）。";
    return false;
  }
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object_));
  if (FAILED(hr)) {
    object_ = nullptr;
    *error = L"无法创建组件 " + progid_ + L"（" + Hex(hr) + L"）。";
    return false;
  }
  // The events: the class names its default source interface; without it
  // the window still opens, but quoted texts reach no one.
  Ref<IProvideClassInfo2> pci2;
  IID events_iid;
  if (SUCCEEDED(object_->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(pci2.out()))) &&
      SUCCEEDED(pci2->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events_iid))) {
    Ref<IConnectionPointContainer> container;
    if (SUCCEEDED(object_->QueryInterface(IID_IConnectionPointContainer,
                                          reinterpret_cast<void**>(container.out()))) &&
        SUCCEEDED(container->FindConnectionPoint(events_iid, &point_))) {
      EventSink* sink = new EventSink(events_iid, EventId(object_, text_event_), on_text_);
      hr = point_->Advise(sink, &cookie_);
      // The sink starts with one reference, held here. A successful Advise keeps its own, so this
      // call leaves the connection as the owner; after a failed one it deletes the sink.
      sink->Release();
      if (FAILED(hr)) {
        point_->Release();
        point_ = nullptr;
        cookie_ = 0;
      }
    }
  }
  if (!point_) {
    *error = L"组件 " + progid_ + L" 没有可连接的事件接口，引用的文字将无法插入。";
    // An object without a connected sink is not kept, or the next Connect would return true at
    // once on seeing object_ set.
    Release();
    return false;
  }
  return true;
}

bool Component::Open(std::wstring* error) {
  if (!Connect(error)) return false;
  LPOLESTR names[] = {const_cast<LPOLESTR>(method_.c_str())};
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) {
    *error = L"组件 " + progid_ + L" 没有方法 " + method_ + L"（" + Hex(hr) + L"）。";
    return false;
  }
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  EXCEPINFO excep = {};
  UINT arg_err = 0;
  hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, &excep, &arg_err);
  if (FAILED(hr)) {
    if (hr == DISP_E_EXCEPTION) {
      // A server may put off filling in the error texts; this has to run before they are read.
      if (excep.pfnDeferredFillIn) excep.pfnDeferredFillIn(&excep);
      *error = method_ + L" 失败：" + (excep.bstrDescription ? excep.bstrDescription : L"") + L"（" +
               Hex(excep.scode ? excep.scode : hr) + L"）";
    } else {
      *error = method_ + L" 失败（" + Hex(hr) + L"）。";
    }
    // The caller of Invoke owns these strings, and SysFreeString accepts null.
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrDescription);
    SysFreeString(excep.bstrHelpFile);
    return false;
  }
  return true;
}

void Component::Release() {
  if (point_) {
    // The cookie is valid only for this connection point, so the sink is disconnected before the
    // pointer is given up.
    point_->Unadvise(cookie_);
    point_->Release();
    point_ = nullptr;
    cookie_ = 0;
  }
  if (object_) {
    object_->Release();
    object_ = nullptr;
  }
}

}  // namespace demo
