/*
 * Checks the descriptions of known and unknown error numbers, and UTF-8 conversion in both
 * directions, malformed input included.
 */
#include "platform/error/error.h"

#include <gtest/gtest.h>

namespace {

TEST(Error, CarriesNumberAndStandardDescription) {
  tv::Error e(tv::err::kElementNotFound);
  EXPECT_EQ(e.number(), 35601);
  EXPECT_EQ(e.description(), u"元素未找到");
  EXPECT_EQ(tv::StandardDescription(123456), u"应用程序定义的错误或对象定义的错误");
}

TEST(Error, Utf8RoundTrip) {
  const std::u16string cases[] = {u"", u"abc", u"出现错误：", u"\U0001F600x", u"Ä|ß"};
  for (const auto& c : cases) EXPECT_EQ(tv::FromUtf8(tv::ToUtf8(c)), c);
  // The literal is split because "\xffa" would be read as one hex escape.
  EXPECT_EQ(tv::FromUtf8("\xff" "a"), u"\xFFFD" u"a");
}

}  // namespace
