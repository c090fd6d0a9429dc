// Index key encoding (see sort_key.h). Text: every character contributes its
// inline code; accented letters add "extra" codes after the text, control and
// similar characters "unprintable" codes with their position, some East Asian
// characters two-bit "crazy" flags. Codes per character: general_sort_codes.inc.
#include "make/sort_key.h"

#include <algorithm>
#include <cstring>

#include "platform/error/error.h"

namespace jet::make {

using storage::ColumnType;

namespace {

enum Kind : uint8_t { kSimple, kIntl, kUnprintable, kUnprintableExt, kIntlExt, kIgnored };

struct CodeRange {
  uint16_t first, last;
  Kind kind;
  uint8_t step;
  uint8_t inline_len;
  const char* inline_bytes;
  uint8_t extra_len;
  const char* extra_bytes;
  uint8_t unprintable_len;
  const char* unprintable_bytes;
  uint8_t modifier;
  uint8_t crazy;
};

const CodeRange kCodes[] = {
#include "make/general_sort_codes.inc"
};

constexpr uint8_t kEndText = 0x01;
constexpr uint8_t kEndExtraText = 0x00;
constexpr uint8_t kExtraPlaceholder = 0x02;
constexpr uint8_t kCrazyStart = 0x80;
constexpr uint8_t kCrazySuffix[] = {0xFF, 0x02, 0x80, 0xFF, 0x80};
constexpr uint8_t kCrazyUnprintableSuffix = 0xFF;
constexpr uint8_t kUnprintableMidfix = 0x06;

const CodeRange* Lookup(char16_t c) {
  auto it = std::upper_bound(std::begin(kCodes), std::end(kCodes), c,
                             [](char16_t ch, const CodeRange& r) { return ch < r.first; });
  if (it == std::begin(kCodes)) return nullptr;
  --it;
  return c <= it->last ? &*it : nullptr;
}

std::vector<uint8_t> Bytes(const char* p, size_t n) {
  return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(p), reinterpret_cast<const uint8_t*>(p) + n);
}

// Inline code of `c` in range `r`: a step-1 range counts up from its first code.
std::vector<uint8_t> InlineCode(const CodeRange& r, char16_t c) {
  std::vector<uint8_t> b = Bytes(r.inline_bytes, r.inline_len);
  if (r.step) {
    uint32_t add = static_cast<uint32_t>(c - r.first);
    for (size_t i = b.size(); i-- > 0 && add;) {
      uint32_t v = b[i] + (add & 0xFF);
      b[i] = static_cast<uint8_t>(v);
      add = (add >> 8) + (v >> 8);
    }
  }
  return b;
}

void TrimTrailing(std::vector<uint8_t>& b, uint8_t lo, uint8_t hi) {
  while (!b.empty() && b.back() >= lo && b.back() <= hi) b.pop_back();
}

[[noreturn]] void NoKey() {
  tv::Raise(tv::err::kOperationNotSupported,
            u"\u7d22\u5f15\u952e\u4e2d\u6709\u65e0\u6cd5\u6392\u5e8f\u7684\u5b57\u7b26\u3002");  // 索引键中有无法排序的字符。
}

void FlipFirstBit(std::vector<uint8_t>& b) { b[0] ^= 0x80; }

}  // namespace

std::vector<uint8_t> GeneralTextKey(const std::u16string& full) {
  std::u16string text = full.substr(0, 255);
  std::vector<uint8_t> out;
  std::vector<uint8_t> extra;  // international extra codes
  size_t extra_chars = 0;      // characters the extra codes account for
  size_t extra_prefix = 0;     // leading unprintable modifier not tied to a character
  bool have_extra = false;
  std::vector<uint8_t> unprintable;
  std::vector<uint8_t> crazy;
  size_t char_offset = 0;
  for (char16_t c : text) {
    const CodeRange* r = Lookup(c);
    if (!r) NoKey();
    size_t cur = char_offset;
    if (r->inline_len) {
      std::vector<uint8_t> code = InlineCode(*r, c);
      out.insert(out.end(), code.begin(), code.end());
      ++char_offset;
    }
    if (r->kind == kSimple || r->kind == kIgnored) continue;
    if (r->extra_len || r->modifier) {
      have_extra = true;
      if (extra_chars < cur) {
        extra.insert(extra.end(), cur - extra_chars, kExtraPlaceholder);
        extra_chars = cur;
      }
      if (r->extra_len) {
        extra.insert(extra.end(), r->extra_bytes, r->extra_bytes + r->extra_len);
        ++extra_chars;
      } else if (!extra.empty()) {
        extra.back() = static_cast<uint8_t>(extra.back() + r->modifier);
      } else {
        extra.push_back(r->modifier);
        extra_prefix = 1;
      }
    }
    if (r->unprintable_len) {
      size_t pos = cur;
      if (have_extra) pos = extra.size() + (cur - extra_chars) - extra_prefix;
      uint32_t offset = (7 + 4 * static_cast<uint32_t>(pos)) | 0x8000;
      unprintable.push_back(static_cast<uint8_t>(offset >> 8));
      unprintable.push_back(static_cast<uint8_t>(offset));
      unprintable.push_back(kUnprintableMidfix);
      unprintable.insert(unprintable.end(), r->unprintable_bytes, r->unprintable_bytes + r->unprintable_len);
    }
    if (r->crazy) crazy.push_back(r->crazy);
  }
  out.push_back(kEndText);
  TrimTrailing(extra, 0, kExtraPlaceholder);
  bool has_unprintable = !unprintable.empty(), has_crazy = !crazy.empty();
  if (!extra.empty() || has_unprintable || has_crazy) {
    out.insert(out.end(), extra.begin(), extra.end());
    if (has_crazy || has_unprintable) {
      out.push_back(kEndText);
      out.push_back(kEndText);
      if (has_crazy) {
        TrimTrailing(crazy, 3, 3);
        uint8_t cur = kCrazyStart;
        int n = 0;
        for (uint8_t f : crazy) {
          cur |= static_cast<uint8_t>(f << ((2 - n) * 2));
          if (++n == 3) {
            out.push_back(cur);
            cur = kCrazyStart;
            n = 0;
          }
        }
        if (n) out.push_back(cur);
        out.insert(out.end(), std::begin(kCrazySuffix), std::end(kCrazySuffix));
        if (has_unprintable) out.push_back(kCrazyUnprintableSuffix);
      }
      if (has_unprintable) {
        out.push_back(kEndText);
        out.insert(out.end(), unprintable.begin(), unprintable.end());
      }
    }
  }
  out.push_back(kEndExtraText);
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
