// Row layout (see row_layout.h).
#include "row_layout.h"

namespace jet::storage {

size_t FixedSize(const ColumnDefinition& column) {
  switch (column.column.type) {
    case ColumnType::Boolean:
      return 0;
    case ColumnType::Byte:
      return 1;
    case ColumnType::Integer:
      return 2;
    case ColumnType::Long:
    case ColumnType::Single:
      return 4;
    case ColumnType::Currency:
    case ColumnType::Double:
    case ColumnType::DateTime:
      return 8;
    case ColumnType::Guid:
      return 16;
    case ColumnType::Numeric:
      return 17;
    default:
      return column.length;  // fixed-length Text and Binary
  }
}

void RowLayout::Crack(ByteView row, const TableDefinition& table) {
  row_ = row;
  var_offsets_.clear();
  const size_t n = row.size();
  if (table.jet4) {
    column_count_ = row.U16(0);
    fixed_start_ = 2;
  } else {
    column_count_ = row.U8(0);
    fixed_start_ = 1;
  }
  const size_t mask_size = (column_count_ + 7u) / 8u;
  if (mask_size + fixed_start_ > n) Corrupt();
  null_mask_ = row.Sub(n - mask_size, mask_size);
  const size_t data_end = n - mask_size;  // bytes before the mask

  if (table.variable_columns == 0) {
    fixed_end_ = data_end;
    return;
  }
  size_t area_end = 0;  // where the variable data must end (the offsets begin)
  if (table.jet4) {
    if (data_end < fixed_start_ + 2) Corrupt();
    uint16_t count = row.U16(data_end - 2);
    // count offsets plus eod, 2 bytes each, before the count.
    size_t table_bytes = 2u * (count + 1u);
    if (table_bytes + 2 + fixed_start_ > data_end) Corrupt();
    var_offsets_.resize(count + 1u);
    for (uint16_t i = 0; i <= count; ++i) var_offsets_[i] = row.U16(data_end - 4 - 2u * i);
    area_end = data_end - 2 - table_bytes;
  } else {
    if (data_end < fixed_start_ + 1) Corrupt();
    uint8_t count = row.U8(data_end - 1);
    size_t jumps = (n - 1) / 256;
    // eod position relative to the row, before the jump table and offsets.
    if (jumps + count + 2 + fixed_start_ > data_end) Corrupt();
    size_t offsets_at = data_end - 2 - jumps;  // offset of variable column 0
    size_t eod_at = offsets_at - count;
    if (eod_at / 256 < jumps) --jumps;  // the last jump entry is padding
    var_offsets_.resize(count + 1u);
    size_t used = 0;
    for (size_t i = 0; i <= count; ++i) {
      while (used < jumps && row.U8(data_end - 2 - used) == i) ++used;
      var_offsets_[i] = static_cast<uint16_t>(row.U8(offsets_at - i) + 256 * used);
    }
    area_end = eod_at;
  }
  // Offsets ascend from the end of the fixed area to eod.
  for (size_t i = 0; i + 1 < var_offsets_.size(); ++i)
    if (var_offsets_[i] > var_offsets_[i + 1]) Corrupt();
  fixed_end_ = var_offsets_.front();
  if (fixed_end_ < fixed_start_ || var_offsets_.back() > area_end) Corrupt();
}

bool RowLayout::HasValue(uint16_t number) const {
  if (number >= column_count_) return false;
  return (null_mask_.data()[number / 8] >> (number % 8)) & 1u;
}

bool RowLayout::Bytes(const ColumnDefinition& column, ByteView* out) const {
  if (!HasValue(column.number)) return false;
  if (column.fixed()) {
    size_t start = fixed_start_ + column.fixed_offset;
    size_t length = FixedSize(column);
    if (start + length > fixed_end_) Corrupt();
    *out = row_.Sub(start, length);
    return true;
  }
  if (column.variable_index + 1u >= var_offsets_.size()) return false;
  uint16_t start = var_offsets_[column.variable_index];
  uint16_t end = var_offsets_[column.variable_index + 1];
  *out = row_.Sub(start, end - start);
  return true;
}

}  // namespace jet::storage
