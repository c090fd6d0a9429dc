// Index keys as Jet 4 stores them in index pages: per key column a flag byte
// (0x7F ascending value, 0x00 Null) and the value's sortable bytes, so that
// entries sort by plain byte comparison. Text uses Access's General sort order
// (Access 2000-2007 "General", later "General - Legacy") for the characters
// U+0001-U+00FF; a text holding any other character has no key here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jet/storage.h"
#include "jet/value.h"

namespace jet::make {

// True when index keys over this column type can be encoded.
bool CanIndex(storage::ColumnType type);

// Appends one key column (flag byte and value bytes). `value` must already be
// coerced to the column's type. A descending column stores every byte
// inverted (flag 0x80, Null 0xFF). Raises 3251 for a column type or a
// character that has no key encoding.
void AppendKey(storage::ColumnType type, const Value& value, std::vector<uint8_t>& key, bool ascending = true);

// The General sort bytes of a text (no flag byte), as AppendKey writes them.
// Raises 3251 for a character outside U+0001-U+00FF.
std::vector<uint8_t> GeneralTextKey(const std::u16string& text);

}  // namespace jet::make
