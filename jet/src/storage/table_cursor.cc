// Table scans (see table_cursor.h).
#include "table_cursor.h"

namespace jet::storage {

// Scans a table on demand: NextRow takes slots from the current page, calls LoadNextPage when they
// run out, and cracks the row it finds into layout_. ColumnValue reads that layout, so it needs a
// NextRow that returned true. RequestCursor drives these two steps itself, which lets it reject a
// row before the result columns are decoded.
TableCursor::TableCursor(PageChannel& channel, const TableDefinition& table, uint16_t code_page)
    : channel_(channel),
      table_(table),
      map_(UsageMap::Read(channel, table.used_pages, table.jet4)),
      codec_(channel, table.jet4, code_page) {}

bool TableCursor::LoadNextPage() {
  while (true) {
    std::optional<uint32_t> next = map_.NextPage(channel_, next_page_);
    if (!next) return false;
    // Moves on before the ownership test, so a page that is skipped is not looked up again.
    next_page_ = *next + 1;
    PageRef page = channel_.Page(*next);
    ByteView v = View(page);
    // The map may mark pages that are no longer (or never were) this
    // table's data pages; only the table's own data pages hold its rows.
    if (v.U8(0) != static_cast<uint8_t>(PageType::Data) || v.U32(DataPageLayout::kOwner) != table_.first_page)
      continue;
    page_.emplace(std::move(page), table_.jet4);
    page_number_ = *next;
    row_ = 0;
    return true;
  }
}

bool TableCursor::NextRow() {
  if (done_) return false;
  while (true) {
    if (!page_ || row_ >= page_->row_count()) {
      if (!LoadNextPage()) {
        done_ = true;
        page_.reset();
        return false;
      }
      continue;
    }
    // row_ moves past the slot at once, even for a deleted row; position() subtracts one for this
    // reason.
    RowSlot slot = page_->Slot(row_++);
    if (slot.deleted()) continue;
    ByteView bytes = page_->Bytes(slot);
    target_page_.reset();
    for (int hop = 0; slot.overflow(); ++hop) {
      // Hops 0 to 3 are followed; a fifth pointer in a row raises the error, which also ends a
      // chain that loops.
      if (hop >= kMaxOverflowHops) Corrupt();
      RowPointer to = RowPointer::FromRaw(bytes.U32(0));
      PageRef page = channel_.Page(to.page);
      DataPage target(page, table_.jet4);
      if (target.owner() != table_.first_page || to.row >= target.row_count()) Corrupt();
      slot = target.Slot(to.row);
      bytes = target.Bytes(slot);
      // bytes points into this page, so the reference must outlive the loop body for the row to
      // stay readable.
      target_page_ = std::move(page);
    }
    layout_.Crack(bytes, table_);
    return true;
  }
}

Value TableCursor::ColumnValue(size_t i) {
  const ColumnDefinition& c = table_.columns[i];
  if (c.column.type == ColumnType::Boolean) return Value::Boolean(layout_.HasValue(c.number));
  ByteView bytes;
  if (!layout_.Bytes(c, &bytes)) return Value::Null();
  return codec_.Decode(c, bytes);
}

bool TableCursor::Next(std::vector<Value>& row) {
  if (!NextRow()) return false;
  row.resize(table_.columns.size());
  for (size_t i = 0; i < table_.columns.size(); ++i) row[i] = ColumnValue(i);
  return true;
}

RequestCursor::RequestCursor(PageChannel& channel, const TableDefinition& table, uint16_t code_page,
                             const ScanRequest& request)
    : cursor_(channel, table, code_page), column_count_(table.columns.size()), accept_(request.accept) {
  // Shared by both lists, so each column is decoded once per accepted row. With 6 columns, tests
  // {2, 2} and results {2, 5, 9} become test_ {2} and result_ {5}.
  std::vector<bool> taken(column_count_, false);
  for (size_t i : request.test_columns)
    if (i < column_count_ && !taken[i]) {
      taken[i] = true;
      test_.push_back(i);
    }
  for (size_t i : request.result_columns)
    if (i < column_count_ && !taken[i]) {
      taken[i] = true;
      result_.push_back(i);
    }
}

bool RequestCursor::Next(std::vector<Value>& row) {
  if (row.size() != column_count_) {
    row.assign(column_count_, Value::Null());
  } else if (result_filled_) {
    // Once per row handed out, not once per row tested: the test sees Null
    // in the result columns without paying for it on every rejected row.
    for (size_t i : result_) row[i] = Value::Null();
  }
  result_filled_ = false;
  while (cursor_.NextRow()) {
    // Overwrites every tested column, so values left by a rejected row don't reach the next test.
    for (size_t i : test_) row[i] = cursor_.ColumnValue(i);
    if (accept_ && !accept_(row)) continue;
    for (size_t i : result_) row[i] = cursor_.ColumnValue(i);
    result_filled_ = true;
    return true;
  }
  return false;
}

}  // namespace jet::storage
