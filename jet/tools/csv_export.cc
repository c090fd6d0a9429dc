// CSV export (see csv_export.h).
#include "csv_export.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "jet/calendar.h"

namespace jet::tools {
namespace {

using T = Value::Type;

void AppendUtf8(const std::u16string& s, std::string& out, bool quoted) {
  // At most three bytes per UTF-16 unit (a pair takes four for two units).
  const size_t old = out.size();
  // Sized up front for the worst case so the loop can write through a raw pointer; the final
  // resize cuts the string back to what was written.
  out.resize(old + 3 * s.size());
  char* p = &out[old];
  const char16_t* in = s.data();
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = in[i];
    if (c < 0x80) {
      if (quoted && c == '"') {
        // A doubled quote may need one byte more than the unit's budget.
        size_t at = static_cast<size_t>(p - &out[0]);
        // The resize may move the buffer, so the write position is saved as an index and the
        // pointer rebuilt from it.
        out.resize(out.size() + 1);
        p = &out[at];
        *p++ = '"';
      }
      *p++ = static_cast<char>(c);
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
      // increment skips the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner has no valid UTF-8 form, so the replacement character is
      // written.
      c = 0xFFFD;
    }
    if (c < 0x800) {
      *p++ = static_cast<char>(0xC0 | (c >> 6));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *p++ = static_cast<char>(0xE0 | (c >> 12));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *p++ = static_cast<char>(0xF0 | (c >> 18));
      *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  out.resize(static_cast<size_t>(p - &out[0]));
}

// Two decimal digits of 0..99.
void Append2(int v, std::string& out) {
  // Out-of-range input would yield a non-digit character, so callers must reduce the value to
  // 0..99 first.
  out += static_cast<char>('0' + v / 10);
  out += static_cast<char>('0' + v % 10);
}

void AppendInteger(int64_t v, std::string& out) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendReal(double v, int digits, std::string& out) {
  char buf[64];
  // to_chars ignores the locale, so the decimal point cannot turn into a comma and split the
  // field.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
  out.append(buf, r.ptr);
}

// Four decimals of a value scaled by 10^4, exactly.
void AppendCurrency(int64_t scaled, std::string& out) {
  // Negating in unsigned arithmetic also works for the smallest int64.
  uint64_t mag = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  // The sign is written separately because the whole part may be 0: -500 gives "-0.0500".
  if (scaled < 0) out += '-';
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, mag / 10000);
  out.append(buf, r.ptr);
  const int frac = static_cast<int>(mag % 10000);
  out += '.';
  Append2(frac / 100, out);
  Append2(frac % 100, out);
}

// Days since 1899-12-30 to "mm/dd/yy hh:mm:ss".
void AppendDate(double days, std::string& out) {
  // Values that cannot be shown become day 0, so they print as 12/30/99 00:00:00. The check must
  // precede the cast, which is undefined for NaN or huge values.
  if (!std::isfinite(days) || days >= 2958466.0 || days <= -657435.0) days = 0;  // outside 100-01-01 .. 9999-12-31
  int64_t day = static_cast<int64_t>(days);  // towards zero, as the time part is |fraction|
  // For -1.25 the day is -1 and the time 0.25 * 86400 = 21600 seconds, which prints as 12/29/99
  // 06:00:00.
  int64_t secs = std::llround(std::fabs(days - static_cast<double>(day)) * 86400.0);
  if (secs >= 86400) {  // rounds up to the next day's midnight
    secs = 0;
    ++day;
  }
  const CalendarDate date = DateOfDay(day);
  // The century is dropped, so 1905 and 2005 both print as 05.
  int64_t yy = ((date.year % 100) + 100) % 100;
  Append2(static_cast<int>(date.month), out);
  out += '/';
  Append2(static_cast<int>(date.day), out);
  out += '/';
  Append2(static_cast<int>(yy), out);
  out += ' ';
  Append2(static_cast<int>(secs / 3600), out);
  out += ':';
  Append2(static_cast<int>(secs / 60 % 60), out);
  out += ':';
  Append2(static_cast<int>(secs % 60), out);
}

void AppendGuid(const std::vector<uint8_t>& b, std::string& out) {
  // Any other length appends nothing, which leaves the caller's pair of quotes empty.
  if (b.size() != 16) return;
  char buf[48];
  // As mdb-export prints it: no hyphen between the last two groups.
  std::snprintf(buf, sizeof buf, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X%02X%02X}", b[3], b[2],
                b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  out += buf;
}

}  // namespace

void AppendCsvValue(const Value& v, std::string& out) {
  switch (v.type()) {
    case T::Null:
      // Null is an empty field, while empty text is written as two quotes, so a reader can tell
      // them apart.
      return;
    case T::Boolean:
      // Tests for nonzero because true is stored as -1.
      out += v.integer() ? '1' : '0';
      return;
    case T::Byte:
    case T::Integer:
    case T::Long:
      AppendInteger(v.integer(), out);
      return;
    case T::Currency:
      AppendCurrency(v.integer(), out);
      return;
    case T::Single:
      AppendReal(static_cast<float>(v.real()), 8, out);
      return;
    case T::Double:
      AppendReal(v.real(), 16, out);
      return;
    case T::DateTime:
      out += '"';
      AppendDate(v.real(), out);
      out += '"';
      return;
    case T::Text:
      out += '"';
      AppendUtf8(v.text(), out, true);
      out += '"';
      return;
    case T::Decimal:
      // A Decimal already holds its digits as text and goes out unquoted, like the other numbers.
      AppendUtf8(v.text(), out, false);
      return;
    case T::Guid:
      out += '"';
      AppendGuid(v.bytes(), out);
      out += '"';
      return;
    case T::Binary:
      out += '"';
      // The bytes go out raw, with only quotes doubled, so a row with binary data need not be
      // valid UTF-8.
      for (uint8_t b : v.bytes()) {
        if (b == '"') out += '"';
        out += static_cast<char>(b);
      }
      out += '"';
      return;
  }
}

size_t ExportCsv(const storage::File& file, const storage::Table& table, CsvOutput& out) {
  std::string buf;
  buf.reserve(1 << 17);
  for (size_t i = 0; i < table.columns.size(); ++i) {
    if (i) buf += ',';
    AppendUtf8(table.columns[i].name, buf, false);
  }
  buf += '\n';
  auto cursor = file.Scan(table);
  std::vector<Value> row;
  size_t rows = 0;
  // The same `row` vector is handed to the cursor each time, so its values must be written out
  // before the next call.
  while (cursor->Next(row)) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) buf += ',';
      AppendCsvValue(row[i], buf);
    }
    buf += '\n';
    ++rows;
    // Checked only between rows, so output goes out in pieces of at least 64 KiB and a row is
    // never split between two writes.
    if (buf.size() >= (1 << 16)) {
      out.Write(buf.data(), buf.size());
      buf.clear();
    }
  }
  // Writes whatever is left, including the header line of a table without rows. The length may be
  // 0 if the last row has just triggered a write.
  out.Write(buf.data(), buf.size());
  return rows;
}

}  // namespace jet::tools
