/*
 * Compares UTF-16 text by folding one code point at a time and stopping at the first difference.
 * FoldCase does the mapping, CompareText orders two texts, and TextEqual answers equality with
 * quick ASCII checks, handing over to CompareText when a differing pair is not plain ASCII. The
 * code keeps no state.
 */
#include "sql/collation.h"

namespace jet::sql {

char32_t FoldCase(char32_t c) {
  if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x178) return 0xFF;  // Y with diaeresis
    bool odd_upper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    // In these two ranges the capitals are odd, so 0x139 becomes 0x13A; in the rest of the block
    // they are even, so 0x100 becomes 0x101.
    if (odd_upper) return (c & 1) ? c + 1 : c;
    return (c & 1) ? c : c + 1;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;  // full-width Latin
  return c;
}

namespace {

// The code point at text[i], advancing i past it; a lone surrogate stands for itself.
char32_t NextCodePoint(std::u16string_view text, size_t& i) {
  char32_t c = text[i++];
  if (c >= 0xD800 && c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
    c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
  }
  return c;
}

}  // namespace

int CompareText(std::u16string_view a, std::u16string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t x = a[i], y = b[j];
    if (x < 0x80 && y < 0x80) {  // the common case: ASCII, folded here
      ++i;
      ++j;
      if (x == y) continue;
      if (x >= U'A' && x <= U'Z') x += 32;
      if (y >= U'A' && y <= U'Z') y += 32;
    } else {
      // Whole code points are compared, as surrogate units would sort characters above U+FFFF
      // before U+FF21.
      x = FoldCase(NextCodePoint(a, i));
      y = FoldCase(NextCodePoint(b, j));
    }
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool TextEqual(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;  // folding keeps the length
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x == y) continue;
    // Restarts from the beginning, since position i may be the second half of a surrogate pair.
    if (x >= 0x80 || y >= 0x80) return CompareText(a, b) == 0;
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace jet::sql
