// Text decoding (see text_codec.h).
#include "text_codec.h"

namespace jet::storage {
namespace {

#include "cp936_table.inc"

// Code page 1252 for 0x80..0x9F (0 = undefined; the rest is Latin-1).
const char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr char16_t kReplacement = 0xFFFD;

// Each byte yields exactly one UTF-16 unit, so no input is rejected or shortened.
void Append1252(ByteView bytes, std::u16string& out) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    uint8_t b = bytes.data()[i];
    if (b >= 0x80 && b < 0xA0) {
      char16_t c = kCp1252High[b - 0x80];
      out += c ? c : static_cast<char16_t>(b);  // undefined ones as Windows maps them
    } else {
      out += static_cast<char16_t>(b);
    }
  }
}

void Append936(ByteView bytes, std::u16string& out) {
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = p[i];
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
    } else if (b == 0x80) {
      // A lone 0x80 is the euro sign, which is why lead bytes start at 0x81 in the index below.
      out += char16_t(0x20AC);
    } else if (b == 0xFF || i + 1 >= n) {
      // 0xFF leads no pair, and a lead byte at the very end has no trail byte to read.
      out += kReplacement;
    } else {
      uint8_t t = p[i + 1];
      if (t < 0x40 || t == 0xFF || t == 0x7F) {
        out += kReplacement;  // the trail byte starts the next character
        continue;
      }
      // One row of 191 entries per lead byte 0x81..0xFE, one column per trail byte 0x40..0xFE. The
      // pair B0 A1 reads entry 47 * 191 + 97 = 9074.
      char16_t c = kCp936Pairs[(b - 0x81) * 191 + (t - 0x40)];
      out += c ? c : kReplacement;
      // The trail byte is consumed even when the table has no character, so an unmapped pair gives
      // a single replacement.
      ++i;
    }
  }
}

}  // namespace

void AppendJet4Text(ByteView bytes, std::u16string& out) {
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
    // At most one character per byte after the marker.
    const size_t old = out.size();
    out.resize(old + n - 2);
    char16_t* o = &out[old];
    bool compressed = true;
    size_t i = 2;
    // Starts in one-byte mode. FF FE 41 00 2D 4E 00 42 gives 0041, then a switch, 4E2D, a switch
    // back, and 0042.
    while (i < n) {
      if (p[i] == 0) {
        compressed = !compressed;
        ++i;
      } else if (compressed) {
        *o++ = static_cast<char16_t>(p[i]);
        ++i;
      } else {
        // Half a two-byte character at the end is dropped, as in the plain form.
        if (i + 1 >= n) break;
        *o++ = static_cast<char16_t>(p[i] | (p[i + 1] << 8));
        i += 2;
      }
    }
    // Switch bytes and two-byte characters use fewer units than were reserved, so the surplus is
    // cut off.
    out.resize(static_cast<size_t>(o - out.data()));
    return;
  }
  const size_t old = out.size();
  out.resize(old + n / 2);
  char16_t* o = &out[old];
  for (size_t i = 0; i + 1 < n; i += 2) *o++ = static_cast<char16_t>(p[i] | (p[i + 1] << 8));
}

std::u16string DecodeJet4Text(ByteView bytes) {
  std::u16string s;
  AppendJet4Text(bytes, s);
  return s;
}

void AppendCodePage(ByteView bytes, uint16_t code_page, std::u16string& out) {
  if (code_page == 936)
    Append936(bytes, out);
  else
    Append1252(bytes, out);
}

std::u16string DecodeCodePage(ByteView bytes, uint16_t code_page) {
  std::u16string s;
  AppendCodePage(bytes, code_page, s);
  return s;
}

}  // namespace jet::storage
