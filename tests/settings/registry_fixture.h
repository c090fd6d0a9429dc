// Shared by the settings tests: raw access to the stored setting, and a
// fixture that starts and ends every case with no setting in either scope.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/settings/settings.h"

namespace settings_test {

inline constexpr wchar_t kKeyPath[] = L"Software\\Tavrel\\Quilp";
inline constexpr wchar_t kValueName[] = L"DatabasePassword";

inline HKEY Root(settings::Scope scope) {
  return scope == settings::Scope::kUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}
// The machine setting lives in the 64-bit view for the x86 and x64 components alike.
inline REGSAM View(settings::Scope scope) {
  return scope == settings::Scope::kMachine ? KEY_WOW64_64KEY : 0;
}

// The stored value's type and bytes; false when there is none.
inline bool ReadRaw(settings::Scope scope, DWORD* type, std::vector<BYTE>* bytes) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(Root(scope), kKeyPath, 0, KEY_QUERY_VALUE | View(scope), &key) != ERROR_SUCCESS) return false;
  DWORD size = 0;
  LONG rc = RegQueryValueExW(key, kValueName, nullptr, type, nullptr, &size);
  if (rc == ERROR_SUCCESS) {
    bytes->resize(size);
    rc = RegQueryValueExW(key, kValueName, nullptr, type, bytes->data(), &size);
  }
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

inline void WriteRaw(settings::Scope scope, DWORD type, const std::vector<BYTE>& bytes) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(Root(scope), kKeyPath, 0, nullptr, 0, KEY_SET_VALUE | View(scope), nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(key, kValueName, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

class SettingTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearBoth(); }
  void TearDown() override { ClearBoth(); }
  static void ClearBoth() {
    settings::SetDatabasePassword(std::nullopt, settings::Scope::kUser);
    settings::SetDatabasePassword(std::nullopt, settings::Scope::kMachine);
  }
};

}  // namespace settings_test
