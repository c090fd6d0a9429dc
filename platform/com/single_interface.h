// IUnknown for a small heap object that offers one interface besides
// IUnknown (the class factory, the connection enumerators):
//
//   class ClassFactory final : public com::SingleInterface<ClassFactory, IClassFactory> { ... };
//
// The count starts at 0 (the creator's first AddRef makes it 1) and the last
// Release deletes the object as the derived class.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace com {

template <class Derived, class Interface>
class SingleInterface : public Interface {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == __uuidof(Interface)) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&refs_); }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete static_cast<Derived*>(this);
    return n;
  }

 protected:
  SingleInterface() = default;
  ~SingleInterface() = default;

 private:
  LONG refs_ = 0;
};

}  // namespace com
