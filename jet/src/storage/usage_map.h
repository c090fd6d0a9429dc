// Usage maps: which pages belong to a table (or an index), as bitmaps.
//
// A table definition points (row pointer) at a row holding its map. The row's
// first byte is the map type:
//   0 inline:    4-byte number of the first page covered, then a bitmap
//                (bit k of byte j = page start + 8j + k, low bit first);
//   1 reference: 4-byte numbers of usage-map pages (type 0x05), the i-th
//                covering pages i*B .. i*B+B-1 with B = (page size - 4) * 8;
//                each such page holds its bitmap from offset 4; 0 = none.
// Reading is lazy for reference maps (one map page at a time through the
// channel), so a scan's memory does not grow with the table.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "byte_view.h"
#include "page_channel.h"

namespace jet::storage {

class UsageMap {
 public:
  enum class Kind : uint8_t { Inline = 0, Reference = 1 };

  // Reads the map row at `where`; 3343 when it is no map.
  static UsageMap Read(PageChannel& channel, RowPointer where, bool jet4);

  // The smallest marked page >= `from`, if any. A marked page beyond the
  // image raises 3343 (the file was cut short).
  std::optional<uint32_t> NextPage(PageChannel& channel, uint32_t from) const;
  bool Contains(PageChannel& channel, uint32_t page) const;

  Kind kind() const { return kind_; }
  RowPointer location() const { return location_; }
  // Byte offset of the map row within its page (for a writer setting bits):
  // the type byte is there; for Inline, the first page covered follows it
  // and the bitmap begins at row_offset + 5.
  size_t row_offset() const { return row_offset_; }
  size_t row_length() const { return bitmap_.size() + (kind_ == Kind::Inline ? 5 : 1); }
  uint32_t inline_start_page() const { return start_page_; }
  const std::vector<uint8_t>& inline_bitmap() const { return bitmap_; }
  // Reference maps: the usage-map page of each block (0 = not allocated).
  const std::vector<uint32_t>& map_pages() const { return map_pages_; }
  // Pages one reference map page covers.
  uint32_t pages_per_map_page(uint32_t page_size) const { return (page_size - 4) * 8; }

 private:
  Kind kind_ = Kind::Inline;
  RowPointer location_;
  size_t row_offset_ = 0;
  uint32_t start_page_ = 0;
  std::vector<uint8_t> bitmap_;
  std::vector<uint32_t> map_pages_;
};

}  // namespace jet::storage
