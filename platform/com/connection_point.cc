/*
 * Implements the event side of an automation object: hosts connect sinks, and the object's events
 * are sent to them one after another. Advise stores each sink under a cookie, Unadvise removes it
 * by that cookie, and both raising methods go through InvokeEach, which works on a copy of the
 * list because sinks can change it during a call. References on the connection point are counted
 * by its owner, so the two live and die together. The enumerators work on snapshots that hold
 * their own references.
 */
#include "platform/com/connection_point.h"

#include <olectl.h>

#include <functional>
#include <new>
#include <utility>

#include "platform/com/single_interface.h"

namespace com {
namespace {

// Reference handling of the enumerated items.
void AddRefItem(IConnectionPoint* p) { p->AddRef(); }
void ReleaseItem(IConnectionPoint* p) { p->Release(); }
// In a CONNECTDATA the sink pointer is the counted part; the cookie is a plain number. The
// overloads let one enumerator template serve both item types.
void AddRefItem(const CONNECTDATA& d) { d.pUnk->AddRef(); }
void ReleaseItem(const CONNECTDATA& d) { d.pUnk->Release(); }

// IEnumConnectionPoints and IEnumConnections: a snapshot of the items taken
// when the enumerator was made.
template <class IEnum, class Item>
class Enumerator final : public SingleInterface<Enumerator<IEnum, Item>, IEnum> {
 public:
  // Takes one reference per item, which the destructor gives back. A position other than 0 is used
  // by Clone, whose copy continues where the source stands.
  explicit Enumerator(std::vector<Item> items, size_t position = 0) : items_(std::move(items)), position_(position) {
    for (const Item& item : items_) AddRefItem(item);
  }
  ~Enumerator() {
    for (const Item& item : items_) ReleaseItem(item);
  }

  STDMETHODIMP Next(ULONG count, Item* out, ULONG* fetched) override {
    // Without a place for the number fetched, a caller asking for several items could not tell how
    // many slots were filled.
    if (!out || (count > 1 && !fetched)) return E_POINTER;
    ULONG n = 0;
    for (; n < count && position_ < items_.size(); ++n, ++position_) {
      out[n] = items_[position_];
      // The caller owns this reference, separate from the one the snapshot holds.
      AddRefItem(out[n]);
    }
    if (fetched) *fetched = n;
    // With three items and position 2, Next(2) fills one slot, reports 1 and returns S_FALSE.
    return n == count ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG count) override {
    // The position never passes the end, so this cannot wrap. With three items and position 1,
    // Skip(5) finds 2 left, moves to 3 and returns S_FALSE.
    const size_t left = items_.size() - position_;
    position_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
  }
  STDMETHODIMP Reset() override {
    position_ = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(IEnum** out) override {
    if (!out) return E_POINTER;
    auto* copy = new (std::nothrow) Enumerator(items_, position_);
    *out = copy;
    if (!copy) return E_OUTOFMEMORY;
    copy->AddRef();
    return S_OK;
  }

 private:
  std::vector<Item> items_;
  size_t position_;
};

template <class IEnum, class Item>
HRESULT NewEnum(std::vector<Item> items, IEnum** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  auto* e = new (std::nothrow) Enumerator<IEnum, Item>(std::move(items));
  if (!e) return E_OUTOFMEMORY;
  e->AddRef();
  *out = e;
  return S_OK;
}

}  // namespace

HRESULT NewConnectionPointEnum(const std::vector<IConnectionPoint*>& points, IEnumConnectionPoints** out) {
  return NewEnum<IEnumConnectionPoints, IConnectionPoint*>(points, out);
}

// Takes no reference on the owner: the owner holds this object, and a counted reference back would
// keep both alive for good.
ConnectionPoint::ConnectionPoint(IConnectionPointContainer& owner, REFIID events) : owner_(owner), events_(events) {}

ConnectionPoint::~ConnectionPoint() = default;

STDMETHODIMP ConnectionPoint::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  // The owner's interfaces are not answered here; a host reaches them through
  // GetConnectionPointContainer.
  if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) ConnectionPoint::AddRef() { return owner_.AddRef(); }
STDMETHODIMP_(ULONG) ConnectionPoint::Release() { return owner_.Release(); }

STDMETHODIMP ConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = events_;
  return S_OK;
}

STDMETHODIMP ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
  if (!out) return E_POINTER;
  *out = &owner_;
  owner_.AddRef();
  return S_OK;
}

STDMETHODIMP ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!sink) return E_POINTER;
  Ptr<IUnknown> unknown(sink);
  // Asks under the event interface's IID but keeps the result as IDispatch, since events are
  // delivered through Invoke.
  auto dispatch = unknown.query<IDispatch>(events_);
  if (!dispatch) dispatch = unknown.query<IDispatch>(IID_IDispatch);
  if (!dispatch) return CONNECT_E_CANNOTCONNECT;
  try {
    // The cookie advances only once the sink is stored. Cookies start at 1, so the 0 left by a
    // failed call matches no early connection. A sink passed twice gets two cookies and receives
    // each event twice.
    sinks_.push_back(Sink{next_cookie_, std::move(unknown), std::move(dispatch)});
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  *cookie = next_cookie_++;
  return S_OK;
}

STDMETHODIMP ConnectionPoint::Unadvise(DWORD cookie) {
  for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
    if (it->cookie == cookie) {
      Sink gone = std::move(*it);  // released after the list is consistent again
      sinks_.erase(it);
      return S_OK;
    }
  }
  return CONNECT_E_NOCONNECTION;
}

STDMETHODIMP ConnectionPoint::EnumConnections(IEnumConnections** out) {
  try {
    std::vector<CONNECTDATA> items;
    // These pointers are borrowed from the list; the enumerator adds its own references when it is
    // built, before control returns to the host.
    for (const Sink& s : sinks_) items.push_back(CONNECTDATA{s.unknown.get(), s.cookie});
    return NewEnum<IEnumConnections, CONNECTDATA>(std::move(items), out);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

void ConnectionPoint::InvokeEach(DISPID dispid, const std::function<void(DISPPARAMS&)>& before,
                                 const std::function<void(DISPPARAMS&)>& after, DISPPARAMS& params) {
  // The sinks connected now, each held while it runs; and the object itself,
  // which a sink may release.
  std::vector<Ptr<IDispatch>> targets;
  // Iterating the live list would break as soon as a sink called Advise or Unadvise. A sink added
  // during the event waits for the next one, and a sink removed by an earlier sink still gets this
  // one.
  for (const Sink& s : sinks_) targets.push_back(s.dispatch);
  // Releasing this at the end may destroy the owner and this connection point with it, so no
  // member may be used after the loop.
  Ptr<IConnectionPointContainer> keep(&owner_);
  for (const auto& sink : targets) {
    if (before) before(params);
    EXCEPINFO excep = {};
    UINT arg_error = 0;
    sink->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, &excep, &arg_error);
    // The caller of Invoke owns these strings; freeing a null one does nothing. The result is
    // ignored, so a failing sink does not keep the event from later ones.
    SysFreeString(excep.bstrSource);
    SysFreeString(excep.bstrDescription);
    SysFreeString(excep.bstrHelpFile);
    if (after) after(params);
  }
}

// The sinks share one set of arguments, so a change made through a by-reference argument is
// visible to the next sink.
void ConnectionPoint::Raise(DISPID dispid, DISPPARAMS& params) { InvokeEach(dispid, nullptr, nullptr, params); }

void ConnectionPoint::RaiseStringByRef(DISPID dispid, std::u16string_view text) {
  BSTR value = nullptr;
  VARIANTARG arg;
  VariantInit(&arg);
  arg.vt = VT_BSTR | VT_BYREF;
  // The argument points at the local slot, so refilling the slot before each call is enough and
  // the argument itself stays unchanged.
  arg.pbstrVal = &value;
  DISPPARAMS params = {&arg, nullptr, 1, 0};
  // A fresh copy for each sink; whatever the sink left in the slot is freed.
  InvokeEach(
      dispid, [&](DISPPARAMS&) { value = Bstr(text).detach(); },
      [&](DISPPARAMS&) {
        SysFreeString(value);
        value = nullptr;
      },
      params);
}

}  // namespace com
