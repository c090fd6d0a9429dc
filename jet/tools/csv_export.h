// CSV export of a table in the form mdb-export prints by default: a header
// row of column names, comma separators, "\n" row ends; Text, Memo, Date/Time,
// GUID, Binary and OLE values between double quotes (quotes doubled), dates
// as "mm/dd/yy hh:mm:ss", Yes/No as 1/0, Currency with four decimals,
// Single and Double with 8 and 16 significant digits, Null as nothing.
#pragma once

#include <cstddef>
#include <string>

#include "jet/storage.h"

namespace jet::tools {

class CsvOutput {
 public:
  virtual ~CsvOutput() = default;
  virtual void Write(const char* data, size_t size) = 0;
};

// Streams `table` row by row to `out` (bounded memory however large it is).
// Returns the number of rows written. Raises tv::Error as the scan does.
size_t ExportCsv(const storage::File& file, const storage::Table& table, CsvOutput& out);

// Appends the UTF-8 text of one value as ExportCsv prints it.
void AppendCsvValue(const Value& value, std::string& out);

}  // namespace jet::tools
