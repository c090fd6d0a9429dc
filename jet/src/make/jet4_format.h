// Facts of the Jet 4 file format (4096-byte pages) that the writer of new
// files and the row insert share: page types and offsets, little-endian
// helpers, and the sizes Access keeps to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jet::make {

constexpr size_t kPageSize = 4096;

enum PageType : uint8_t {
  kHeaderPage = 0x00,
  kDataPage = 0x01,
  kTableDefPage = 0x02,
  kIndexNodePage = 0x03,
  kIndexLeafPage = 0x04,
  kUsageMapPage = 0x05,
};

// Data pages: type, 0x01, free space, owner (tdef page or "LVAL"), 4 unused
// bytes, row count, then the row offset table; rows fill from the page end.
constexpr size_t kDataRowCountOffset = 12;
constexpr size_t kDataHeaderSize = 14;
constexpr size_t kMaxRowsPerDataPage = 255;
constexpr size_t kMaxRowSize = 4060;
constexpr uint32_t kLongValueOwner = 0x4C41564C;  // "LVAL"

// Long values (memo, OLE): 12-byte field in the row; inline up to 64 bytes,
// one LVAL row up to 4076 bytes, else a chain of LVAL rows.
constexpr size_t kLongValueFieldSize = 12;
constexpr size_t kMaxInlineLongValue = 64;
constexpr size_t kMaxLongValueRow = 4076;
constexpr uint8_t kLongValueInline = 0x80;
constexpr uint8_t kLongValueSingle = 0x40;
constexpr uint8_t kLongValueChain = 0x00;
// Text is stored in Jet's compressed form only up to this many characters.
constexpr size_t kMaxCompressedChars = 1024;

// Index pages: entry bitmap at 27, entries from 0x1E0.
constexpr size_t kIndexPrevOffset = 12;
constexpr size_t kIndexNextOffset = 16;
constexpr size_t kIndexTailOffset = 20;
constexpr size_t kIndexPrefixOffset = 24;
constexpr size_t kIndexMaskOffset = 27;
constexpr size_t kIndexEntriesOffset = 0x1E0;
constexpr size_t kIndexEntrySpace = kPageSize - kIndexEntriesOffset;
// Text keys cover at most this many characters.
constexpr size_t kMaxIndexTextChars = 255;

// Usage maps: a 69-byte row; inline (type 0: start page + 64 bitmap bytes) or
// reference (type 1: 17 pointers to usage-map pages of 4092 bitmap bytes).
constexpr size_t kUsageMapRowSize = 69;
constexpr size_t kInlineMapPages = 64 * 8;
constexpr size_t kReferenceMapPages = (kPageSize - 4) * 8;
constexpr size_t kReferenceMapSlots = 17;

// Table definition: header of 63 bytes, 12 per real index, 25 per column,
// 52 per real index definition, 28 per logical index.
constexpr size_t kTdefHeaderSize = 63;
constexpr uint32_t kTdefMagic = 0x0659;
constexpr uint32_t kIndexMagic = 0x0783;
constexpr size_t kTdefRowCountOffset = 16;
constexpr size_t kTdefAutonumberOffset = 20;

// Header page: the block from 0x18 is RC4-encoded with a fixed key.
constexpr size_t kHeaderEncodedOffset = 0x18;
constexpr size_t kHeaderEncodedSize = 128;
constexpr size_t kHeaderCodePageOffset = 0x3C;
constexpr size_t kHeaderPageKeyOffset = 0x3E;
constexpr size_t kHeaderPasswordOffset = 0x42;
constexpr size_t kHeaderPasswordSize = 40;
constexpr size_t kHeaderSortOrderOffset = 0x6E;
constexpr size_t kHeaderCreationDateOffset = 0x72;
constexpr uint8_t kHeaderKey[4] = {0xC7, 0xDA, 0x39, 0x6B};

inline void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put24(uint8_t* p, uint32_t v) {
  Put16(p, v);
  p[2] = static_cast<uint8_t>(v >> 16);
}
inline void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}
inline uint32_t Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
inline uint32_t Get24(const uint8_t* p) { return Get16(p) | (p[2] << 16); }
inline uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

inline void Append16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Append32(std::vector<uint8_t>& b, uint32_t v) {
  Append16(b, v);
  Append16(b, v >> 16);
}

// RC4 over `data` in place (Jet's header block and its page encoding).
void Rc4(const uint8_t* key, size_t key_size, uint8_t* data, size_t size);

}  // namespace jet::make
