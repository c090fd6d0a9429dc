// Evaluation of a SELECT over the rows of one table: the WHERE condition with
// Jet's three-valued logic (a comparison with Null is Null and selects no
// row), the projection onto the columns asked for, and a stable ORDER BY in
// which Null sorts first ascending and last descending.
//
// The plan works on rows in the table's column order as storage::RowCursor
// yields them, so it runs the same over a file's scan and over rows held in
// memory. Only the rows that match are kept; memory follows the result.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "jet/storage.h"
#include "jet/value.h"
#include "sql/statement.h"

namespace jet::sql {

struct ResultSet {
  std::vector<std::u16string> names;       // as the table spells them
  std::vector<std::vector<Value>> rows;    // each in the order of names
};

class SelectPlan {
 public:
  // Resolves the names (without regard to case) against the table's columns
  // and checks the condition's types. Raises 3061 when a name is no column of
  // the table (Jet takes such a name for a parameter that was not given), and
  // 3464 when text is compared with a number or used as a truth value.
  SelectPlan(const SelectStatement& statement, const storage::Table& table);

  // What a scan must decode for this plan. Every row is tested with one part
  // of the condition: the AND-ed term that reads the fewest columns (the
  // first such one), so that rows it rejects cost the decoding of those
  // columns only. Rows it takes also get the result's, ORDER BY's and the
  // rest of the condition's columns; Run checks the whole condition.
  storage::ScanRequest Request() const;

  // Whether a row (table column order) satisfies the condition.
  bool Matches(const std::vector<Value>& row) const;

  // Scans all rows and returns the matching ones, projected and ordered.
  ResultSet Run(storage::RowCursor& rows) const;

 private:
  enum class Truth { False, True, Unknown };
  struct Node {
    Expr::Kind kind;
    CompareOp op;
    Value literal;
    size_t column = 0;
    int left = -1, right = -1;
  };
  enum class Kind { Null, Number, Text, Binary };

  void NoteUnknown(const std::u16string& name);
  int Bind(const Expr& e, const storage::Table& table, Kind* kind);
  Truth Eval(int node, const std::vector<Value>& row) const;
  const Value& Operand(int node, const std::vector<Value>& row, Value& scratch) const {
    const Node& n = nodes_[static_cast<size_t>(node)];
    if (n.kind == Expr::Kind::Literal) return n.literal;
    if (n.kind == Expr::Kind::Column) return row[n.column];
    return Nested(node, row, scratch);
  }
  const Value& Nested(int node, const std::vector<Value>& row, Value& scratch) const;

  std::vector<Node> nodes_;
  int root_ = -1;
  std::vector<size_t> output_;       // table positions of the result's columns
  std::vector<bool> output_moves_;   // the value may be moved out of the scanned row
  std::vector<size_t> order_;        // table positions of the ORDER BY columns
  std::vector<bool> descending_;
  std::vector<std::u16string> names_;
  std::vector<size_t> columns_read_;  // the result's, ORDER BY's and the condition's columns, ascending
  std::vector<size_t> condition_columns_;
  int prefilter_ = -1;                    // the node of the AND-ed term tested first
  std::vector<size_t> prefilter_columns_;  // the columns it reads
  void ColumnsOf(int node, std::vector<size_t>* out) const;
  std::set<std::u16string> unknown_;  // names that are no column, folded
  bool type_mismatch_ = false;
};

// Compares two non-Null values of one kind: text without regard to case,
// numbers by value across all numeric types. Raises 3464 for mixed kinds.
int CompareValues(const Value& a, const Value& b);

// The position of a column named without regard to case; false when none.
bool FindColumn(const storage::Table& table, std::u16string_view name, size_t* index);

}  // namespace jet::sql
