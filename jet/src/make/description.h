// jetmake's description of a new database (JSON, see jetmake --help): the code
// page and the tables with their columns, indexes and rows.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "jet/storage.h"
#include "jet/value.h"

namespace jet::make {

class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct IndexDescription {
  std::u16string name;
  std::vector<size_t> columns;  // positions in the table's columns
  bool primary = false;
  bool unique = false;          // primary implies unique
};

struct TableDescription {
  std::u16string name;
  std::vector<storage::Column> columns;
  std::vector<IndexDescription> indexes;
  std::vector<std::vector<Value>> rows;  // in column order; Null where not given
};

struct Description {
  uint16_t code_page = 1252;
  std::vector<TableDescription> tables;
};

// Parses and checks a description. Raises DescriptionError naming the table,
// column or row at fault; a "password" member anywhere is refused.
Description ParseDescription(std::string_view json);

// Days since 1899-12-30 of "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS"; false when
// the text is no such date.
bool ParseDateTime(std::string_view text, double& days);

}  // namespace jet::make
