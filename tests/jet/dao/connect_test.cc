// The connect string: the password is the value of "pwd", found without
// regard to case and running to the next ';'.
#include "dao/connect.h"

#include <gtest/gtest.h>

namespace {

TEST(ConnectString, GivesThePasswordOfPwd) {
  struct Case {
    const char16_t* connect;
    const char16_t* password;
  } cases[] = {
      {u";pwd=abc", u"abc"},
      {u";PWD=abc", u"abc"},
      {u";Pwd=a b=c ", u"a b=c "},
      {u";pwd=", u""},
      {u"", u""},
      {u";", u""},
      {u"MS Access;PWD=Secret_12345678", u"Secret_12345678"},
      {u";uid=admin;pwd=x1;other=2", u"x1"},
      {u"; pwd =x", u"x"},
      {u";pwdx=no", u""},
      {u";database=c:\\a.mdb", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(jet::dao::PasswordFromConnect(c.connect), c.password);
  }
}

TEST(ConnectString, WipeLeavesNothing) {
  std::u16string secret = u"fourteen chars";
  jet::dao::Wipe(secret);
  EXPECT_TRUE(secret.empty());
}

}  // namespace
