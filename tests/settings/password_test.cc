// The password setting: scopes, precedence, removal, protection at rest, and
// what happens to a damaged or ill-formed setting.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/error/error.h"
#include "registry_fixture.h"

namespace settings_test {
namespace {

using settings::DatabasePassword;
using settings::Scope;
using settings::SetDatabasePassword;

class PasswordTest : public SettingTest {};

TEST_F(PasswordTest, NoSettingMeansNoPassword) {
  EXPECT_EQ(DatabasePassword(), std::nullopt);
}

TEST_F(PasswordTest, RoundTripsInEachScope) {
  for (Scope scope : {Scope::kUser, Scope::kMachine}) {
    SCOPED_TRACE(scope == Scope::kUser ? "user" : "machine");
    SetDatabasePassword("Qx7#mP2!vL9@tR", scope);
    EXPECT_EQ(DatabasePassword(), "Qx7#mP2!vL9@tR");
    // Storing again replaces the value.
    SetDatabasePassword("a b~c", scope);
    EXPECT_EQ(DatabasePassword(), "a b~c");
    SetDatabasePassword(std::nullopt, scope);
    EXPECT_EQ(DatabasePassword(), std::nullopt);
  }
}

TEST_F(PasswordTest, UserSettingWinsAndClearingItFallsBackToTheMachine) {
  SetDatabasePassword("machine-secret", Scope::kMachine);
  SetDatabasePassword("user-secret", Scope::kUser);
  EXPECT_EQ(DatabasePassword(), "user-secret");
  SetDatabasePassword(std::nullopt, Scope::kUser);
  EXPECT_EQ(DatabasePassword(), "machine-secret");
  SetDatabasePassword(std::nullopt, Scope::kMachine);
  EXPECT_EQ(DatabasePassword(), std::nullopt);
  // Clearing what is not there is no failure.
  EXPECT_NO_THROW(SetDatabasePassword(std::nullopt, Scope::kUser));
}

bool Contains(const std::vector<BYTE>& hay, const std::string& needle) {
  return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

TEST_F(PasswordTest, StoredValueIsAProtectedBlobNotTheClearText) {
  const std::string password = "Zr4$Kw8%Np1&Hd";
  std::string utf16;
  for (char c : password) utf16 += std::string{c, '\0'};
  for (Scope scope : {Scope::kUser, Scope::kMachine}) {
    SCOPED_TRACE(scope == Scope::kUser ? "user" : "machine");
    SetDatabasePassword(password, scope);
    DWORD type = 0;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(ReadRaw(scope, &type, &bytes));
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_GT(bytes.size(), password.size());
    EXPECT_FALSE(Contains(bytes, password));
    EXPECT_FALSE(Contains(bytes, utf16));
    EXPECT_FALSE(Contains(bytes, password.substr(0, 6)));
  }
}

// A setting that cannot be read back is reported (3031 with its own words),
// never taken for "no password" and never passed over for the machine's.
TEST_F(PasswordTest, DamagedSettingIsReportedNotPassedOver) {
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> bytes;
  };
  const Case cases[] = {
      {"random bytes", REG_BINARY, {0x01, 0x00, 0x00, 0x00, 0xd0, 0x8c, 0x9d, 0xdf, 0x13, 0x77, 0x42}},
      {"empty blob", REG_BINARY, {}},
      {"text instead of a blob", REG_SZ, {'a', 0, 'b', 0, 0, 0}},
  };
  SetDatabasePassword("machine-secret", Scope::kMachine);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRaw(Scope::kUser, c.type, c.bytes);
    try {
      DatabasePassword();
      ADD_FAILURE() << "no error";
    } catch (const tv::Error& e) {
      EXPECT_EQ(e.number(), tv::err::kNotValidPassword);
      EXPECT_NE(e.description(), tv::StandardDescription(tv::err::kNotValidPassword));
    }
  }
  // A truncated real blob is damaged too.
  SetDatabasePassword("user-secret", Scope::kUser);
  DWORD type = 0;
  std::vector<BYTE> bytes;
  ASSERT_TRUE(ReadRaw(Scope::kUser, &type, &bytes));
  bytes.resize(bytes.size() / 2);
  WriteRaw(Scope::kUser, REG_BINARY, bytes);
  EXPECT_THROW(DatabasePassword(), tv::Error);
  // Storing a new value repairs the setting.
  SetDatabasePassword("user-secret", Scope::kUser);
  EXPECT_EQ(DatabasePassword(), "user-secret");
}

// The password travels in the connect string ";pwd=..." and Jet takes at
// most 20 characters; anything else is refused and nothing is stored.
TEST_F(PasswordTest, IllFormedPasswordIsRefused) {
  const std::string refused[] = {"", std::string(21, 'x'), "abc;def", "tab\there", std::string("nul\0x", 5),
                                 "\xe5\xaf\x86\xe7\xa0\x81"};
  SetDatabasePassword("kept-value", Scope::kUser);
  for (const std::string& p : refused) {
    SCOPED_TRACE(p);
    try {
      SetDatabasePassword(p, Scope::kUser);
      ADD_FAILURE() << "accepted";
    } catch (const tv::Error& e) {
      EXPECT_EQ(e.number(), tv::err::kInvalidPropertyValue);
    }
    EXPECT_EQ(DatabasePassword(), "kept-value");
  }
  EXPECT_NO_THROW(SetDatabasePassword(std::string(20, '~'), Scope::kUser));
  EXPECT_NO_THROW(SetDatabasePassword("x", Scope::kUser));
}

}  // namespace
}  // namespace settings_test
