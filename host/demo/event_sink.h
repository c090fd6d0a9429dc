// A generic event sink: an IDispatch that answers to a component's event
// interface (whatever its IID) and hands the text argument of one event to a
// callback. It needs no header of the component: the IID and the event's
// dispatch id are found at run time.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <string>

namespace demo {

class EventSink final : public IDispatch {
 public:
  using TextHandler = std::function<void(const std::wstring&)>;

  // events_iid: the component's default source interface; text_event: the
  // dispatch id of the event whose first argument is the text.
  EventSink(const IID& events_iid, DISPID text_event, TextHandler on_text);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* excep, UINT* arg_err) override;

 private:
  ~EventSink() = default;
  LONG refs_ = 1;
  IID events_iid_;
  DISPID text_event_;
  TextHandler on_text_;
};

}  // namespace demo
