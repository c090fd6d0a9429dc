// Long values (see long_value.h).
#include "long_value.h"

#include "data_page.h"

#include <algorithm>
#include <unordered_set>

namespace jet::storage {
namespace {

// A row of a long-value page, with the page kept alive while it is used.
struct HeldRow {
  PageRef page;
  ByteView bytes;
};

HeldRow LongValueRow(PageChannel& channel, bool jet4, RowPointer where) {
  DataPage page(channel.Page(where.page), jet4);
  if (where.row >= page.row_count()) Corrupt();
  RowSlot slot = page.Slot(where.row);
  return HeldRow{page.page(), page.Bytes(slot)};
}

}  // namespace

void ReadLongValue(PageChannel& channel, bool jet4, ByteView field, std::vector<uint8_t>& out) {
  if (field.size() < LongValueField::kSize) Corrupt();
  const uint32_t word = field.U32(0);
  const uint32_t length = word & LongValueField::kLengthMask;
  const uint32_t kind = word & ~LongValueField::kLengthMask;
  // No value can be larger than the file that holds it.
  if (length > static_cast<uint64_t>(channel.page_count()) * channel.page_size()) Corrupt();
  if (kind == LongValueField::kInline) {
    ByteView data = field.Sub(LongValueField::kSize, length);
    out.insert(out.end(), data.data(), data.data() + data.size());
    return;
  }
  if (length == 0) return;
  RowPointer where = RowPointer::FromRaw(field.U32(4));
  if (kind == LongValueField::kSingleRow) {
    HeldRow held = LongValueRow(channel, jet4, where);
    ByteView row = held.bytes;
    if (row.size() < length) Corrupt();
    out.insert(out.end(), row.data(), row.data() + length);
    return;
  }
  if (kind != 0) Corrupt();
  // A chain: every row adds at least one byte, so it has at most `length`
  // rows; a row met twice is a loop.
  uint32_t remaining = length;
  std::unordered_set<uint32_t> seen;
  out.reserve(out.size() + std::min<uint32_t>(length, 1u << 20));  // grows as the parts arrive
  while (remaining > 0) {
    if (where.IsNull() || !seen.insert(where.raw()).second) Corrupt();
    HeldRow held = LongValueRow(channel, jet4, where);
    ByteView row = held.bytes;
    if (row.size() <= 4) Corrupt();
    uint32_t part = static_cast<uint32_t>(row.size() - 4);
    if (part > remaining) part = remaining;
    out.insert(out.end(), row.data() + 4, row.data() + 4 + part);
    remaining -= part;
    where = RowPointer::FromRaw(row.U32(0));
  }
}

}  // namespace jet::storage
