// The event source of an automation object: one IConnectionPoint for one
// dispinterface, any number of sinks. A sink is whatever the host passes to
// Advise, queried for the dispinterface (or, failing that, for IDispatch);
// events reach each sink through its IDispatch::Invoke, synchronously, in the
// order the sinks connected.
//
// The connection point lives inside its object and shares the object's
// reference count, so a host holding only the connection point keeps the
// object alive.
#pragma once

#include <ocidl.h>

#include <functional>
#include <string_view>
#include <vector>

#include "platform/com/ptr.h"

namespace com {

class ConnectionPoint final : public IConnectionPoint {
 public:
  // owner: the object's container interface (its AddRef and Release count for
  // the connection point too).
  ConnectionPoint(IConnectionPointContainer& owner, REFIID events);
  ConnectionPoint(const ConnectionPoint&) = delete;
  ConnectionPoint& operator=(const ConnectionPoint&) = delete;
  ~ConnectionPoint();

  REFIID events() const { return events_; }
  size_t sink_count() const { return sinks_.size(); }

  // Raises an event: Invoke(dispid, DISPATCH_METHOD, params) on each sink
  // connected when the call starts. What a sink returns is not examined, and
  // a sink may disconnect or release the object while it runs.
  void Raise(DISPID dispid, DISPPARAMS& params);
  // Raises an event whose one argument is a string passed by reference
  // (VT_BSTR | VT_BYREF). Each sink gets a fresh copy of `text`; whatever a
  // sink writes into it is freed after that sink returns and changes nothing
  // for the caller or for the other sinks.
  void RaiseStringByRef(DISPID dispid, std::u16string_view text);

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  // IConnectionPoint
  STDMETHODIMP GetConnectionInterface(IID* iid) override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override;
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections** out) override;

 private:
  void InvokeEach(DISPID dispid, const std::function<void(DISPPARAMS&)>& before,
                  const std::function<void(DISPPARAMS&)>& after, DISPPARAMS& params);

  struct Sink {
    DWORD cookie;
    Ptr<IUnknown> unknown;  // as the host passed it (handed out by EnumConnections)
    Ptr<IDispatch> dispatch;
  };

  IConnectionPointContainer& owner_;
  IID events_;
  std::vector<Sink> sinks_;
  DWORD next_cookie_ = 1;
};

// An IEnumConnectionPoints over the given points (each AddRef'd while the
// enumerator lives).
HRESULT NewConnectionPointEnum(const std::vector<IConnectionPoint*>& points, IEnumConnectionPoints** out);

}  // namespace com
