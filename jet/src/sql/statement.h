// The statements of the engine's SQL, as the parser hands them to the
// evaluator: one SELECT over one table (column list or *, WHERE, ORDER BY) or
// one INSERT with a column list and a list of literal values.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "jet/value.h"

namespace jet::sql {

enum class CompareOp { Eq, Ne, Lt, Gt, Le, Ge };

// A node of a WHERE expression. Column names are kept as written; the
// evaluator resolves them against the table.
struct Expr {
  enum class Kind { Literal, Column, Compare, And, Or, Not };
  Kind kind = Kind::Literal;
  Value literal;          // Literal: Null, Long, Double or Text
  std::u16string column;  // Column
  CompareOp op = CompareOp::Eq;       // Compare
  std::unique_ptr<Expr> left, right;  // Compare, And, Or; Not has only left
};

struct OrderItem {
  std::u16string column;
  bool descending = false;
};

struct SelectStatement {
  bool all_columns = false;             // SELECT *
  std::vector<std::u16string> columns;  // otherwise, in the order written
  std::u16string table;
  std::unique_ptr<Expr> where;  // null when there is no WHERE
  std::vector<OrderItem> order_by;
};

struct InsertStatement {
  std::u16string table;
  std::vector<std::u16string> columns;
  std::vector<Value> values;  // literals: Null, Long, Double or Text; one per column
};

struct Statement {
  enum class Kind { Select, Insert };
  Kind kind = Kind::Select;
  SelectStatement select;
  InsertStatement insert;
};

}  // namespace jet::sql
