/*
 * Checks how jet::Value turns into text and numbers, and that Null stays distinct from empty text,
 * with the error raised when Null is read as text.
 */
#include "jet/value.h"
#include "platform/error/error.h"

#include <gtest/gtest.h>

namespace {

using jet::Value;
using T = Value::Type;

// Currency counts ten-thousandths, so 123450 reads 12.345 without trailing zeros. Dates count days
// from 1899-12-30 and the fraction is the time: 36526.75 is 18:00 on 2000-01-01, while a whole
// number shows no time.
TEST(Value, TextForms) {
  struct Case {
    Value value;
    std::u16string text;
  } cases[] = {
      {Value::Boolean(true), u"True"},
      {Value::Integer(T::Long, -42), u"-42"},
      {Value::Integer(T::Currency, 123450), u"12.345"},
      {Value::Integer(T::Currency, -10000), u"-1"},
      {Value::Real(T::Double, 0.5), u"0.5"},
      {Value::Real(T::DateTime, 0), u"1899-12-30"},
      {Value::Real(T::DateTime, 36526.75), u"2000-01-01 18:00:00"},
      {Value::Real(T::DateTime, -1), u"1899-12-29"},
      {Value::Text(u"中文"), u"中文"},
      {Value::Text(u""), u""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.AsText(), c.text);
}

TEST(Value, NullIsNotEmptyText) {
  EXPECT_TRUE(Value().IsNull());
  EXPECT_FALSE(Value::Text(u"").IsNull());
  EXPECT_NE(Value(), Value::Text(u""));
  try {
    (void)Value().AsText();
    FAIL();
  } catch (const tv::Error& e) {
    EXPECT_EQ(e.number(), tv::err::kInvalidUseOfNull);
  }
}

TEST(Value, Numbers) {
  EXPECT_DOUBLE_EQ(Value::Text(u" 12.5 ").AsNumber(), 12.5);
  EXPECT_DOUBLE_EQ(Value::Integer(T::Currency, 25000).AsNumber(), 2.5);
  EXPECT_THROW((void)Value::Text(u"abc").AsNumber(), tv::Error);
}

}  // namespace
