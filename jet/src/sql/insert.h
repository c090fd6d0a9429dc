// The row that an INSERT adds: each literal converted to its column's type as
// Jet converts it, Null in every column the statement does not name (storage
// assigns autonumbers there).
#pragma once

#include <vector>

#include "jet/storage.h"
#include "jet/value.h"
#include "sql/statement.h"

namespace jet::sql {

// Values in the table's column order. Raises 3127 for a name that is no
// column, 3134 for a column named twice, 3346 when the numbers of columns and
// values differ, and what ConvertLiteral raises.
std::vector<Value> BuildInsertRow(const InsertStatement& statement, const storage::Table& table);

// A literal (Null, Long, Double or Text) as a value of the column: numbers to
// text and numeric text to numbers, as Jet does; 3464 for text that is no
// number in a number column or any literal in a binary column, 3349 for a
// number beyond the column's range, 3163 for text longer than the column.
Value ConvertLiteral(const Value& literal, const storage::Column& column);

}  // namespace jet::sql
