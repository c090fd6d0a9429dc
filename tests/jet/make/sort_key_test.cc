// Index keys: text in Access's General sort order, checked against entries
// Access wrote into index pages of real files, and numbers in byte order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "make/sort_key.h"
#include "platform/error/error.h"

namespace jet::make {
namespace {

std::string Hex(const std::vector<uint8_t>& b) {
  std::string s;
  char buf[4];
  for (uint8_t x : b) {
    std::snprintf(buf, sizeof buf, "%02x ", x);
    s += buf;
  }
  if (!s.empty()) s.pop_back();
  return s;
}

TEST(JetmakeSortKey, TextKeysMatchWhatAccessWrote) {
  struct Case {
    const char* text;
    const char* key;  // as found in Access-made index pages (with flag byte)
  } cases[] = {
      {"DataAccessPages", "7f 4f 4a 6d 4a 4a 4d 4d 51 6b 6b 66 4a 55 51 6b 01 00"},
      {"MSysDb", "7f 60 6b 76 6b 4f 4c 01 00"},
      {"Table1", "7f 6d 4a 4c 5e 51 38 01 00"},
      {"Fruit Salad", "7f 53 69 6f 59 6d 07 6b 4a 5e 4a 4f 01 00"},
      {"Muffin/Bread", "7f 60 6f 53 53 59 62 1e 4c 69 51 4a 4f 01 00"},
      {"Pepper, Red Bell", "7f 66 51 66 66 51 69 1a 07 69 51 4f 07 4c 51 5e 5e 01 00"},
      {"Blueberry", "7f 4c 5e 6f 51 4c 51 69 69 76 01 00"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> key;
    AppendKey(storage::ColumnType::Text, Value::Text(tv::FromUtf8(c.text)), key);
    EXPECT_EQ(Hex(key), c.key) << c.text;
  }
}

TEST(JetmakeSortKey, LatinTextHasKeysAndEveryOtherCharacterIsRefused) {
  // Accented letters sort with their letter and add accent bytes after the
  // base codes; control characters, apostrophe and hyphen leave marks.
  struct Case {
    std::u16string text;
    const char* key;  // nullptr: refused with 3251
  } cases[] = {
      {u"", "01 00"},
      {u"A000001", "4a 36 36 36 36 36 38 01 00"},
      {u"caf\u00e9", "4d 4a 53 51 01 02 02 02 0e 00"},
      {u"\u00c6\u00df\u00ff", "4a 51 6b 6b 76 01 02 02 13 00"},
      {u"a-b", "4a 4c 01 01 01 01 80 0b 06 82 00"},
      {u"\u4e2d\u6587", nullptr},                     // Chinese
      {u"A\u4e2d", nullptr},                          // one such character is enough
      {std::u16string(1, char16_t(0xD800)), nullptr}, // a lone surrogate
      {std::u16string(1, char16_t(0)), nullptr},      // NUL: no key Access wrote shows it
      {u"\u0100", nullptr},                           // the first character after Latin-1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tv::ToUtf8(c.text));
    if (c.key) {
      EXPECT_EQ(Hex(GeneralTextKey(c.text)), c.key);
      continue;
    }
    try {
      GeneralTextKey(c.text);
      ADD_FAILURE() << "key made";
    } catch (const tv::Error& e) {
      EXPECT_EQ(e.number(), tv::err::kOperationNotSupported);
      EXPECT_EQ(tv::ToUtf8(e.description()), "索引键中有无法排序的字符。");
    }
  }
  // Case does not matter; digits sort before letters; "a" < "ab" < "b".
  EXPECT_EQ(GeneralTextKey(u"ABC"), GeneralTextKey(u"abc"));
  std::vector<std::u16string> words = {u"b", u"ab", u"A000002", u"a", u"A000001", u"9", u"Z"};
  std::sort(words.begin(), words.end(),
            [](const std::u16string& x, const std::u16string& y) { return GeneralTextKey(x) < GeneralTextKey(y); });
  std::vector<std::u16string> expected = {u"9", u"a", u"A000001", u"A000002", u"ab", u"b", u"Z"};
  EXPECT_EQ(words, expected);
}

TEST(JetmakeSortKey, NumbersSortByTheirBytes) {
  std::vector<int64_t> longs = {-2147483648LL, -70000, -1, 0, 1, 255, 256, 89999, 2147483647};
  std::vector<std::vector<uint8_t>> keys;
  for (int64_t v : longs) {
    std::vector<uint8_t> k;
    AppendKey(storage::ColumnType::Long, Value::Integer(Value::Type::Long, v), k);
    keys.push_back(k);
  }
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(Hex(keys[4]), "7f 80 00 00 01");  // as Access writes the Long 1
  std::vector<double> reals = {-1e300, -2.5, -0.1, 0.0, 1e-9, 0.5, 3.0, 1e300};
  keys.clear();
  for (double v : reals) {
    std::vector<uint8_t> k;
    AppendKey(storage::ColumnType::Double, Value::Real(Value::Type::Double, v), k);
    keys.push_back(k);
  }
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  std::vector<uint8_t> null_key;
  AppendKey(storage::ColumnType::Integer, Value::Null(), null_key);
  EXPECT_EQ(Hex(null_key), "00");
  EXPECT_LT(null_key, keys.front());
  std::vector<uint8_t> k;
  EXPECT_THROW(AppendKey(storage::ColumnType::Memo, Value::Text(u"x"), k), tv::Error);
}

}  // namespace
}  // namespace jet::make
