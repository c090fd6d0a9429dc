// jet::Recordset: DAO's walk over materialised rows. BOF and EOF are the
// positions before the first and after the last row; an empty set is at both.
#include "dao/database_impl.h"
#include "platform/error/error.h"
#include "sql/collation.h"

namespace jet {
namespace {

// Gate for every use but Close and IsOpen. Closing empties the rows but leaves position and flags
// as they were, so without this check CurrentRow could index an empty vector.
RecordsetState& Live(const std::shared_ptr<RecordsetState>& s) {
  if (!s->open) tv::Raise(tv::err::kObjectClosed);
  return *s;
}

// With both flags clear, current lies within 0..rows-1; the move methods keep that rule.
const std::vector<Value>& CurrentRow(const RecordsetState& s) {
  if (s.bof || s.eof) tv::Raise(tv::err::kNoCurrentRecord);
  return s.rows[static_cast<size_t>(s.current)];
}

}  // namespace

Recordset::Recordset(std::unique_ptr<RecordsetImpl> impl) : impl_(std::move(impl)) {}
Recordset::~Recordset() = default;

long Recordset::RecordCount() const { return static_cast<long>(Live(impl_->state).rows.size()); }
bool Recordset::Eof() const { return Live(impl_->state).eof; }
bool Recordset::Bof() const { return Live(impl_->state).bof; }

void Recordset::MoveFirst() {
  RecordsetState& s = Live(impl_->state);
  if (s.rows.empty()) tv::Raise(tv::err::kNoCurrentRecord);
  s.current = 0;
  s.bof = s.eof = false;
}

void Recordset::MoveLast() {
  RecordsetState& s = Live(impl_->state);
  if (s.rows.empty()) tv::Raise(tv::err::kNoCurrentRecord);
  s.current = static_cast<long>(s.rows.size()) - 1;
  s.bof = s.eof = false;
}

// From BOF this steps to row 0. With three rows, moving on from row 2 sets current to 3 and raises
// EOF; one more call fails. An empty set has eof set from the start, so it fails at once.
void Recordset::MoveNext() {
  RecordsetState& s = Live(impl_->state);
  if (s.eof) tv::Raise(tv::err::kNoCurrentRecord);
  s.current = s.bof ? 0 : s.current + 1;
  s.bof = false;
  if (s.current >= static_cast<long>(s.rows.size())) {
    s.current = static_cast<long>(s.rows.size());
    s.eof = true;
  }
}

// Mirror of MoveNext: with three rows, EOF steps back to row 2, and row 0 steps to -1 with bof
// set.
void Recordset::MovePrevious() {
  RecordsetState& s = Live(impl_->state);
  if (s.bof) tv::Raise(tv::err::kNoCurrentRecord);
  s.current = s.eof ? static_cast<long>(s.rows.size()) - 1 : s.current - 1;
  s.eof = false;
  if (s.current < 0) {
    s.current = -1;
    s.bof = true;
  }
}

// The name is looked up before the position, so an unknown column raises kNoSuchField even with no
// current row. The reference points into the stored rows and dangles once the record set or its
// database is closed.
const Value& Recordset::Field(std::u16string_view name) const {
  const RecordsetState& s = Live(impl_->state);
  for (size_t i = 0; i < s.names.size(); ++i) {
    if (sql::TextEqual(s.names[i], name)) return CurrentRow(s)[i];
  }
  tv::Raise(tv::err::kNoSuchField);
}

size_t Recordset::FieldCount() const { return Live(impl_->state).names.size(); }

const std::u16string& Recordset::FieldName(size_t index) const {
  const RecordsetState& s = Live(impl_->state);
  if (index >= s.names.size()) tv::Raise(tv::err::kNoSuchField);
  return s.names[index];
}

const Value& Recordset::FieldAt(size_t index) const {
  const RecordsetState& s = Live(impl_->state);
  if (index >= s.names.size()) tv::Raise(tv::err::kNoSuchField);
  return CurrentRow(s)[index];
}

void Recordset::Close() { impl_->state->Close(); }

bool Recordset::IsOpen() const { return impl_->state->open; }

}  // namespace jet
