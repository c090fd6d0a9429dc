// Long values (Memo, OLE): inline, in one other row, in a chain of rows; and
// every way a damaged field or chain is refused.
#include <gtest/gtest.h>

#include "image_builder.h"
#include "storage/long_value.h"

namespace {

using namespace jet_test;
using jet::storage::ByteView;

constexpr uint32_t kInline = 0x80000000u, kSingle = 0x40000000u;

struct Case {
  const char* name;
  std::vector<uint8_t> field;
  std::string expected;  // the value; empty with error != 0
  long error;
};

TEST(LongValue, ReadsEveryKindAndRefusesDamage) {
  std::string big(4000, 'x');
  std::string part2(3000, 'y');
  std::vector<std::vector<uint8_t>> pages = {
      std::vector<uint8_t>(kPage, 0),
      // page 1: a single-row value; the first part of a chain (next: 2/0); a
      // row that points at itself; a short row.
      DataPage(kLval, {Bytes("single row value"), Cat(Le32((2 << 8) | 0), Bytes(big.c_str())),
                       Cat(Le32((1 << 8) | 2), Bytes("loop")), Bytes("abc")}),
      // page 2: the last part of the chain.
      DataPage(kLval, {Cat(Le32(0), Bytes(part2.c_str()))}),
      // page 3: not a data page.
      std::vector<uint8_t>(kPage, 0x02),
  };
  auto channel = Channel(pages);
  Case cases[] = {
      {"inline", Cat(Field(kInline | 5, 0, 0), Bytes("hello")), "hello", 0},
      {"inline empty", Field(kInline | 0, 0, 0), "", 0},
      {"single row", Field(kSingle | 16, 1, 0), "single row value", 0},
      {"single row, shorter use", Field(kSingle | 6, 1, 0), "single", 0},
      {"chain", Field(7000, 1, 1), big + part2, 0},
      {"chain, value ends within a part", Field(4100, 1, 1), big + part2.substr(0, 100), 0},
      {"inline longer than the field", Cat(Field(kInline | 50, 0, 0), Bytes("hello")), "", 3343},
      {"field too short", Le32(kInline | 1), "", 3343},
      {"single row shorter than the length", Field(kSingle | 100, 1, 3), "", 3343},
      {"chain ends early", Field(8000, 1, 1), "", 3343},
      {"chain loops", Field(100000, 1, 2), "", 3343},
      {"row number beyond the page", Field(kSingle | 3, 1, 9), "", 3343},
      {"page beyond the file", Field(kSingle | 3, 77, 0), "", 3343},
      {"not a data page", Field(kSingle | 3, 3, 0), "", 3343},
      {"length beyond the file", Field(0x3FFFFFFF, 1, 1), "", 3343},
      {"unknown kind", Field(0xC0000003u, 1, 0), "", 3343},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> out;
    try {
      jet::storage::ReadLongValue(channel, true, ByteView(c.field.data(), c.field.size()), out);
      EXPECT_EQ(c.error, 0);
      EXPECT_EQ(std::string(out.begin(), out.end()), c.expected);
    } catch (const tv::Error& e) {
      EXPECT_EQ(e.number(), c.error);
    }
  }
}

}  // namespace
