// Index key encoding (see sort_key.h).
//
// A text key, ascending and without its flag byte, is laid out as
//   base codes   one or two bytes per character that has one, in text order;
//                letters ignore case, accented letters take their letter's code
//   0x01         end of the base codes
//   accents      only when some character carries an accent: one byte per
//                character with a base code, 0x02 for "no accent", the
//                trailing 0x02s left out
//   marks        only when the text holds characters without a base code
//                (control characters, apostrophe, hyphen, soft hyphen):
//                0x01 0x01 0x01, then per such character its place (0x8000 |
//                (7 + 4 * base-coded characters before it), big-endian), 0x06
//                and its mark byte
//   0x00         end of the key
// Only U+0001-U+00FF have codes here: every one of them was checked against
// keys Access wrote into index pages of its own files. Any other character
// (U+0000, everything above Latin-1, lone surrogates) makes the key refused,
// so that nothing is written whose order Access would not agree with.
#include "make/sort_key.h"

#include <algorithm>
#include <cstring>

#include "platform/error/error.h"

namespace jet::make {

using storage::ColumnType;

namespace {

constexpr uint8_t kEndBase = 0x01;
constexpr uint8_t kEndKey = 0x00;
constexpr uint8_t kNoAccent = 0x02;
constexpr uint8_t kMarkSeparator = 0x06;

// Base codes of the letters A-Z (and a-z).
constexpr uint8_t kLetterCodes[26] = {0x4A, 0x4C, 0x4D, 0x4F, 0x51, 0x53, 0x55, 0x57, 0x59, 0x5B, 0x5C, 0x5E, 0x60,
                                      0x62, 0x64, 0x66, 0x68, 0x69, 0x6B, 0x6D, 0x6F, 0x71, 0x73, 0x75, 0x76, 0x78};

// Accent bytes.
constexpr uint8_t kOrdinal = 0x03, kAcute = 0x0E, kGrave = 0x0F, kCircumflex = 0x12, kDiaeresis = 0x13,
                  kTilde = 0x19, kRing = 0x1A, kCedilla = 0x1C, kStroke = 0x21, kEth = 0x68;

// The Latin-1 letters U+00C0-U+00DF: the letters whose codes they take and
// their accent. U+00E0-U+00FE are their small forms and share their codes;
// U+00D7, U+00F7 (signs) and U+00FF are not in this table.
struct Latin1Letter {
  const char* letters;
  uint8_t accent;
};
constexpr Latin1Letter kLatin1Letters[32] = {
    {"A", kGrave}, {"A", kAcute}, {"A", kCircumflex}, {"A", kTilde}, {"A", kDiaeresis}, {"A", kRing},
    {"AE", 0},     {"C", kCedilla}, {"E", kGrave},    {"E", kAcute}, {"E", kCircumflex}, {"E", kDiaeresis},
    {"I", kGrave}, {"I", kAcute}, {"I", kCircumflex}, {"I", kDiaeresis}, {"D", kEth},   {"N", kTilde},
    {"O", kGrave}, {"O", kAcute}, {"O", kCircumflex}, {"O", kTilde}, {"O", kDiaeresis}, {nullptr, 0},
    {"O", kStroke}, {"U", kGrave}, {"U", kAcute},     {"U", kCircumflex}, {"U", kDiaeresis}, {"Y", kAcute},
    {"TH", 0},     {"SS", 0}};

// Punctuation and signs: their base code, one byte or (above 0xFF) two.
struct SignCode {
  char16_t c;
  uint16_t code;
};
constexpr SignCode kSigns[] = {
    {u'!', 0x09},      {u'"', 0x0A},      {u'#', 0x0C},      {u'$', 0x0E},      {u'%', 0x10},      {u'&', 0x12},
    {u'(', 0x14},      {u')', 0x16},      {u'*', 0x18},      {u'+', 0x2C},      {u',', 0x1A},      {u'.', 0x1C},
    {u'/', 0x1E},      {u':', 0x20},      {u';', 0x22},      {u'<', 0x2E},      {u'=', 0x30},      {u'>', 0x32},
    {u'?', 0x24},      {u'@', 0x26},      {u'[', 0x27},      {u'\\', 0x29},     {u']', 0x2A},      {u'^', 0x2B02},
    {u'_', 0x2B03},    {u'`', 0x2B07},    {u'{', 0x2B09},    {u'|', 0x2B0B},    {u'}', 0x2B0D},    {u'~', 0x2B0F},
    {u'\u00A1', 0x2B10}, {u'\u00A2', 0x34A6}, {u'\u00A3', 0x34A7}, {u'\u00A4', 0x34A8}, {u'\u00A5', 0x34A9},
    {u'\u00A6', 0x2B11}, {u'\u00A7', 0x34AA}, {u'\u00A8', 0x2B12}, {u'\u00A9', 0x34AB}, {u'\u00AB', 0x3305},
    {u'\u00AC', 0x34AC}, {u'\u00AE', 0x34AD}, {u'\u00AF', 0x2B13}, {u'\u00B0', 0x34AE}, {u'\u00B1', 0x3304},
    {u'\u00B4', 0x2B14}, {u'\u00B5', 0x34AF}, {u'\u00B6', 0x34B0}, {u'\u00B7', 0x34B1}, {u'\u00B8', 0x2B15},
    {u'\u00BB', 0x3307}, {u'\u00BC', 0x3712}, {u'\u00BD', 0x3716}, {u'\u00BE', 0x371A}, {u'\u00BF', 0x2B16},
    {u'\u00D7', 0x3309}, {u'\u00F7', 0x330A}};

// How one character enters a key: base code bytes (none for a character
// that only leaves a mark), its accent byte (0 for none) and its mark byte.
struct CharCode {
  uint8_t base[4] = {};
  uint8_t base_len = 0;
  uint8_t accent = 0;
  uint8_t mark = 0;

  void Add(uint8_t b) { base[base_len++] = b; }
  void AddLetter(char ascii) { Add(kLetterCodes[(ascii | 0x20) - 'a']); }
};

[[noreturn]] void NoKey() {
  tv::Raise(tv::err::kOperationNotSupported,
            u"\u7d22\u5f15\u952e\u4e2d\u6709\u65e0\u6cd5\u6392\u5e8f\u7684\u5b57\u7b26\u3002");  // 索引键中有无法排序的字符。
}

CharCode Mark(uint8_t mark) {
  CharCode r;
  r.mark = mark;
  return r;
}

CharCode Base(uint8_t first, int second = -1) {
  CharCode r;
  r.Add(first);
  if (second >= 0) r.Add(static_cast<uint8_t>(second));
  return r;
}

CharCode Letters(const char* ascii, uint8_t accent = 0) {
  CharCode r;
  for (const char* p = ascii; *p; ++p) r.AddLetter(*p);
  r.accent = accent;
  return r;
}

CharCode Code(char16_t c) {
  if (c == 0 || c > 0xFF) NoKey();
  // Control characters other than tab..carriage return leave a mark each,
  // numbered 3, 4, ... in character order.
  if (c <= 0x08) return Mark(static_cast<uint8_t>(c + 0x02));
  if (c >= 0x0E && c <= 0x1F) return Mark(static_cast<uint8_t>(c - 0x03));
  if (c >= 0x7F && c <= 0x9F) return Mark(static_cast<uint8_t>(c - 0x62));
  if (c == u'\'') return Mark(0x80);
  if (c == u'-') return Mark(0x82);
  if (c == 0xAD) return Mark(0x83);  // soft hyphen
  // Blanks: tab..carriage return 08 03..08 07, space 07, no-break space 08 02.
  if (c >= 0x09 && c <= 0x0D) return Base(0x08, c - 0x06);
  if (c == u' ') return Base(0x07);
  if (c == 0xA0) return Base(0x08, 0x02);
  // Digits 36, 38, ... 48; the superscript digits take their digit's code.
  if (c >= u'0' && c <= u'9') return Base(static_cast<uint8_t>(0x36 + 2 * (c - u'0')));
  if (c == 0xB9) return Base(0x38);
  if (c == 0xB2 || c == 0xB3) return Base(static_cast<uint8_t>(0x3A + 2 * (c - 0xB2)));
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
    const char letter[] = {static_cast<char>(c), 0};
    return Letters(letter);
  }
  if (c == 0xAA) return Letters("A", kOrdinal);
  if (c == 0xBA) return Letters("O", kOrdinal);
  if (c == 0xFF) return Letters("Y", kDiaeresis);
  if (c >= 0xC0 && c != 0xD7 && c != 0xF7) {
    const Latin1Letter& l = kLatin1Letters[(c - 0xC0) & 0x1F];
    return Letters(l.letters, l.accent);
  }
  for (const SignCode& s : kSigns) {
    if (s.c != c) continue;
    if (s.code > 0xFF) return Base(static_cast<uint8_t>(s.code >> 8), s.code & 0xFF);
    return Base(static_cast<uint8_t>(s.code));
  }
  NoKey();
}

void FlipFirstBit(std::vector<uint8_t>& b) { b[0] ^= 0x80; }

}  // namespace

std::vector<uint8_t> GeneralTextKey(const std::u16string& full) {
  std::u16string text = full.substr(0, 255);
  std::vector<uint8_t> out, accents, marks;
  size_t coded = 0;  // characters with a base code so far
  for (char16_t c : text) {
    CharCode code = Code(c);
    if (code.mark) {
      uint16_t place = static_cast<uint16_t>(0x8000 | (7 + 4 * coded));
      marks.insert(marks.end(), {static_cast<uint8_t>(place >> 8), static_cast<uint8_t>(place), kMarkSeparator,
                                 code.mark});
      continue;
    }
    out.insert(out.end(), code.base, code.base + code.base_len);
    if (code.accent) {
      accents.resize(coded, kNoAccent);
      accents.push_back(code.accent);
    }
    ++coded;
  }
  out.push_back(kEndBase);
  out.insert(out.end(), accents.begin(), accents.end());
  if (!marks.empty()) {
    out.insert(out.end(), {kEndBase, kEndBase, kEndBase});
    out.insert(out.end(), marks.begin(), marks.end());
  }
  out.push_back(kEndKey);
  return out;
}

bool CanIndex(ColumnType type) {
  switch (type) {
    case ColumnType::Byte:
    case ColumnType::Integer:
    case ColumnType::Long:
    case ColumnType::Currency:
    case ColumnType::Single:
    case ColumnType::Double:
    case ColumnType::DateTime:
    case ColumnType::Text:
    case ColumnType::Boolean:
    case ColumnType::Guid:
    case ColumnType::Binary:
      return true;
    default:
      return false;
  }
}

namespace {

// Binary keys: 8-byte segments, each followed by 9 when more follow, the
// last one zero-padded and followed by its length.
std::vector<uint8_t> BinaryKey(const std::vector<uint8_t>& v) {
  std::vector<uint8_t> out;
  size_t at = 0;
  for (; v.size() - at > 8; at += 8) {
    out.insert(out.end(), v.begin() + at, v.begin() + at + 8);
    out.push_back(9);
  }
  if (v.size() > at) {
    size_t n = v.size() - at;
    out.insert(out.end(), v.begin() + at, v.end());
    out.insert(out.end(), 8 - n, 0);
    out.push_back(static_cast<uint8_t>(n));
  }
  return out;
}

}  // namespace

void AppendKey(ColumnType type, const Value& value, std::vector<uint8_t>& key, bool ascending) {
  if (!CanIndex(type)) NoKey();
  if (type == ColumnType::Boolean) {  // never Null in a key: Null counts as False
    bool on = !value.IsNull() && value.integer() != 0;
    key.push_back(ascending ? 0x7F : 0x80);
    key.push_back(on == ascending ? 0x00 : 0xFF);
    return;
  }
  if (value.IsNull()) {
    key.push_back(ascending ? 0x00 : 0xFF);
    return;
  }
  key.push_back(ascending ? 0x7F : 0x80);
  std::vector<uint8_t> b;
  auto big_endian = [&](uint64_t v, size_t n) {
    b.resize(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(v >> (8 * (n - 1 - i)));
  };
  switch (type) {
    case ColumnType::Byte:
      b.push_back(static_cast<uint8_t>(value.integer()));
      break;
    case ColumnType::Integer:
      big_endian(static_cast<uint64_t>(value.integer()), 2);
      FlipFirstBit(b);
      break;
    case ColumnType::Long:
      big_endian(static_cast<uint64_t>(value.integer()), 4);
      FlipFirstBit(b);
      break;
    case ColumnType::Currency:
      big_endian(static_cast<uint64_t>(value.integer()), 8);
      FlipFirstBit(b);
      break;
    case ColumnType::Single:
    case ColumnType::Double:
    case ColumnType::DateTime: {
      uint64_t bits;
      size_t n;
      if (type == ColumnType::Single) {
        float f = static_cast<float>(value.real());
        uint32_t u;
        std::memcpy(&u, &f, 4);
        bits = u;
        n = 4;
      } else {
        double d = value.real();
        std::memcpy(&bits, &d, 8);
        n = 8;
      }
      big_endian(bits, n);
      // Positive numbers: flip the sign bit; negative: invert every byte.
      if (b[0] & 0x80) {
        for (auto& x : b) x = static_cast<uint8_t>(~x);
      } else {
        FlipFirstBit(b);
      }
      break;
    }
    case ColumnType::Text:
      b = GeneralTextKey(value.text());
      break;
    case ColumnType::Guid: {
      // The GUID in its text order (the stored form has its first three parts little-endian).
      const std::vector<uint8_t>& g = value.bytes();
      if (g.size() != 16) NoKey();
      std::vector<uint8_t> be = {g[3], g[2], g[1], g[0], g[5], g[4], g[7], g[6]};
      be.insert(be.end(), g.begin() + 8, g.end());
      b = BinaryKey(be);
      break;
    }
    case ColumnType::Binary:
      b = BinaryKey(value.bytes());
      break;
    default:
      NoKey();
  }
  if (!ascending) {
    if (type == ColumnType::Guid || type == ColumnType::Binary) {
      // Inverted, but the 9 that links one segment to the next stays.
      for (size_t i = 0; i < b.size(); ++i)
        if (i % 9 != 8 || i + 1 == b.size()) b[i] = static_cast<uint8_t>(~b[i]);
    } else {
      for (auto& x : b) x = static_cast<uint8_t>(~x);
      if (type == ColumnType::Text) b.push_back(0x00);  // the end mark stays as it is
    }
  }
  key.insert(key.end(), b.begin(), b.end());
}

}  // namespace jet::make
