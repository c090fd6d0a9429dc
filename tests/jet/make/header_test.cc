// The header page: our own round trip, and the fields of headers Access wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "make/header.h"
#include "platform/error/error.h"
#include "make/jet4_format.h"
#include "make_support.h"

namespace jet::make::test {
namespace {

// With TV_JET_SAMPLES unset the result is "/" plus the name, so the test on Access files needs the
// variable to point at the sample directory.
std::string Sample(const char* name) {
  const char* dir = std::getenv("TV_JET_SAMPLES");
  return std::string(dir ? dir : "") + "/" + name;
}

TEST(JetmakeHeader, RoundTripKeepsPasswordCodePageAndDateWithoutPasswordInClear) {
  HeaderFields f;
  f.code_page = 936;
  // A quarter has an exact binary form, so the date can be compared below without a tolerance.
  f.creation_date = 46000.25;
  f.password = u"Abc123!@#xyz~Q";  // 14 printable characters
  std::vector<uint8_t> page = BuildHeaderPage(f);
  ASSERT_EQ(page.size(), kPageSize);
  EXPECT_EQ(page[0x14], 1);  // Jet 4
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&page[4]), 15), "Standard Jet DB");
  HeaderFields back = ReadHeaderPage(page.data());
  EXPECT_EQ(back.password, f.password);
  EXPECT_EQ(back.code_page, 936);
  // The sort order was not set above, so this pins the default of HeaderFields, as the next line
  // does for the page key.
  EXPECT_EQ(back.sort_order, 0x0409);
  EXPECT_EQ(back.page_key, 0u);
  EXPECT_EQ(back.creation_date, f.creation_date);
  // Neither UTF-16 nor single bytes of the password appear on the page.
  std::string raw(page.begin(), page.end());
  EXPECT_EQ(raw.find("Abc123"), std::string::npos);
  // The explicit length 6 is needed: built from a plain C string, the pattern would stop at the
  // first zero byte and search for "A" alone.
  EXPECT_EQ(raw.find(std::string("A\0b\0c\0", 6)), std::string::npos);
}

// Tests both sides of the limit: 20 characters survive the round trip, 21 make BuildHeaderPage
// throw instead of cutting the password short. An empty password reads back as empty.
TEST(JetmakeHeader, NoPasswordAndTooLongPassword) {
  HeaderFields f;
  f.creation_date = 45000;
  EXPECT_EQ(ReadHeaderPage(BuildHeaderPage(f).data()).password, u"");
  f.password = u"abcdefghijklmnopqrst";  // 20: the most Jet 4 keeps
  EXPECT_EQ(ReadHeaderPage(BuildHeaderPage(f).data()).password, f.password);
  f.password += u"u";
  EXPECT_THROW(BuildHeaderPage(f), tv::Error);
}

// Checks ReadHeaderPage against files that BuildHeaderPage did not produce. The round trip alone
// would miss a mistake that both functions share.
TEST(JetmakeHeader, ReadsHeadersAccessWrote) {
  struct Case {
    const char* file;
    std::u16string password;
    uint16_t code_page;
    uint16_t sort_order;
  } cases[] = {
      {"mdbreader-V2000_with-password.mdb", u"password", 1252, 0x0409},
      {"mdbreader-V2003_with-password.mdb", u"password", 1252, 0x0409},
      {"mdbreader-V2003_empty.mdb", u"", 1252, 0x0409},
      {"nodeadodb-node-adodb.mdb", u"", 936, 0x0804},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = ReadAll(Sample(c.file));
    // ReadHeaderPage gets a bare pointer and no length, so a short or empty file has to stop the
    // test here.
    ASSERT_GE(file.size(), kPageSize) << c.file;
    HeaderFields f = ReadHeaderPage(file.data());
    EXPECT_EQ(f.password, c.password) << c.file;
    EXPECT_EQ(f.code_page, c.code_page) << c.file;
    EXPECT_EQ(f.sort_order, c.sort_order) << c.file;
  }
}

// Follows the password and code page through the whole build to the file on disk, not just through
// the header functions.
TEST(JetmakeHeader, WrittenFileCarriesThePassword) {
  TempDir dir;
  std::string file = dir.File("p.mdb");
  Make(R"({"code_page":936,"tables":[]})", file, u"secret-pass-14");
  std::vector<uint8_t> image = ReadAll(file);
  // Even a description without tables gives at least three pages.
  ASSERT_GE(image.size(), 3 * kPageSize);
  HeaderFields f = ReadHeaderPage(image.data());
  EXPECT_EQ(f.password, u"secret-pass-14");
  EXPECT_EQ(f.code_page, 936);
  // Neither the description nor the arguments here give a date; the value comes from the Make
  // helper.
  EXPECT_EQ(f.creation_date, 45000.5);
}

}  // namespace
}  // namespace jet::make::test
