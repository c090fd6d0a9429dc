// The storage layer beneath the SQL and DAO layers: an open Jet file, its
// user tables, a scan over a table's rows and the insert of one row.
//
// Layers below this one (page channel and codec, header, catalogue, table
// definitions, row and value codecs, long values, usage maps, indexes) are
// private to jet/src/. Errors are tv::Error with Jet's numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "jet/value.h"

namespace jet::storage {

// Column types as the file stores them.
enum class ColumnType : uint8_t {
  Boolean = 0x01,
  Byte = 0x02,
  Integer = 0x03,
  Long = 0x04,
  Currency = 0x05,
  Single = 0x06,
  Double = 0x07,
  DateTime = 0x08,
  Binary = 0x09,
  Text = 0x0A,
  Ole = 0x0B,
  Memo = 0x0C,
  Guid = 0x0F,
  Numeric = 0x10,
};

struct Column {
  std::u16string name;
  ColumnType type{};
  uint16_t max_length = 0;  // bytes as stored (Text: 2 per character in Jet 4)
  bool autonumber = false;
  uint8_t precision = 0, scale = 0;  // Numeric
};

struct Table {
  std::u16string name;
  std::vector<Column> columns;  // in the table's column order
  uint32_t row_count = 0;       // as the table definition records it
};

class RowCursor {
 public:
  virtual ~RowCursor() = default;
  // The next live row, values in the table's column order; false at the end.
  virtual bool Next(std::vector<Value>& row) = 0;
};

struct OpenOptions {
  bool exclusive = false;
  bool read_only = false;
  std::u16string password;  // compared in full; ignored for unprotected files
};

class File {
 public:
  virtual ~File() = default;
  // 3024, 3044, 3045, 3031, 3343 as in jet::DBEngine::OpenDatabase.
  static std::unique_ptr<File> Open(const std::u16string& path, const OpenOptions& options);

  virtual int jet_version() const = 0;  // 3 or 4
  virtual bool read_only() const = 0;   // opened read-only, or the file cannot be written
  virtual std::vector<std::u16string> TableNames() const = 0;  // user tables, catalogue order
  // Case-insensitive; nullptr when there is no such user table.
  virtual const Table* FindTable(std::u16string_view name) const = 0;
  virtual std::unique_ptr<RowCursor> Scan(const Table& table) const = 0;
  // Adds one row (values in column order; Null where none given; autonumbers
  // assigned here). Updates row count, autonumber, usage maps and indexes.
  // On any failure the file is left byte for byte as it was (3027 read-only,
  // 3022 duplicate key, 3026 disk full, others with their own numbers).
  virtual void InsertRow(const Table& table, const std::vector<Value>& values) = 0;
};

}  // namespace jet::storage
