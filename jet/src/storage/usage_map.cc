// Usage maps (see usage_map.h).
#include "usage_map.h"

#include "data_page.h"

namespace jet::storage {
namespace {

// The first set bit at or after `bit` in `bits`, or -1.
int64_t NextBit(const uint8_t* bits, size_t bytes, uint64_t bit) {
  // Whole zero bytes are skipped, so sparse maps are passed over eight pages at a time.
  for (uint64_t byte = bit / 8; byte < bytes; ++byte) {
    uint8_t b = bits[byte];
    // Only the first byte is masked: for bit 11 the mask is 0xF8, which hides bits 8 to 10.
    if (byte == bit / 8) b &= static_cast<uint8_t>(0xFFu << (bit % 8));
    if (b == 0) continue;
    for (int k = 0; k < 8; ++k)
      if (b & (1u << k)) return static_cast<int64_t>(byte * 8 + k);
  }
  return -1;
}

}  // namespace

UsageMap UsageMap::Read(PageChannel& channel, RowPointer where, bool jet4) {
  DataPage page(channel.Page(where.page), jet4);
  if (where.row >= page.row_count()) Corrupt();
  RowSlot slot = page.Slot(where.row);
  ByteView row = page.Bytes(slot);
  UsageMap map;
  map.location_ = where;
  map.row_offset_ = slot.start;
  switch (row.U8(0)) {
    case 0:
      map.kind_ = Kind::Inline;
      map.start_page_ = row.U32(1);
      // The bitmap is copied, so an inline map can be searched later without its page.
      map.bitmap_.assign(row.data() + 5, row.data() + row.size());
      break;
    case 1: {
      map.kind_ = Kind::Reference;
      // Zero entries are kept, because an entry's position decides which pages it covers. Fewer
      // than four trailing bytes are ignored.
      for (size_t off = 1; off + 4 <= row.size(); off += 4) map.map_pages_.push_back(row.U32(off));
      break;
    }
    default:
      Corrupt();
  }
  return map;
}

std::optional<uint32_t> UsageMap::NextPage(PageChannel& channel, uint32_t from) const {
  const uint32_t count = channel.page_count();
  if (kind_ == Kind::Inline) {
    // The test keeps the unsigned subtraction from wrapping when the search starts before the map.
    // With start page 100 and `from` 111 the search begins at bit 11.
    uint64_t bit = from > start_page_ ? from - start_page_ : 0;
    int64_t found = NextBit(bitmap_.data(), bitmap_.size(), bit);
    if (found < 0) return std::nullopt;
    // Summed in 64 bits, so the page number cannot wrap before it is compared with the page count.
    uint64_t page = start_page_ + static_cast<uint64_t>(found);
    if (page >= count) Corrupt();  // pages of the table are missing: truncated
    return static_cast<uint32_t>(page);
  }
  const uint64_t per = pages_per_map_page(channel.page_size());
  // With 4096-byte pages a block covers 32736 pages, so `from` 40000 starts in block 1 at bit
  // 7264. Later blocks begin beyond `from` and are searched from bit 0.
  for (uint64_t i = from / per; i < map_pages_.size(); ++i) {
    uint64_t first = i * per;
    if (map_pages_[i] == 0) continue;
    PageRef page = channel.Page(map_pages_[i], PageType::UsageMap);
    uint64_t bit = from > first ? from - first : 0;
    int64_t found = NextBit(page->data() + 4, page->size() - 4, bit);
    if (found < 0) continue;
    uint64_t number = first + static_cast<uint64_t>(found);
    if (number >= count) Corrupt();
    return static_cast<uint32_t>(number);
  }
  return std::nullopt;
}

bool UsageMap::Contains(PageChannel& channel, uint32_t page) const {
  auto next = NextPage(channel, page);
  return next && *next == page;
}

}  // namespace jet::storage
