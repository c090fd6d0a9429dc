// Jet 4 rows as they are stored on a data page: column count, fixed columns,
// variable columns, the variable-offset table and the null mask; long values
// (memo, OLE) as their 12-byte field, inline or pointing at LVAL rows. Used
// by the writer of new files and by the insert of one row.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "jet/storage.h"
#include "jet/value.h"

namespace jet::make {

// One column as the row layout needs it.
struct ColumnLayout {
  storage::Column def;
  uint16_t number = 0;        // position in the row's null mask
  uint16_t var_index = 0;     // variable columns: slot in the offset table
  uint16_t fixed_offset = 0;  // fixed columns: offset after the column count
  bool fixed = false;
  bool compressed = false;    // text may be stored in Jet's compressed form
};

// Fixed size of a column type's value (0: stored in the null mask or variable).
size_t FixedSize(storage::ColumnType type);
bool IsVariable(storage::ColumnType type);
bool IsLongValue(storage::ColumnType type);
// Stored length of a column's value (Text: 2 bytes per character).
uint16_t StoredLength(const storage::Column& column);

// Text as Jet 4 stores it: UTF-16LE, or the compressed form (FF FE, then one
// byte per character) when `compress` and every character fits one byte.
std::vector<uint8_t> EncodeText(const std::u16string& text, bool compress);

// Converts a value to the engine type that `column` stores, or raises
// (3464 type mismatch, 3349 numeric overflow, 3163 text too long). Null stays Null.
Value CoerceValue(const storage::Column& column, const Value& value);

// Where a long value too big to stay in its row goes. `chunks` are the LVAL
// rows to write in order (one for a single-row value); the sink links them and
// returns the row pointer (page << 8 | row) of the first.
using LongValueSink = std::function<uint32_t(size_t column, const std::vector<std::vector<uint8_t>>& chunks)>;

// Encodes one row; `values` are coerced values in `columns` order.
std::vector<uint8_t> EncodeRow(const std::vector<ColumnLayout>& columns, const std::vector<Value>& values,
                               const LongValueSink& sink);

// The 17-byte Numeric storage of a decimal text at the column's scale.
std::vector<uint8_t> EncodeNumeric(const std::u16string& decimal, uint8_t precision, uint8_t scale);

}  // namespace jet::make
