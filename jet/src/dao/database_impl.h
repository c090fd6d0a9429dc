// What stands behind jet::Database and jet::Recordset: the open storage file
// and the materialised rows of each record set.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "jet/dao.h"
#include "jet/storage.h"
#include "jet/value.h"
#include "sql/select.h"

namespace jet {

// The rows of one SELECT and the position on them.
struct RecordsetState {
  std::vector<std::u16string> names;
  std::vector<std::vector<Value>> rows;
  long current = 0;  // valid when neither bof nor eof
  bool bof = true;
  bool eof = true;
  bool open = true;

  // Closed by Recordset::Close or by closing its database: the rows go
  // at once, and every later use but IsOpen and Close raises 3420.
  void Close() {
    open = false;
    rows.clear();
    rows.shrink_to_fit();
  }
};

class RecordsetImpl {
 public:
  explicit RecordsetImpl(std::shared_ptr<RecordsetState> state) : state(std::move(state)) {}
  std::shared_ptr<RecordsetState> state;
};

class DatabaseImpl {
 public:
  explicit DatabaseImpl(std::unique_ptr<storage::File> file) : file_(std::move(file)) {}

  // A Database over an open file; the engine's open and the tests use it.
  static std::unique_ptr<Database> Wrap(std::unique_ptr<storage::File> file);

  bool open() const { return file_ != nullptr; }
  storage::File& file();  // 3420 once closed
  std::shared_ptr<RecordsetState> Track(sql::ResultSet result);
  void Close();

 private:
  std::unique_ptr<storage::File> file_;
  std::vector<std::weak_ptr<RecordsetState>> recordsets_;
};

}  // namespace jet
