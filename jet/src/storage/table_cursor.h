// A forward scan over the live rows of one table, in storage order.
//
// The cursor walks the table's usage map page by page (only pages that are
// data pages owned by this table), and on each page its rows in slot order.
// Deleted rows are skipped; an overflow pointer is followed to the row it
// names (at most kMaxOverflowHops hops, each to a data page of the same
// table), and the target rows, flagged deleted where they lie, are seen only
// through their pointer. Memory is bounded: one page and one row's values.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data_page.h"
#include "jet/storage.h"
#include "page_channel.h"
#include "row_layout.h"
#include "table_definition.h"
#include "usage_map.h"
#include "value_codec.h"

namespace jet::storage {

class TableCursor : public RowCursor {
 public:
  static constexpr int kMaxOverflowHops = 4;

  // `table` must outlive the cursor. `code_page` decodes Jet 3 text.
  TableCursor(PageChannel& channel, const TableDefinition& table, uint16_t code_page);

  bool Next(std::vector<Value>& row) override;

  // Lower level: moves to the next live row; false at the end.
  bool NextRow();
  // The current row (after NextRow returned true).
  const RowLayout& layout() const { return layout_; }
  // The current row's value of the i-th column (TableDefinition::columns).
  Value ColumnValue(size_t i);
  // Where the current row's slot is (the slot of the pointer row, when the
  // row is reached through an overflow pointer).
  RowPointer position() const { return RowPointer{page_number_, static_cast<uint8_t>(row_ - 1)}; }
  ValueCodec& codec() { return codec_; }

 private:
  bool LoadNextPage();

  PageChannel& channel_;
  const TableDefinition& table_;
  UsageMap map_;
  ValueCodec codec_;
  std::optional<DataPage> page_;
  PageRef target_page_;  // keeps an overflow target's page alive
  uint32_t page_number_ = 0;
  uint32_t next_page_ = 0;
  uint16_t row_ = 0;
  bool done_ = false;
  RowLayout layout_;
};

// A scan for a query (File::ScanFor): per row, decodes the columns that the
// condition tests, asks the condition, and only for the rows it takes decodes
// the result's columns too. Positions of other columns are Null.
class RequestCursor : public RowCursor {
 public:
  RequestCursor(PageChannel& channel, const TableDefinition& table, uint16_t code_page, const ScanRequest& request);
  bool Next(std::vector<Value>& row) override;

 private:
  TableCursor cursor_;
  size_t column_count_;
  std::vector<size_t> test_, result_;  // result_: those not in test_
  std::function<bool(const std::vector<Value>&)> accept_;
  bool result_filled_ = false;  // the row handed out last holds result_ values
};

}  // namespace jet::storage
