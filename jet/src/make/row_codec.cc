// Encodes values and rows in Jet 4's on-page layout (see row_codec.h).
#include "make/row_codec.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "make/jet4_format.h"
#include "platform/error/error.h"

namespace jet::make {

using storage::ColumnType;

namespace {

constexpr long kNumericOverflow = 3349;
constexpr long kFieldTooSmall = 3163;
// Raised for a long value whose length does not fit its three-byte field as well as for a row that
// exceeds kMaxRowSize.
constexpr long kRecordTooLarge = 3047;

[[noreturn]] void Mismatch(const storage::Column& column) {
  tv::Raise(tv::err::kTypeMismatchInCriteria,
            u"\u6570\u636e\u7c7b\u578b\u4e0d\u5339\u914d\uff1a\u5b57\u6bb5 " + column.name);  // 数据类型不匹配：字段
}

[[noreturn]] void Overflow(const storage::Column& column) {
  tv::Raise(kNumericOverflow, u"\u6570\u503c\u5b57\u6bb5\u6ea2\u51fa\uff1a" + column.name);  // 数值字段溢出：
}

// Turns any conversion error from AsNumber into a type mismatch that names the column. CoerceValue
// returns Null before calling this, so Null does not get here from there.
double Number(const storage::Column& column, const Value& v) {
  try {
    return v.AsNumber();
  } catch (const tv::Error&) {
    Mismatch(column);
  }
}

// Rounds first and tests the range afterwards, so for a Byte column 255.4 becomes 255 and passes,
// while 255.5 becomes 256 and overflows.
int64_t Whole(const storage::Column& column, const Value& v, int64_t lo, int64_t hi) {
  double d = std::nearbyint(Number(column, v));  // ties to even, as Basic's CInt/CLng
  // The test is written as a negated "in range" so that NaN, which fails both comparisons, also
  // counts as overflow. The cast below is undefined for a double outside the target range, so it
  // must stay behind this test.
  if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi))) Overflow(column);
  return static_cast<int64_t>(d);
}

// A decimal text "-123.4500" as its digits scaled to `scale` places, rounded
// half away from zero; false when it is no decimal number.
bool ScaleDecimal(std::u16string_view text, int scale, bool& negative, std::vector<uint8_t>& digits) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  std::vector<uint8_t> whole, frac;
  // `any` demands at least one digit on either side of the point: "5." and ".5" are numbers, "."
  // and "-" are not.
  bool any = false, dot = false;
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      (dot ? frac : whole).push_back(static_cast<uint8_t>(c - u'0'));
      any = true;
    } else if (c == u'.' && !dot) {
      dot = true;
    } else {
      break;
    }
  }
  int exponent = 0;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    bool eneg = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) eneg = text[i++] == u'-';
    bool edigits = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
      exponent = exponent * 10 + (text[i] - u'0');
      // Stops the exponent before it can overflow an int and limits how many zeros the padding
      // below can add. Doubles printed by NumberText stay under it, since their exponents end near
      // 308 and -324.
      if (exponent > 400) return false;
      edigits = true;
    }
    if (!edigits) return false;
    if (eneg) exponent = -exponent;
  }
  while (i < text.size() && text[i] == u' ') ++i;
  if (!any || i != text.size()) return false;
  // All digits, with the decimal point moved by the exponent and the scale.
  std::vector<uint8_t> all = whole;
  all.insert(all.end(), frac.begin(), frac.end());
  // For "-123.4500" at scale 2 the digits are 1234500 and point is 3 + 0 + 2 = 5, so 12345 is kept
  // and the next digit, 0, decides the rounding.
  int point = static_cast<int>(whole.size()) + exponent + scale;  // digits before the point after scaling
  bool round_up = false;
  // A negative point means the value is below a tenth of the last kept place, so it can only round
  // to zero. At point 0 the first digit still decides: "5e-3" at scale 2 gives 1, that is 0.01.
  if (point < 0) {
    all.clear();
  } else if (point < static_cast<int>(all.size())) {
    // Only the first dropped digit matters, because half or more rounds up in magnitude whatever
    // follows. The sign is kept apart, which makes this rounding away from zero for negative
    // numbers too.
    round_up = all[point] >= 5;
    all.resize(point);
  } else {
    all.resize(point, 0);
  }
  if (round_up) {
    // Carries through trailing nines. "9.995" at scale 2 keeps 999, which turns into 000 and then
    // gains a leading 1, giving 1000. An empty digit list takes the same path and becomes 1.
    int k = static_cast<int>(all.size()) - 1;
    for (; k >= 0 && all[k] == 9; --k) all[k] = 0;
    if (k < 0) all.insert(all.begin(), 1);
    else ++all[k];
  }
  // Leading zeros must go because callers compare digits.size() with a precision or digit limit.
  // Zero therefore comes out as an empty list, not as a single 0.
  size_t lead = 0;
  while (lead < all.size() && all[lead] == 0) ++lead;
  digits.assign(all.begin() + lead, all.end());
  // Keeps a negative zero from being stored: "-0.004" at scale 2 ends up as plain zero.
  if (digits.empty()) negative = false;
  return true;
}

std::u16string NumberText(double d) {
  char buf[64];
  // Seventeen significant digits identify a double exactly, and they also show its binary error:
  // the double 1.005 prints as 1.0049999999999999 and rounds to 1.00 at scale 2, while the text
  // "1.005" rounds to 1.01. CoerceValue uses text directly where it has it for this reason.
  std::snprintf(buf, sizeof buf, "%.17g", d);
  return tv::FromUtf8(buf);
}

bool ParseGuid(std::u16string_view t, std::vector<uint8_t>& out) {
  // {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}, stored with the first three groups little-endian.
  if (t.size() == 38 && t.front() == u'{' && t.back() == u'}') t = t.substr(1, 36);
  if (t.size() != 36) return false;
  std::vector<uint8_t> raw;
  for (size_t i = 0; i < t.size();) {
    // These are the hyphen positions of the 36-character form. The groups between them have even
    // lengths, so a pair read at i and i + 1 never straddles a hyphen or runs past the end.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (t[i] != u'-') return false;
      ++i;
      continue;
    }
    auto hex = [](char16_t c) -> int {
      if (c >= u'0' && c <= u'9') return c - u'0';
      if (c >= u'a' && c <= u'f') return c - u'a' + 10;
      if (c >= u'A' && c <= u'F') return c - u'A' + 10;
      return -1;
    };
    int hi = hex(t[i]), lo = hex(t[i + 1]);
    if (hi < 0 || lo < 0) return false;
    raw.push_back(static_cast<uint8_t>(hi * 16 + lo));
    i += 2;
  }
  // Reverses the 4-byte group and the two 2-byte groups; the last eight bytes keep their text
  // order. `out` is written only on success.
  out = {raw[3], raw[2], raw[1], raw[0], raw[5], raw[4], raw[7], raw[6]};
  out.insert(out.end(), raw.begin() + 8, raw.end());
  return true;
}

}  // namespace

// Boolean falls to the default and gives 0, since its value lives in the null mask and takes no
// bytes in the fixed area. Numeric is a sign byte plus 16 bytes of magnitude.
size_t FixedSize(ColumnType type) {
  switch (type) {
    case ColumnType::Byte: return 1;
    case ColumnType::Integer: return 2;
    case ColumnType::Long: return 4;
    case ColumnType::Currency: return 8;
    case ColumnType::Single: return 4;
    case ColumnType::Double: return 8;
    case ColumnType::DateTime: return 8;
    case ColumnType::Guid: return 16;
    case ColumnType::Numeric: return 17;
    default: return 0;
  }
}

bool IsVariable(ColumnType type) {
  return type == ColumnType::Text || type == ColumnType::Binary || type == ColumnType::Memo ||
         type == ColumnType::Ole;
}

bool IsLongValue(ColumnType type) { return type == ColumnType::Memo || type == ColumnType::Ole; }

// Differs from FixedSize for Boolean, which reports 1 here although its row data takes no bytes.
// Text and Binary report their declared maximum, not the length of a value.
uint16_t StoredLength(const storage::Column& column) {
  switch (column.type) {
    case ColumnType::Boolean: return 1;
    case ColumnType::Text:
    case ColumnType::Binary: return column.max_length;
    case ColumnType::Memo:
    case ColumnType::Ole: return 0;
    default: return static_cast<uint16_t>(FixedSize(column.type));
  }
}

std::vector<uint8_t> EncodeText(const std::u16string& text, bool compress) {
  // The two-byte prefix makes compression pay only from three characters on: 5 bytes against 6.
  // Two characters would take 4 bytes either way.
  bool can = compress && text.size() > 2 && text.size() <= kMaxCompressedChars;
  // U+0000 rules compression out as well as anything above U+00FF, and one such character makes
  // the whole text UTF-16; the two forms are not mixed within a value.
  for (size_t i = 0; can && i < text.size(); ++i) can = text[i] >= 0x01 && text[i] <= 0xFF;
  std::vector<uint8_t> out;
  if (can) {
    out.reserve(text.size() + 2);
    out.push_back(0xFF);
    out.push_back(0xFE);
    for (char16_t c : text) out.push_back(static_cast<uint8_t>(c));
  } else {
    out.reserve(text.size() * 2);
    for (char16_t c : text) Append16(out, c);
  }
  return out;
}

std::vector<uint8_t> EncodeNumeric(const std::u16string& decimal, uint8_t precision, uint8_t scale) {
  bool negative = false;
  std::vector<uint8_t> digits;
  if (!ScaleDecimal(decimal, scale, negative, digits)) tv::Raise(tv::err::kTypeMismatchInCriteria);
  if (digits.size() > precision) tv::Raise(kNumericOverflow);
  uint32_t word[4] = {0, 0, 0, 0};  // little-endian 32-bit words of the unscaled value
  // Builds the 128-bit magnitude by multiplying by ten and adding a digit, with the carry running
  // from the low word to the high one. A carry left after the fourth word means the number needs
  // more than 128 bits.
  for (uint8_t d : digits) {
    uint64_t carry = d;
    for (uint32_t& w : word) {
      uint64_t v = static_cast<uint64_t>(w) * 10 + carry;
      w = static_cast<uint32_t>(v);
      carry = v >> 32;
    }
    if (carry) tv::Raise(kNumericOverflow);
  }
  std::vector<uint8_t> out(17, 0);
  out[0] = negative ? 0x80 : 0x00;
  // 123.45 at scale 2 is 12345, which sits in word[0] and so lands in the last four bytes, out[13]
  // to out[16]. The magnitude is unsigned; the sign is only in out[0].
  for (int k = 0; k < 4; ++k) Put32(&out[1 + 4 * k], word[3 - k]);  // most significant word first
  return out;
}

// EncodeRow relies on this having run: FixedBytes picks integer(), real(), bytes() or text() by
// column type without looking at the value's own type.
Value CoerceValue(const storage::Column& column, const Value& value) {
  if (value.IsNull()) return value;
  using T = Value::Type;
  switch (column.type) {
    case ColumnType::Boolean:
      if (value.type() == T::Boolean) return value;
      return Value::Boolean(Number(column, value) != 0);
    case ColumnType::Byte: return Value::Integer(T::Byte, Whole(column, value, 0, 255));
    case ColumnType::Integer: return Value::Integer(T::Integer, Whole(column, value, -32768, 32767));
    case ColumnType::Long:
      return Value::Integer(T::Long, Whole(column, value, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max()));
    case ColumnType::Currency: {
      if (value.type() == T::Currency) return value;
      // Text and Decimal values are scaled digit by digit, so they do not lose precision through a
      // double. Empty text is left to Number, which decides whether it converts.
      std::u16string text = value.type() == T::Text || value.type() == T::Decimal ? value.text() : u"";
      if (text.empty()) text = NumberText(Number(column, value));
      bool negative = false;
      std::vector<uint8_t> digits;
      if (!ScaleDecimal(text, 4, negative, digits)) Mismatch(column);
      // The largest Currency magnitude, 2^63, has 19 digits, so longer input is out of range
      // before it is accumulated.
      if (digits.size() > 19) Overflow(column);
      uint64_t v = 0;
      for (uint8_t d : digits) {
        if (v > (std::numeric_limits<uint64_t>::max() - d) / 10) Overflow(column);
        v = v * 10 + d;
      }
      // The negative side reaches one further than the positive, as in two's complement. Negating
      // as unsigned in the next line keeps that extreme value, 2^63, well defined.
      if (v > (negative ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull)) Overflow(column);
      int64_t scaled = negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
      return Value::Integer(T::Currency, scaled);
    }
    case ColumnType::Single: {
      double d = Number(column, value);
      // Only finite values can overflow here; infinities and NaN pass through to the float
      // unchanged.
      if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) Overflow(column);
      return Value::Real(T::Single, static_cast<float>(d));
    }
    case ColumnType::Double: return Value::Real(T::Double, Number(column, value));
    case ColumnType::DateTime:
      if (value.type() == T::DateTime) return value;
      return Value::Real(T::DateTime, Number(column, value));
    case ColumnType::Text:
    case ColumnType::Memo: {
      std::u16string text;
      if (value.type() == T::Text || value.type() == T::Decimal) {
        text = value.text();
      } else if (value.type() == T::Binary || value.type() == T::Guid) {
        Mismatch(column);
      } else {
        text = value.AsText();
      }
      // max_length counts bytes at two per character, even if the text is later compressed: a
      // column with max_length 100 takes 50 characters and refuses 51. Memo has no such limit.
      if (column.type == ColumnType::Text && text.size() * 2 > column.max_length)
        tv::Raise(kFieldTooSmall, u"\u5b57\u6bb5\u592a\u5c0f\uff0c\u4e0d\u80fd\u63a5\u53d7\u6240\u8981\u6dfb\u52a0\u7684\u6570\u636e\u7684\u6570\u91cf\uff1a" + column.name);  // 字段太小，不能接受所要添加的数据的数量：
      return Value::Text(std::move(text));
    }
    case ColumnType::Binary:
    case ColumnType::Ole:
      if (value.type() != T::Binary && value.type() != T::Guid) Mismatch(column);
      if (column.type == ColumnType::Binary && value.bytes().size() > column.max_length)
        tv::Raise(kFieldTooSmall, u"\u5b57\u6bb5\u592a\u5c0f\uff1a" + column.name);
      return Value::Binary(T::Binary, value.bytes());
    case ColumnType::Guid: {
      // Sixteen raw bytes are taken as already being in stored order, so they are not rearranged
      // as ParseGuid does with text.
      if (value.type() == T::Guid || (value.type() == T::Binary && value.bytes().size() == 16))
        return Value::Binary(T::Guid, value.bytes());
      std::vector<uint8_t> g;
      if (value.type() != T::Text || !ParseGuid(value.text(), g)) Mismatch(column);
      return Value::Binary(T::Guid, std::move(g));
    }
    case ColumnType::Numeric: {
      std::u16string text = value.type() == T::Text || value.type() == T::Decimal ? value.text()
                                                                                  : NumberText(Number(column, value));
      bool negative = false;
      std::vector<uint8_t> digits;
      if (!ScaleDecimal(text, column.scale, negative, digits)) Mismatch(column);
      // Precision is tested on the significant digits, before the zeros of the normal form are put
      // in front.
      if (digits.size() > column.precision) Overflow(column);
      // Normal form: sign, whole digits, point, exactly `scale` digits.
      while (digits.size() <= column.scale) digits.insert(digits.begin(), 0);
      std::u16string out = negative ? u"-" : u"";
      for (size_t k = 0; k < digits.size(); ++k) {
        if (k == digits.size() - column.scale) out += u'.';
        out += static_cast<char16_t>(u'0' + digits[k]);
      }
      return Value::Decimal(out);
    }
  }
  Mismatch(column);
}

namespace {

std::vector<uint8_t> FixedBytes(const ColumnLayout& c, const Value& v) {
  // For Numeric this buffer is replaced by EncodeNumeric's result, which has the same 17 bytes.
  std::vector<uint8_t> b(FixedSize(c.def.type), 0);
  switch (c.def.type) {
    case ColumnType::Byte: b[0] = static_cast<uint8_t>(v.integer()); break;
    case ColumnType::Integer: Put16(b.data(), static_cast<uint32_t>(v.integer())); break;
    case ColumnType::Long: Put32(b.data(), static_cast<uint32_t>(v.integer())); break;
    case ColumnType::Currency: {
      uint64_t u = static_cast<uint64_t>(v.integer());
      Put32(b.data(), static_cast<uint32_t>(u));
      Put32(b.data() + 4, static_cast<uint32_t>(u >> 32));
      break;
    }
    case ColumnType::Single: {
      float f = static_cast<float>(v.real());
      uint32_t u;
      // Copies the bit pattern, not the numeric value, so that Put32 can write it as an integer.
      std::memcpy(&u, &f, 4);
      Put32(b.data(), u);
      break;
    }
    case ColumnType::Double:
    case ColumnType::DateTime: {
      double d = v.real();
      uint64_t u;
      std::memcpy(&u, &d, 8);
      Put32(b.data(), static_cast<uint32_t>(u));
      Put32(b.data() + 4, static_cast<uint32_t>(u >> 32));
      break;
    }
    // Copies exactly 16 bytes, so the value must hold that many; CoerceValue tests the length of
    // Binary values before making them a Guid.
    case ColumnType::Guid: std::memcpy(b.data(), v.bytes().data(), 16); break;
    case ColumnType::Numeric: b = EncodeNumeric(v.text(), c.def.precision, c.def.scale); break;
    default: break;
  }
  return b;
}

}  // namespace

std::vector<uint8_t> EncodeRow(const std::vector<ColumnLayout>& columns, const std::vector<Value>& values,
                               const LongValueSink& sink) {
  size_t num_cols = 0, fixed_end = 0, num_var = 0;
  for (const auto& c : columns) {
    // Counts by highest number, not by how many columns are passed, so gaps in the numbering keep
    // their mask bits. Numbers 0, 1 and 4 give a count of 5.
    num_cols = std::max<size_t>(num_cols, c.number + 1u);
    if (c.fixed) fixed_end = std::max(fixed_end, c.fixed_offset + FixedSize(c.def.type));
    else num_var = std::max<size_t>(num_var, c.var_index + 1u);
  }
  std::vector<uint8_t> mask((num_cols + 7) / 8, 0);
  auto set_bit = [&](uint16_t n) { mask[n / 8] |= static_cast<uint8_t>(1u << (n % 8)); };

  std::vector<uint8_t> row;
  Append16(row, static_cast<uint32_t>(num_cols));
  row.resize(2 + fixed_end, 0);
  for (size_t i = 0; i < columns.size(); ++i) {
    const ColumnLayout& c = columns[i];
    const Value& v = values[i];
    // A Null fixed column keeps its place in the row as zero bytes; only the clear mask bit tells
    // it from a stored zero.
    if (!c.fixed || v.IsNull()) continue;
    if (c.def.type == ColumnType::Boolean) {
      // For Boolean the mask bit is the value itself, so Null and False are stored alike.
      if (v.integer() != 0) set_bit(c.number);
      continue;
    }
    std::vector<uint8_t> b = FixedBytes(c, v);
    std::memcpy(row.data() + 2 + c.fixed_offset, b.data(), b.size());
    set_bit(c.number);
  }

  // Variable data: plain bytes, long values as their 12-byte field (inline when
  // small enough and the row has room, else in LVAL rows).
  std::vector<const ColumnLayout*> by_slot(num_var, nullptr);
  std::vector<size_t> slot_value(num_var, 0);
  for (size_t i = 0; i < columns.size(); ++i)
    if (!columns[i].fixed) {
      by_slot[columns[i].var_index] = &columns[i];
      slot_value[columns[i].var_index] = i;
    }
  std::vector<std::vector<uint8_t>> data(num_var);
  std::vector<bool> present(num_var, false), long_value(num_var, false);
  // Running total of the finished row. Besides the data, variable columns cost two bytes per
  // offset, two for the end offset and two for the slot count; a row without variable columns has
  // none of these.
  size_t size = row.size() + mask.size() + (num_var ? 4 + 2 * num_var : 0);
  for (size_t s = 0; s < num_var; ++s) {
    const ColumnLayout* c = by_slot[s];
    if (!c) continue;
    const Value& v = values[slot_value[s]];
    if (v.IsNull()) continue;
    present[s] = true;
    set_bit(c->number);
    if (c->def.type == ColumnType::Text) {
      data[s] = EncodeText(v.text(), c->compressed);
    } else if (c->def.type == ColumnType::Memo) {
      data[s] = EncodeText(v.text(), c->compressed);
      long_value[s] = true;
    } else if (c->def.type == ColumnType::Binary || c->def.type == ColumnType::Ole) {
      data[s] = v.bytes();
      long_value[s] = c->def.type == ColumnType::Ole;
    } else {
      // A fixed-size type kept among the variable columns (Access does so
      // with some Numeric columns): its usual bytes.
      data[s] = FixedBytes(*c, v);
    }
    // Each long value is charged only its 12-byte field at first. All other columns are thus
    // accounted for before the next loop spends the remaining room on inline data.
    size += long_value[s] ? kLongValueFieldSize : data[s].size();
  }
  // Slots compete for the room in order: a value inlined in a lower slot raises `size` and can
  // push a later one out to LVAL rows.
  for (size_t s = 0; s < num_var; ++s) {
    if (!long_value[s]) continue;
    std::vector<uint8_t> raw = std::move(data[s]);
    // Bytes 0-2 hold the length, byte 3 the storage kind and bytes 4-7 the row pointer. The rest
    // stays zero, as does the pointer when the data follows inline.
    std::vector<uint8_t> field(kLongValueFieldSize, 0);
    Put24(field.data(), static_cast<uint32_t>(raw.size()));
    // Three bytes hold at most 16777215, so a longer value would be stored with a truncated
    // length.
    if (raw.size() >= (1u << 24)) tv::Raise(kRecordTooLarge);
    if (raw.size() <= kMaxInlineLongValue && size + raw.size() <= kMaxRowSize) {
      field[3] = kLongValueInline;
      field.insert(field.end(), raw.begin(), raw.end());
      size += raw.size();
    } else {
      std::vector<std::vector<uint8_t>> chunks;
      if (raw.size() <= kMaxLongValueRow) {
        field[3] = kLongValueSingle;
        chunks.push_back(std::move(raw));
      } else {
        field[3] = kLongValueChain;
        // Chained chunks are held four bytes under the row limit. A value of 2 * step + 1 bytes
        // gives three chunks, the last with a single byte.
        const size_t step = kMaxLongValueRow - 4;
        for (size_t at = 0; at < raw.size(); at += step)
          chunks.emplace_back(raw.begin() + at, raw.begin() + std::min(raw.size(), at + step));
      }
      // The sink gets the index into `columns` and `values`, which can differ from both the slot
      // and the column number.
      Put32(field.data() + 4, sink(slot_value[s], chunks));
    }
    data[s] = std::move(field);
  }
  // `size` now equals the length the finished row will have, so the limit is enforced before any
  // variable data is appended.
  if (size > kMaxRowSize) tv::Raise(kRecordTooLarge, u"\u8bb0\u5f55\u592a\u5927\u3002");  // 记录太大。

  std::vector<uint16_t> offsets(num_var, 0);
  for (size_t s = 0; s < num_var; ++s) {
    // Offsets count from the start of the row, including the column count. An absent slot repeats
    // the offset of whatever comes next, as an empty text also does; the mask tells the two apart.
    offsets[s] = static_cast<uint16_t>(row.size());
    if (present[s]) row.insert(row.end(), data[s].begin(), data[s].end());
  }
  if (num_var) {
    Append16(row, static_cast<uint32_t>(row.size()));  // end of the variable data
    // The table runs backwards, from the end offset down to slot 0. With 4 fixed bytes and slots
    // of 5 bytes, Null and 3 bytes, the offsets are 6, 11 and 11, and the row gets 14, 11, 11, 6
    // and then the count 3.
    for (size_t s = num_var; s-- > 0;) Append16(row, offsets[s]);
    Append16(row, static_cast<uint32_t>(num_var));
  }
  // The mask comes last and can be appended only now, since both the fixed and the variable pass
  // set bits in it.
  row.insert(row.end(), mask.begin(), mask.end());
  return row;
}

}  // namespace jet::make
