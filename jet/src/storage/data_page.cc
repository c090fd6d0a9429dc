// Data pages and their row slots (see data_page.h).
#include "data_page.h"

namespace jet::storage {

// Checks a data page's type and row count once, then hands out row bounds, which Slot only
// computes and Bytes validates before giving access to the row.
DataPage::DataPage(PageRef page, bool jet4) : page_(std::move(page)) {
  ByteView v = View(page_);
  if (v.U8(0) != static_cast<uint8_t>(PageType::Data)) Corrupt();
  size_t count_at = jet4 ? DataPageLayout::kRowCountJet4 : DataPageLayout::kRowCountJet3;
  row_count_ = v.U16(count_at);
  row_offsets_ = count_at + 2;
  if (row_area_start() > v.size()) Corrupt();
}

RowSlot DataPage::Slot(uint16_t index) const {
  ByteView v = View(page_);
  RowSlot s;
  s.raw = v.U16(row_offsets_ + 2u * index);
  s.start = s.raw & DataPageLayout::kOffsetMask;
  // The neighbour's flags are masked off too, since a deleted row still bounds the next: offsets
  // 0x8F80 and 0x0F00 put row 1 at 0x0F00 to 0x0F80.
  s.end = index == 0 ? v.size() : (v.U16(row_offsets_ + 2u * (index - 1)) & DataPageLayout::kOffsetMask);
  return s;
}

ByteView DataPage::Bytes(const RowSlot& slot) const {
  ByteView v = View(page_);
  if (slot.start < row_area_start() || slot.end <= slot.start || slot.end > v.size()) Corrupt();
  return v.Sub(slot.start, slot.end - slot.start);
}

}  // namespace jet::storage
