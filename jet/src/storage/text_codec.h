// Text as the file stores it, to UTF-16.
//
// Jet 4 stores text as UTF-16LE, or (for columns flagged so) in its
// compressed form: the marker FF FE, then runs of one-byte characters (high
// byte 0) and two-byte characters, switched by a 0x00 byte. Jet 3 stores
// text in the database's code page (the header's code page): 1252 and 936
// (GBK) are decoded by tables of our own; other code pages are read as 1252.
#pragma once

#include <cstdint>
#include <string>

#include "byte_view.h"

namespace jet::storage {

// Jet 4 text value (plain or compressed UTF-16). An odd trailing byte of a
// plain value is ignored.
std::u16string DecodeJet4Text(ByteView bytes);
// Appends instead of returning (for reuse of a buffer while scanning).
void AppendJet4Text(ByteView bytes, std::u16string& out);

// Jet 3 text in code page `code_page`.
std::u16string DecodeCodePage(ByteView bytes, uint16_t code_page);
void AppendCodePage(ByteView bytes, uint16_t code_page, std::u16string& out);

}  // namespace jet::storage
