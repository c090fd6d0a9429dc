// Jet 3 text is read in the database's code page (from the header): the same
// stored bytes give Western text under 1252 and Chinese text under 936.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "image_builder.h"
#include "sample_files.h"
#include "storage/database_header.h"
#include "storage/jet_file.h"
#include "storage/page_codec.h"

namespace {

using namespace jet_test;
using L = jet::storage::HeaderLayout;

// Sets the code page in a Jet 3 header (inside its encoded block).
void SetCodePage(std::vector<uint8_t>& image, uint16_t code_page) {
  uint8_t* block = image.data() + L::kEncodedStart;
  jet::storage::Rc4(jet::storage::kHeaderKey, 4).Apply(block, L::kEncodedLengthJet3);
  Put16(image, L::kCodePage, code_page);
  jet::storage::Rc4(jet::storage::kHeaderKey, 4).Apply(block, L::kEncodedLengthJet3);
}

std::u16string FirstText(const std::vector<uint8_t>& image) {
  jet::storage::JetFile db(jet::storage::MemorySource(image), u"");
  const auto* t = db.FindTable(u"Table1");
  auto cursor = db.Scan(*t);
  std::vector<jet::Value> row;
  EXPECT_TRUE(cursor->Next(row));
  EXPECT_TRUE(cursor->Next(row));  // the second row holds "abcdefg"
  return row.at(0).text();
}

TEST(CodePage, Jet3TextFollowsTheHeader) {
  auto image = ReadBytes(SamplesDir() / "jackcess-testV1997.mdb");
  const char* plain = "abcdefg";
  auto at = std::search(image.begin() + 2048, image.end(), plain, plain + 7);
  ASSERT_NE(at, image.end());
  const char gbk[] = "\xd6\xd0\xce\xc4\xd7\xd6" "a";  // "中文字a", 7 bytes
  std::memcpy(&*at, gbk, 7);

  struct Case {
    uint16_t code_page;
    std::u16string text;
  } cases[] = {
      {936, u"中文字a"},
      {1252, u"ÖÐÎÄ×Öa"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code_page);
    SetCodePage(image, c.code_page);
    EXPECT_EQ(FirstText(image), c.text);
    jet::storage::JetFile db(jet::storage::MemorySource(image), u"");
    EXPECT_EQ(db.header().code_page(), c.code_page);
  }
}

}  // namespace
