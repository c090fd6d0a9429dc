// Adding rows to a table: not supported by this engine yet (3251).
#include "jet_file.h"

namespace jet::storage {

void JetFile::InsertRow(const Table& table, const std::vector<Value>& values) {
  (void)Definition(table);
  if (read_only()) tv::Raise(tv::err::kCannotUpdate);
  tv::Raise(tv::err::kOperationNotSupported);
}

}  // namespace jet::storage
