// Text decoding: Jet 4 plain and compressed UTF-16, Jet 3 code pages.
#include <gtest/gtest.h>

#include "storage/text_codec.h"

namespace {

using jet::storage::ByteView;

ByteView B(const std::string& s) { return ByteView(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

TEST(TextCodec, Jet4) {
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {std::string("a\0b\0", 4), u"ab"},
      {std::string("a\0b", 3), u"a"},  // an odd last byte is no character
      {"\xFF\xFE" "abc", u"abc"},
      {std::string("\xFF\xFE" "ab\0\x2D\x4E\x87\x65\0cd", 12), u"ab中文cd"},  // narrow, wide, narrow
      {std::string("\xFF\xFE\0\x2D\x4E", 5), u"中"},                        // starts wide
      {std::string("\xFF\xFE\0\x2D", 4), u""},                               // a cut wide character
      {"\xFF\xFE", u""},
      {"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(jet::storage::DecodeJet4Text(B(c.bytes)), c.text);
}

TEST(TextCodec, CodePages) {
  struct Case {
    uint16_t code_page;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {1252, "caf\xe9", u"café"},
      {1252, "\x80\x93\x94\x9f", u"€“”Ÿ"},
      {1252, "\x81", u"\x81"},
      {936, "\xd6\xd0\xce\xc4", u"中文"},
      {936, "a\xb0\xa1z", u"a啊z"},
      {936, "\x81\x40", u"丂"},  // GBK beyond GB2312
      {936, "\x80", u"€"},
      {936, "\xd6", u"\xFFFD"},          // a lead byte without its trail byte
      {936, "\xd6 ", u"\xFFFD "},  // an invalid trail byte stays a character
      {936, "\xff", u"\xFFFD"},
      {1250, "abc", u"abc"},  // other code pages read as 1252
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code_page);
    EXPECT_EQ(jet::storage::DecodeCodePage(B(c.bytes), c.code_page), c.text);
  }
}

}  // namespace
