// The storage layer beneath the SQL and DAO layers: an open Jet file, its
// user tables, a scan over a table's rows and the insert of one row.
//
// Layers below this one (page channel and codec, header, catalogue, table
// definitions, row and value codecs, long values, usage maps, indexes) are
// private to jet/src/. Errors are tv::Error with Jet's numbers.
#pragma once

#include <cstdint>
#include <functional>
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

// What a query needs of a scan, so that the storage layer may decode no more
// than that. The cursor yields only the rows that `accept` takes (every row
// when it is empty), each in the table's column order, holding at least the
// values of `test_columns` and `result_columns`; other positions may be Null.
// `accept` sees a row whose `test_columns` are decoded.
struct ScanRequest {
  std::vector<size_t> test_columns;
  std::function<bool(const std::vector<Value>& row)> accept;
  std::vector<size_t> result_columns;
};

// The scan of a request over a full scan: decodes everything, filters here.
class FilteringCursor : public RowCursor {
 public:
  FilteringCursor(std::unique_ptr<RowCursor> all, std::function<bool(const std::vector<Value>&)> accept)
      : all_(std::move(all)), accept_(std::move(accept)) {}
  bool Next(std::vector<Value>& row) override {
    while (all_->Next(row)) {
      if (!accept_ || accept_(row)) return true;
    }
    return false;
  }

 private:
  std::unique_ptr<RowCursor> all_;
  std::function<bool(const std::vector<Value>&)> accept_;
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
  // A scan that decodes what the request names (see ScanRequest). This
  // default decodes every column; a file may override it to decode less.
  virtual std::unique_ptr<RowCursor> ScanFor(const Table& table, const ScanRequest& request) const {
    return std::make_unique<FilteringCursor>(Scan(table), request.accept);
  }
  // Adds one row (values in column order; Null where none given; autonumbers
  // assigned here). Updates row count, autonumber, usage maps and indexes.
  // On any failure the file is left byte for byte as it was (3027 read-only,
  // 3022 duplicate key, 3026 disk full, others with their own numbers).
  virtual void InsertRow(const Table& table, const std::vector<Value>& values) = 0;
};

}  // namespace jet::storage
