// What the plumbing's tests share: an apartment on the test thread and the
// tests' own class registered (idempotent; the registration lock of CTest
// keeps the one test that unregisters away from the others).
#pragma once

#include <gtest/gtest.h>

#include "host/test_host/test_host.h"
#include "tv_com_test_idl.h"

inline constexpr char16_t kProgId[] = u"tv_com_test_dll.tv_com_test";

inline std::wstring TestDll() { return test_host::WindowsPath(TV_COM_TEST_DLL); }

class ComTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_HRESULT_SUCCEEDED(apartment_.result());
    ASSERT_HRESULT_SUCCEEDED(test_host::RegisterServer(TestDll()));
  }

  test_host::Apartment apartment_;
};
