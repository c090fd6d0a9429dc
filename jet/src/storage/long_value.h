// Long values: the contents of Memo and OLE columns.
//
// In the row, such a column holds a 12-byte field: length (low 30 bits of a
// 4-byte word) and kind (its top bits), a row pointer, 4 unused bytes. Kinds:
//   0x80  inline: the value follows the field in the row;
//   0x40  one other row: the value is the whole row the pointer names, on a
//         long-value page (a data page owned by "LVAL");
//   0x00  a chain: each row starts with the pointer to the next row (0 at the
//         end) and holds the next part of the value after it.
// Reading checks every pointer, length and the chain's length against the
// file (a loop or an overlong chain raises 3343).
#pragma once

#include <cstdint>
#include <vector>

#include "byte_view.h"
#include "page_channel.h"

namespace jet::storage {

struct LongValueField {
  static constexpr size_t kSize = 12;
  static constexpr uint32_t kInline = 0x80000000u;
  static constexpr uint32_t kSingleRow = 0x40000000u;
  static constexpr uint32_t kLengthMask = 0x3FFFFFFFu;
};

// Appends the value that `field` (the column's bytes in the row) describes.
void ReadLongValue(PageChannel& channel, bool jet4, ByteView field, std::vector<uint8_t>& out);

}  // namespace jet::storage
