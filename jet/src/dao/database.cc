// jet::Database: runs SELECT into a materialised record set and INSERT into
// one row of the storage file.
#include <utility>

#include "dao/database_impl.h"
#include "platform/error/error.h"
#include "sql/insert.h"
#include "sql/parser.h"

namespace jet {

std::unique_ptr<Database> DatabaseImpl::Wrap(std::unique_ptr<storage::File> file) {
  return std::unique_ptr<Database>(new Database(std::make_shared<DatabaseImpl>(std::move(file))));
}

storage::File& DatabaseImpl::file() {
  if (!file_) tv::Raise(tv::err::kObjectClosed);
  return *file_;
}

// The list holds only weak references, so destroying a Recordset frees its rows, while Close can
// still reach those that remain.
std::shared_ptr<RecordsetState> DatabaseImpl::Track(sql::ResultSet result) {
  auto state = std::make_shared<RecordsetState>();
  state->names = std::move(result.names);
  state->rows = std::move(result.rows);
  // A new state is at both ends with current 0, so clearing the flags lands on the first row.
  if (!state->rows.empty()) state->bof = state->eof = false;
  // Forget the record sets that are gone, so the list follows the open ones.
  std::vector<std::weak_ptr<RecordsetState>> alive;
  for (auto& w : recordsets_) {
    if (!w.expired()) alive.push_back(std::move(w));
  }
  alive.push_back(state);
  recordsets_ = std::move(alive);
  return state;
}

// Record sets share their state with this list, so closing it here makes a surviving Recordset
// raise kObjectClosed. A second call finds an empty list and a null file and does nothing.
void DatabaseImpl::Close() {
  for (auto& w : recordsets_) {
    if (auto s = w.lock()) s->Close();
  }
  recordsets_.clear();
  file_.reset();
}

Database::Database(std::shared_ptr<DatabaseImpl> impl) : impl_(std::move(impl)) {}

Database::~Database() { Close(); }

bool Database::IsOpen() const { return impl_->open(); }

void Database::Close() { impl_->Close(); }

// file() comes first, so a closed database raises before the SQL is parsed. Run takes its rows
// from the cursor before Track stores them; the Recordset keeps neither cursor nor file.
std::unique_ptr<Recordset> Database::OpenRecordset(std::u16string_view sql) {
  storage::File& file = impl_->file();
  sql::Statement statement = sql::Parse(sql);
  if (statement.kind != sql::Statement::Kind::Select) tv::Raise(tv::err::kInvalidOperation);
  const storage::Table* table = file.FindTable(statement.select.table);
  if (!table) tv::Raise(tv::err::kNoSuchTable);
  sql::SelectPlan plan(statement.select, *table);
  auto cursor = file.ScanFor(*table, plan.Request());
  auto state = impl_->Track(plan.Run(*cursor));
  return std::unique_ptr<Recordset>(new Recordset(std::make_unique<RecordsetImpl>(std::move(state))));
}

long Database::Execute(std::u16string_view sql) {
  storage::File& file = impl_->file();
  sql::Statement statement = sql::Parse(sql);
  if (statement.kind != sql::Statement::Kind::Insert) tv::Raise(tv::err::kCannotExecuteSelect);
  const storage::Table* table = file.FindTable(statement.insert.table);
  if (!table) tv::Raise(tv::err::kNoSuchTable);
  // Built before the read-only check, so an error in the values is raised ahead of kCannotUpdate.
  std::vector<Value> row = sql::BuildInsertRow(statement.insert, *table);
  if (file.read_only()) tv::Raise(tv::err::kCannotUpdate);
  file.InsertRow(*table, row);
  // InsertRow reports failure by raising, so getting here means one row was added.
  return 1;
}

}  // namespace jet
