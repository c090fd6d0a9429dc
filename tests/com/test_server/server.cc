// The tests' own class on the COM plumbing: the shape of a component class
// (dual default interface, one event with a string by reference), no window.
#include <memory>

#include "platform/com/automation.h"
#include "platform/error/error.h"
#include "tv_com_test_idl.h"

namespace {

extern const com::ClassInfo kClass;

class TestClass final : public com::Automation<_tv_com_test> {
 public:
  TestClass() : Automation(kClass) {}

  STDMETHODIMP Quote(BSTR text) override {
    return Call([&] { events().RaiseStringByRef(1, {reinterpret_cast<const char16_t*>(text), SysStringLen(text)}); });
  }
  STDMETHODIMP Fail(LONG number) override { return Call([&] { tv::Raise(number); }); }
  STDMETHODIMP Echo(BSTR text, BSTR* result) override {
    return Call([&] {
      if (!result) tv::Raise(tv::err::kInvalidProcedureCall);
      *result = com::Bstr({reinterpret_cast<const char16_t*>(text), SysStringLen(text)}).detach();
    });
  }
  STDMETHODIMP Hold(VARIANT_BOOL hold) override {
    return Call([&] {
      if (hold)
        held_ = std::make_unique<com::ModuleRef>();
      else
        held_.reset();
    });
  }

 private:
  static std::unique_ptr<com::ModuleRef> held_;  // outlives the object, like a window
};

std::unique_ptr<com::ModuleRef> TestClass::held_;

const com::ClassInfo kClass{CLSID_tv_com_test, LIBID_tv_com_test_dll, 1, 0, L"tv_com_test_dll.tv_com_test",
                            L"tv_com_test", &com::Create<TestClass>};

}  // namespace

const com::ClassInfo& com::ThisServer() { return kClass; }
