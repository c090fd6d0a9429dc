// The database password: protected files open with it only, in full;
// unprotected files open whatever password is given.
#include <gtest/gtest.h>

#include <cstring>

#include "storage/database_header.h"
#include "jet/storage.h"
#include "storage/jet_file.h"
#include "storage/page_codec.h"
#include "storage/page_source.h"
#include "sample_files.h"

namespace {

using jet::storage::File;
using jet::storage::OpenOptions;
using namespace jet_test;

// Tries passwords on protected and unprotected databases of both header formats and compares the
// error numbers. OpenWith opens read-only and returns 0 or the error's number; on failure it also
// checks that neither error text contains the word "password", so a message cannot echo the
// password tried. One table of attempts, kProtected, serves the Jet 4 samples and a Jet 3 copy
// alike, because SetJet3Password first writes the same password into that copy's header.
long OpenWith(const fs::path& path, const std::u16string& password) {
  OpenOptions o;
  o.read_only = true;
  o.password = password;
  try {
    File::Open(U16(path), o);
  } catch (const tv::Error& e) {
    EXPECT_EQ(std::string(e.what()).find("password"), std::string::npos);
    EXPECT_EQ(e.description().find(u"password"), std::u16string::npos);
    return e.number();
  }
  return 0;
}

struct Case {
  std::u16string password;
  long error;
};

// Only the first entry opens. The others each break one shortcut: a prefix, an extra character,
// another case, or a space before or after, so the comparison may not truncate, fold case or trim.
const Case kProtected[] = {
    {u"password", 0},  {u"", 3031},          {u"passwor", 3031}, {u"password1", 3031},
    {u"Password", 3031}, {u"wrong", 3031},   {u"password ", 3031}, {u" password", 3031},
};

TEST(Password, Jet4ProtectedFiles) {
  for (const char* name : {"mdbreader-V2000_with-password.mdb", "mdbreader-V2003_with-password.mdb"}) {
    SCOPED_TRACE(name);
    for (const auto& c : kProtected) {
      SCOPED_TRACE(tv::ToUtf8(c.password));
      EXPECT_EQ(OpenWith(SamplesDir() / name, c.password), c.error);
    }
  }
}

TEST(Password, UnprotectedFilesOpenWithAnyPassword) {
  for (const char* name : {"mdbreader-V2000_no-password.mdb", "jackcess-testV1997.mdb"})
    for (const char16_t* pw : {u"", u"password", u"anything at all 12345"})
      EXPECT_EQ(OpenWith(SamplesDir() / name, pw), 0) << name;
}

// Writes `password` (code-page bytes) into the password field of a Jet 3
// file's header, encoded as Jet stores it.
void SetJet3Password(const fs::path& file, const std::string& password) {
  auto bytes = ReadBytes(file);
  // Zero here marks a Jet 3 file. A failed ASSERT leaves only this helper, not the test that
  // called it.
  ASSERT_EQ(bytes.at(0x14), 0);
  using L = jet::storage::HeaderLayout;
  // The whole encoded block is taken, not just the password field, because the RC4 key stream
  // starts at the block's first byte.
  std::vector<uint8_t> block(bytes.begin() + L::kEncodedStart, bytes.begin() + L::kEncodedStart + L::kEncodedLengthJet3);
  // RC4 combines data and key stream by XOR, so the same call decodes here and encodes below. Each
  // pass needs a new Rc4 object, since the stream must start again from its beginning.
  jet::storage::Rc4(jet::storage::kHeaderKey, 4).Apply(block.data(), block.size());
  uint8_t* field = block.data() + (L::kPassword - L::kEncodedStart);
  // Clearing first removes the rest of a longer earlier password: "password" fills 8 of the 20
  // bytes and the other 12 stay zero.
  std::memset(field, 0, L::kPasswordLengthJet3);
  // The password may have at most kPasswordLengthJet3 bytes.
  std::memcpy(field, password.data(), password.size());
  jet::storage::Rc4(jet::storage::kHeaderKey, 4).Apply(block.data(), block.size());
  std::copy(block.begin(), block.end(), bytes.begin() + L::kEncodedStart);
  WriteBytes(file, bytes);
}

TEST(Password, Jet3PasswordField) {
  TempDir dir;
  fs::path file = dir.Copy("jackcess-testV1997.mdb");
  SetJet3Password(file, "password");
  for (const auto& c : kProtected) {
    SCOPED_TRACE(tv::ToUtf8(c.password));
    EXPECT_EQ(OpenWith(file, c.password), c.error);
  }
  // A password that fills the whole 20-byte field, and one in the code page.
  SetJet3Password(file, "abcdefghijklmnopqrst");
  // With all 20 bytes in use no zero ends the password, so the field's length must. One character
  // fewer or more is still refused.
  EXPECT_EQ(OpenWith(file, u"abcdefghijklmnopqrst"), 0);
  EXPECT_EQ(OpenWith(file, u"abcdefghijklmnopqrs"), 3031);
  EXPECT_EQ(OpenWith(file, u"abcdefghijklmnopqrstu"), 3031);
  SetJet3Password(file, "caf\xe9");
  // The field holds the single byte 0xE9 for the last letter, so this matches only if the code
  // page is taken into account.
  EXPECT_EQ(OpenWith(file, u"café"), 0);
  EXPECT_EQ(OpenWith(file, u"cafe"), 3031);
  // Back to none: any password opens it.
  SetJet3Password(file, "");
  EXPECT_EQ(OpenWith(file, u"whatever"), 0);
}

}  // namespace
