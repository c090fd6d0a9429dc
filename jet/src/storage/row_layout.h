// The layout of one stored row: where each column's bytes are.
//
// Jet 4 row:  column count (2) | fixed area | variable data |
//             eod (2) | variable offsets, last column first (2 each) |
//             variable count (2) | null mask ((count + 7) / 8)
// Jet 3 row:  column count (1) | fixed area | variable data |
//             eod (1) | variable offsets, last first (1 each) |
//             jump table (1 each) | variable count (1) | null mask
// In Jet 3 an offset is one byte; the jump table lists, for each further 256
// bytes of the row, the first variable column whose offset lies past that
// boundary (a last entry of 0xFF is padding). A table without variable
// columns stores no eod, offsets or count. The null mask has one bit per
// column number (low bit first): 1 = the column holds a value; for Yes/No
// columns the bit is the value itself.
#pragma once

#include <cstdint>
#include <vector>

#include "byte_view.h"
#include "table_definition.h"

namespace jet::storage {

// Bytes a fixed column takes in the fixed area: the size of its type (the
// definition's length only for fixed Text and Binary columns).
size_t FixedSize(const ColumnDefinition& column);

class RowLayout {
 public:
  // Cracks `row` of a table; 3343 when its structure does not fit its bytes.
  // Reuses this object's buffers.
  void Crack(ByteView row, const TableDefinition& table);

  uint16_t column_count() const { return column_count_; }
  // The null-mask bit of column number `number` (false beyond the mask).
  bool HasValue(uint16_t number) const;
  // The stored bytes of `column`; false when it is Null (including columns
  // added after this row was written). Yes/No columns: use HasValue.
  bool Bytes(const ColumnDefinition& column, ByteView* out) const;

  size_t fixed_start() const { return fixed_start_; }
  size_t fixed_end() const { return fixed_end_; }
  const std::vector<uint16_t>& variable_offsets() const { return var_offsets_; }

 private:
  ByteView row_;
  ByteView null_mask_;
  uint16_t column_count_ = 0;
  size_t fixed_start_ = 0;
  size_t fixed_end_ = 0;
  std::vector<uint16_t> var_offsets_;  // variable count + 1 entries (last = eod)
};

}  // namespace jet::storage
