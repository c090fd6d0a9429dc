// Value codecs: a column's stored bytes to a jet::Value, for every type.
//
//   Yes/No    the row's null-mask bit (no bytes)
//   Byte      1 byte unsigned          Integer  2 bytes signed
//   Long      4 bytes signed           Currency 8 bytes signed, scaled 10^4
//   Single    4-byte IEEE              Double   8-byte IEEE
//   Date/Time 8-byte IEEE, days since 1899-12-30
//   GUID      16 bytes                 Binary   the bytes as stored
//   Numeric   17 bytes: sign (0x80 = negative), then a 128-bit magnitude as
//             four 4-byte little-endian words, most significant word first;
//             the column's scale places the decimal point
//   Text      Jet 4: UTF-16, possibly compressed; Jet 3: the code page
//   Memo/OLE  a long value (long_value.h), then as Text / as bytes
// Columns of types this engine does not know give Binary with their bytes.
#pragma once

#include <string>
#include <vector>

#include "byte_view.h"
#include "jet/value.h"
#include "page_channel.h"
#include "table_definition.h"

namespace jet::storage {

class ValueCodec {
 public:
  ValueCodec(PageChannel& channel, bool jet4, uint16_t code_page)
      : channel_(channel), jet4_(jet4), code_page_(code_page) {}

  // The value of a non-Null column whose stored bytes are `bytes`.
  Value Decode(const ColumnDefinition& column, ByteView bytes);

  // Text of a Text/Memo column, into `out` (replaced); used by fast paths.
  void DecodeText(const ColumnDefinition& column, ByteView bytes, std::u16string& out);

 private:
  PageChannel& channel_;
  bool jet4_;
  uint16_t code_page_;
  std::vector<uint8_t> long_value_;
};

// The decimal text of a stored Numeric value ("-123.4500" for scale 4).
std::u16string NumericText(ByteView bytes, uint8_t scale);

}  // namespace jet::storage
