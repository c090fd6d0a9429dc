/*
 * Builds tagged values and converts them to numbers or text. The type tag set by a factory decides
 * which one of four members holds the payload: integer, real, text or bytes. AsNumber, AsText and
 * equality switch on that tag, so a factory given a tag of the wrong family would leave them
 * reading a member that was never filled. Currency travels as an integer scaled by 10^4 and
 * Decimal as its text, which keeps both exact until AsNumber turns them into a double.
 */
#include "jet/value.h"

#include <cmath>
#include <cstdio>

#include "jet/calendar.h"
#include "platform/error/error.h"

namespace jet {

Value Value::Boolean(bool b) {
  Value v;
  v.type_ = Type::Boolean;
  // True is stored as -1, and AsNumber returns it as such; code testing the value should compare
  // with 0, not 1.
  v.int_ = b ? -1 : 0;
  return v;
}

// The tag is not checked here. For Currency, `i` must already be scaled by 10^4.
Value Value::Integer(Type type, int64_t i) {
  Value v;
  v.type_ = type;
  v.int_ = i;
  return v;
}

Value Value::Real(Type type, double d) {
  Value v;
  v.type_ = type;
  v.real_ = d;
  return v;
}

Value Value::Text(std::u16string text) {
  Value v;
  v.type_ = Type::Text;
  v.text_ = std::move(text);
  return v;
}

Value Value::Binary(Type type, std::vector<uint8_t> bytes) {
  Value v;
  v.type_ = type;
  v.bytes_ = std::move(bytes);
  return v;
}

// The text is not validated here; a malformed one shows up only when AsNumber fails to parse it.
Value Value::Decimal(std::u16string text) {
  Value v;
  v.type_ = Type::Decimal;
  v.text_ = std::move(text);
  return v;
}

// Judges by type alone: Text holding "12" is not numeric here, although AsNumber would convert it.
bool Value::IsNumeric() const {
  switch (type_) {
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
    case Type::Currency:
    case Type::Single:
    case Type::Double:
    case Type::DateTime:
    case Type::Decimal:
      return true;
    default:
      return false;
  }
}

namespace {

// Parses a whole decimal number ("12", " -3.5e2 "); false when it is none.
bool ParseNumber(const std::u16string& text, double* out) {
  std::string narrow;
  for (char16_t c : text) {
    // Non-ASCII characters are refused before narrowing, which would otherwise cut them down to
    // unrelated bytes.
    if (c > 0x7F) return false;
    narrow += static_cast<char>(c);
  }
  size_t b = narrow.find_first_not_of(" \t");
  if (b == std::string::npos) return false;
  // Trailing blanks must go, since strtod skips only leading ones and would leave `end` short of
  // the terminator.
  size_t e = narrow.find_last_not_of(" \t");
  narrow = narrow.substr(b, e - b + 1);
  char* end = nullptr;
  double d = std::strtod(narrow.c_str(), &end);
  // The first test catches text with no number at all, the second leftovers such as "12abc".
  if (end == narrow.c_str() || *end != '\0') return false;
  *out = d;
  return true;
}

// Widens byte by byte, which is right only for 7-bit characters; the callers pass formatted
// numbers, dates and GUIDs.
std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::u16string FormatReal(double d) {
  char buf[64];
  // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 prints as "0.3".
  std::snprintf(buf, sizeof buf, "%.15g", d);
  return Ascii(buf);
}

// Days since 1899-12-30 -> "yyyy-mm-dd hh:mm:ss" (the time part only when not midnight).
std::u16string FormatDate(double days) {
  double whole = std::floor(days);
  double frac = std::fabs(days - whole);
  // Jet stores negative dates with the time as a positive fraction of the
  // day before; floor keeps the calendar day.
  const CalendarDate date = DateOfDay(static_cast<int64_t>(whole));
  int64_t secs = static_cast<int64_t>(std::llround(frac * 86400.0));
  // A fraction within half a second of midnight rounds to 86400, which would print as 24:00:00; it
  // is held at 23:59:59 of the same day.
  if (secs >= 86400) secs = 86399;
  char buf[128];
  if (secs == 0) {
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld", static_cast<long long>(date.year),
                  static_cast<long long>(date.month), static_cast<long long>(date.day));
  } else {
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(date.year),
                  static_cast<long long>(date.month), static_cast<long long>(date.day),
                  static_cast<long long>(secs / 3600), static_cast<long long>(secs / 60 % 60),
                  static_cast<long long>(secs % 60));
  }
  return Ascii(buf);
}

std::u16string FormatGuid(const std::vector<uint8_t>& b) {
  if (b.size() != 16) return u"";
  char buf[64];
  // The first three groups are stored low byte first, hence the reversed indexes; the last eight
  // bytes print in order.
  std::snprintf(buf, sizeof buf, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[3], b[2],
                b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return Ascii(buf);
}

}  // namespace

double Value::AsNumber() const {
  switch (type_) {
    case Type::Null:
      // Relies on Raise not returning: there is no break, and control would otherwise run into the
      // integer cases.
      tv::Raise(tv::err::kInvalidUseOfNull);
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
      return static_cast<double>(int_);
    case Type::Currency:
      return static_cast<double>(int_) / 10000.0;
    case Type::Single:
    case Type::Double:
    case Type::DateTime:
      return real_;
    case Type::Text:
    case Type::Decimal: {
      double d = 0;
      if (!ParseNumber(text_, &d)) tv::Raise(tv::err::kTypeMismatch);
      return d;
    }
    case Type::Binary:
    case Type::Guid:
      break;
  }
  tv::Raise(tv::err::kTypeMismatch);
}

std::u16string Value::AsText() const {
  switch (type_) {
    case Type::Null:
      tv::Raise(tv::err::kInvalidUseOfNull);
    case Type::Boolean:
      return int_ ? u"True" : u"False";
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
      return Ascii(std::to_string(int_));
    case Type::Currency: {
      // Exact: whole units and up to four decimals, trailing zeros dropped.
      int64_t v = int_;
      bool neg = v < 0;
      // Adding 1 before negating avoids overflow for the smallest int64, whose magnitude has no
      // positive int64 form.
      uint64_t a = neg ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
      std::string s = std::to_string(a / 10000);
      uint64_t f = a % 10000;
      if (f) {
        char buf[8];
        // The leading zeros matter: 10500 leaves 500, printed as "0500" and trimmed to "05", which
        // gives "1.05".
        std::snprintf(buf, sizeof buf, "%04llu", static_cast<unsigned long long>(f));
        std::string fs = buf;
        while (!fs.empty() && fs.back() == '0') fs.pop_back();
        s += "." + fs;
      }
      return Ascii((neg ? "-" : "") + s);
    }
    case Type::Single: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.7g", real_);
      return Ascii(buf);
    }
    case Type::Double:
      return FormatReal(real_);
    case Type::DateTime:
      return FormatDate(real_);
    case Type::Text:
    case Type::Decimal:
      return text_;
    case Type::Binary: {
      std::u16string out;
      // Pairs of bytes are read as little-endian UTF-16 units; an odd last byte is left out.
      for (size_t i = 0; i + 1 < bytes_.size(); i += 2) out += static_cast<char16_t>(bytes_[i] | (bytes_[i + 1] << 8));
      return out;
    }
    case Type::Guid:
      return FormatGuid(bytes_);
  }
  return u"";
}

bool Value::operator==(const Value& o) const {
  // No conversion between types: an Integer 5 and a Long 5 differ. Two Nulls are equal here,
  // unlike in SQL.
  if (type_ != o.type_) return false;
  switch (type_) {
    case Type::Null:
      return true;
    case Type::Single:
    case Type::Double:
    case Type::DateTime:
      return real_ == o.real_;
    case Type::Text:
    case Type::Decimal:
      // Decimals compare as text, so "1.5" and "1.50" are unequal.
      return text_ == o.text_;
    case Type::Binary:
    case Type::Guid:
      return bytes_ == o.bytes_;
    default:
      return int_ == o.int_;
  }
}

}  // namespace jet
