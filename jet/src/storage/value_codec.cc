// Value codecs (see value_codec.h).
#include "value_codec.h"

#include "long_value.h"
#include "text_codec.h"

namespace jet::storage {
namespace {

using T = Value::Type;

// Lets the fixed-size decoders read without further length checks. Extra bytes are tolerated, not
// refused.
void Need(ByteView bytes, size_t n) {
  if (bytes.size() < n) Corrupt();
}

}  // namespace

std::u16string NumericText(ByteView bytes, uint8_t scale) {
  Need(bytes, 17);
  const bool negative = bytes.U8(0) & 0x80;
  uint32_t words[4];  // most significant first
  for (int w = 0; w < 4; ++w) words[w] = bytes.U32(1 + 4 * w);
  std::u16string digits;
  bool zero = false;
  // Long division of the 128-bit magnitude by 10, one pass per digit, lowest digit first. The
  // remainder stays below 10, so each quotient fits its word again. The first pass runs
  // unconditionally, so a zero magnitude still gives "0".
  while (!zero) {
    uint64_t rem = 0;
    zero = true;
    for (uint32_t& w : words) {
      uint64_t cur = (rem << 32) | w;
      w = static_cast<uint32_t>(cur / 10);
      rem = cur % 10;
      if (w) zero = false;
    }
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + rem));
  }
  // A 128-bit magnitude has at most 39 digits; the cap also bounds the zero padding that follows.
  if (scale > 38) scale = 38;
  while (digits.size() <= scale) digits.insert(digits.begin(), u'0');
  // The padding guarantees a digit before the point: magnitude 5 with scale 2 becomes "005", then
  // "0.05".
  if (scale > 0) digits.insert(digits.end() - scale, u'.');
  // A stored negative zero is shown without its sign, so "-0.00" does not appear.
  bool all_zero = digits.find_first_not_of(u"0.") == std::u16string::npos;
  if (negative && !all_zero) digits.insert(digits.begin(), u'-');
  return digits;
}

void ValueCodec::DecodeText(const ColumnDefinition& column, ByteView bytes, std::u16string& out) {
  out.clear();
  ByteView text = bytes;
  // A Memo's row bytes only lead to its text, so the value is gathered in `long_value_` first.
  // `text` then points into that member, which the next Memo overwrites, so one codec must not
  // decode from two threads at once.
  if (column.column.type == ColumnType::Memo) {
    long_value_.clear();
    ReadLongValue(channel_, jet4_, bytes, long_value_);
    text = ByteView(long_value_.data(), long_value_.size());
  }
  if (jet4_)
    AppendJet4Text(text, out);
  else
    AppendCodePage(text, code_page_, out);
}

Value ValueCodec::Decode(const ColumnDefinition& column, ByteView b) {
  switch (column.column.type) {
    case ColumnType::Boolean:
      return Value::Boolean(true);  // the caller decides from the null mask
    case ColumnType::Byte:
      Need(b, 1);
      return Value::Integer(T::Byte, b.U8(0));
    case ColumnType::Integer:
      Need(b, 2);
      return Value::Integer(T::Integer, b.I16(0));
    case ColumnType::Long:
      Need(b, 4);
      return Value::Integer(T::Long, b.I32(0));
    case ColumnType::Currency:
      Need(b, 8);
      // Kept as the scaled integer, so no precision is lost: 12500 stands for 1.25.
      return Value::Integer(T::Currency, b.I64(0));
    case ColumnType::Single:
      Need(b, 4);
      return Value::Real(T::Single, b.F32(0));
    case ColumnType::Double:
      Need(b, 8);
      return Value::Real(T::Double, b.F64(0));
    case ColumnType::DateTime:
      Need(b, 8);
      return Value::Real(T::DateTime, b.F64(0));
    case ColumnType::Guid:
      Need(b, 16);
      // Bytes stay in stored order; reordering is left to the code that prints them.
      return Value::Binary(T::Guid, std::vector<uint8_t>(b.data(), b.data() + 16));
    case ColumnType::Numeric:
      // The length check is made inside NumericText, which needs all 17 bytes.
      return Value::Decimal(NumericText(b, column.column.scale));
    case ColumnType::Text:
    case ColumnType::Memo: {
      std::u16string s;
      DecodeText(column, b, s);
      return Value::Text(std::move(s));
    }
    case ColumnType::Ole: {
      std::vector<uint8_t> data;
      ReadLongValue(channel_, jet4_, b, data);
      return Value::Binary(T::Binary, std::move(data));
    }
    case ColumnType::Binary:
    default:
      return Value::Binary(T::Binary, std::vector<uint8_t>(b.data(), b.data() + b.size()));
  }
}

}  // namespace jet::storage
