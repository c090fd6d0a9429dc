// The engine's public face, shaped like DAO: an engine object, an open
// database, record sets over the result of a SELECT, and Execute for INSERT.
//
// Every failure raises tv::Error with Jet's number and a standard description
// (which never contains the password or the connect string).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "jet/value.h"
#include "platform/error/error.h"

namespace jet {

class DatabaseImpl;
class RecordsetImpl;

// A record set over the rows of one SELECT. Positioned on the first row when
// there is one. RecordCount is 0 for no rows and the full count otherwise.
class Recordset {
 public:
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  long RecordCount() const;
  bool Eof() const;  // moved past the last row (or no rows)
  bool Bof() const;  // moved before the first row (or no rows)
  void MoveFirst();     // 3021 when there are no rows
  void MoveLast();      // 3021 when there are no rows
  void MoveNext();      // 3021 when already at EOF
  void MovePrevious();  // 3021 when already at BOF

  // The current row's value of a column, name matched without regard to case.
  // 3265 for no such column, 3021 when there is no current row.
  const Value& Field(std::u16string_view name) const;
  size_t FieldCount() const;
  const std::u16string& FieldName(size_t index) const;
  const Value& FieldAt(size_t index) const;

  void Close();  // further use raises 3420
  bool IsOpen() const;

 private:
  friend class Database;
  explicit Recordset(std::unique_ptr<RecordsetImpl> impl);
  std::unique_ptr<RecordsetImpl> impl_;
};

class Database {
 public:
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  std::unique_ptr<Recordset> OpenRecordset(std::u16string_view sql);
  // Runs an INSERT; returns the number of rows it added.
  long Execute(std::u16string_view sql);
  void Close();  // idempotent
  bool IsOpen() const;

 private:
  friend class DBEngine;
  friend class DatabaseImpl;  // wraps an open storage file
  explicit Database(std::shared_ptr<DatabaseImpl> impl);
  std::shared_ptr<DatabaseImpl> impl_;
};

class DBEngine {
 public:
  // name: the file's path. connect: "" or ";pwd=<password>" (other keys are
  // ignored, as Jet does). Errors: 3024 no such file, 3044 the directory does
  // not exist, 3045 in use (opened exclusively elsewhere, or exclusive asked
  // and the file is open elsewhere), 3031 wrong password, 3343 not a Jet file.
  std::unique_ptr<Database> OpenDatabase(std::u16string_view name, bool exclusive, bool read_only,
                                         std::u16string_view connect);
};

}  // namespace jet
