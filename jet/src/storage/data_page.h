// A data page (page type 0x01): rows of one table, or long-value rows when
// the owner field holds "LVAL".
//
// Layout: type (1), unknown (1), free space (2), owner = first table-
// definition page (4), [Jet 4: 4 unknown], row count (2), then one 2-byte
// offset per row. Rows are stored from the end of the page towards its
// start: row i runs from its offset to the offset of row i-1 (or to the end
// of the page for row 0). The top bits of an offset are flags:
//   0x8000  deleted: not a live row (also set on the target of an overflow
//           pointer, which is reached only through that pointer),
//   0x4000  overflow pointer: the row holds a 4-byte row pointer to the page
//           and row where the row's data now lives.
#pragma once

#include <cstdint>

#include "byte_view.h"
#include "page_channel.h"

namespace jet::storage {

struct DataPageLayout {
  static constexpr size_t kFreeSpace = 2;
  static constexpr size_t kOwner = 4;
  static constexpr size_t kRowCountJet3 = 8;
  static constexpr size_t kRowCountJet4 = 12;
  static constexpr uint16_t kDeletedFlag = 0x8000;
  static constexpr uint16_t kOverflowFlag = 0x4000;
  static constexpr uint16_t kOffsetMask = 0x1FFF;
  static constexpr uint32_t kLongValueOwner = 0x4C41564C;  // "LVAL"
};

struct RowSlot {
  uint16_t raw = 0;  // the stored offset with its flags
  size_t start = 0;  // first byte of the row within the page
  size_t end = 0;    // one past its last byte
  bool deleted() const { return raw & DataPageLayout::kDeletedFlag; }
  bool overflow() const { return raw & DataPageLayout::kOverflowFlag; }
  size_t length() const { return end - start; }
};

class DataPage {
 public:
  // `page` must be a data page (checked: 3343 otherwise).
  DataPage(PageRef page, bool jet4);

  uint32_t owner() const { return View(page_).U32(DataPageLayout::kOwner); }
  uint16_t row_count() const { return row_count_; }
  // Row `index` (< row_count()). Its bounds are checked only by Bytes().
  RowSlot Slot(uint16_t index) const;
  // The bytes of a row; 3343 when its bounds are not inside the row area.
  ByteView Bytes(const RowSlot& slot) const;
  const PageRef& page() const { return page_; }
  // First byte after the row-offset table (where row data may begin).
  size_t row_area_start() const { return row_offsets_ + 2u * row_count_; }

 private:
  PageRef page_;
  size_t row_offsets_;
  uint16_t row_count_;
};

}  // namespace jet::storage
