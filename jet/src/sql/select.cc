/*
 * Binds a parsed SELECT to one table and runs it over that table's rows. The constructor turns
 * names into column indexes, checks operand kinds and flattens the condition into nodes_, so an
 * unknown name or a clash of kinds is raised before a row is read. Request then tells storage
 * which columns to read and hands it one term of the condition as an early test; Run tests the
 * whole condition on the rows it gets, picks the output values and sorts. A condition can be True,
 * False or Unknown, and a row is kept for True alone.
 */
#include "sql/select.h"

#include <algorithm>
#include <string>

#include "platform/error/error.h"
#include "sql/collation.h"

namespace jet::sql {
namespace {

using storage::ColumnType;

bool IsText(const Value& v) { return v.type() == Value::Type::Text; }
bool IsBytes(const Value& v) { return v.type() == Value::Type::Binary || v.type() == Value::Type::Guid; }
bool IsWholeNumber(const Value& v) {
  switch (v.type()) {
    case Value::Type::Boolean:
    case Value::Type::Byte:
    case Value::Type::Integer:
    case Value::Type::Long:
      return true;
    default:
      return false;
  }
}

template <typename T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

bool FindColumn(const storage::Table& table, std::u16string_view name, size_t* index) {
  for (size_t i = 0; i < table.columns.size(); ++i) {
    if (TextEqual(table.columns[i].name, name)) {
      *index = i;
      return true;
    }
  }
  return false;
}

// Callers deal with Null beforehand. Text against a number raises, as neither is converted to the
// other. Two whole numbers or two Currency values compare as integers, which avoids the trip
// through AsNumber().
int CompareValues(const Value& a, const Value& b) {
  if (IsText(a) && IsText(b)) return CompareText(a.text(), b.text());
  if (a.IsNumeric() && b.IsNumeric()) {
    if (IsWholeNumber(a) && IsWholeNumber(b)) return Sign(a.integer(), b.integer());
    if (a.type() == Value::Type::Currency && b.type() == Value::Type::Currency) return Sign(a.integer(), b.integer());
    return Sign(a.AsNumber(), b.AsNumber());
  }
  if (IsBytes(a) && IsBytes(b)) return Sign(a.bytes(), b.bytes());
  tv::Raise(tv::err::kTypeMismatchInCriteria);
}

SelectPlan::SelectPlan(const SelectStatement& statement, const storage::Table& table) {
  auto resolve = [&](const std::u16string& name, size_t* index) {
    if (FindColumn(table, name, index)) return true;
    NoteUnknown(name);
    return false;
  };

  if (statement.all_columns) {
    for (size_t i = 0; i < table.columns.size(); ++i) output_.push_back(i);
  } else {
    for (const auto& name : statement.columns) {
      size_t index = 0;
      if (resolve(name, &index)) output_.push_back(index);
    }
  }
  if (statement.where) {
    Kind kind = Kind::Null;
    root_ = Bind(*statement.where, table, &kind);
    // A bare Text or Binary condition has no truth value. A literal NULL passes this check and
    // then matches no row.
    if (kind == Kind::Text || kind == Kind::Binary) type_mismatch_ = true;
  }
  for (const auto& item : statement.order_by) {
    size_t index = 0;
    if (resolve(item.column, &index)) {
      order_.push_back(index);
      descending_.push_back(item.descending);
    }
  }

  // Unknown names are reported ahead of kind mismatches, which type_mismatch_ holds back until
  // here. Names that fold alike count once: for select p, p from t where q = 1, with neither
  // column in the table, the number is 2.
  if (!unknown_.empty()) {
    tv::Raise(tv::err::kTooFewParameters,
              u"参数不足，期待是 " + tv::FromUtf8(std::to_string(unknown_.size())) + u"。");
  }
  if (type_mismatch_) tv::Raise(tv::err::kTypeMismatchInCriteria);

  // A value used once in the result and not as a sort key is moved, not copied.
  std::vector<size_t> uses(table.columns.size(), 0);
  for (size_t c : output_) ++uses[c];
  // The weight of 2 pushes a sort key past 1 even if it is output once. select a gives 1 and
  // moves; select a, a gives 2 and select a order by a gives 3, so both copy. Otherwise the second
  // use would find a value already moved away.
  for (size_t c : order_) uses[c] += 2;
  for (size_t i = 0; i < output_.size(); ++i) {
    names_.push_back(table.columns[output_[i]].name);
    output_moves_.push_back(uses[output_[i]] == 1);
  }
  // unique drops just adjacent repeats, so the sort must come first; the binary_search in Request
  // needs the order too.
  auto sorted_unique = [](std::vector<size_t>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
  };
  for (const Node& n : nodes_) {
    if (n.kind == Expr::Kind::Column) condition_columns_.push_back(n.column);
  }
  sorted_unique(condition_columns_);
  if (root_ >= 0) {
    // The terms of the top-level AND, left to right.
    std::vector<int> terms, pending{root_};
    while (!pending.empty()) {
      int t = pending.back();
      pending.pop_back();
      const Node& n = nodes_[static_cast<size_t>(t)];
      if (n.kind == Expr::Kind::And) {
        pending.push_back(n.right);
        pending.push_back(n.left);
      } else {
        terms.push_back(t);
      }
    }
    for (int t : terms) {
      std::vector<size_t> columns;
      ColumnsOf(t, &columns);
      sorted_unique(columns);
      // A row passes the whole AND only if each term is True, so one term is enough to reject rows
      // early. The term with the fewest distinct columns is chosen, the leftmost on a tie; 1 = 1
      // reads none and so beats a term that reads some. An OR at the top is a single term.
      if (prefilter_ < 0 || columns.size() < prefilter_columns_.size()) {
        prefilter_ = t;
        prefilter_columns_ = std::move(columns);
      }
    }
  }
  columns_read_ = output_;
  columns_read_.insert(columns_read_.end(), order_.begin(), order_.end());
  columns_read_.insert(columns_read_.end(), condition_columns_.begin(), condition_columns_.end());
  sorted_unique(columns_read_);
}

storage::ScanRequest SelectPlan::Request() const {
  storage::ScanRequest r;
  r.test_columns = prefilter_columns_;
  if (prefilter_ >= 0) {
    // Captures this, so the plan must stay alive and in place for as long as the request is used.
    r.accept = [this](const std::vector<Value>& row) { return Eval(prefilter_, row) == Truth::True; };
  }
  r.result_columns = columns_read_;
  // Columns read for the test are not asked for twice: for select a, b from t where a = 1 order by
  // c, the test reads a and the result columns are b and c.
  r.result_columns.erase(std::remove_if(r.result_columns.begin(), r.result_columns.end(),
                                        [this](size_t c) {
                                          return std::binary_search(prefilter_columns_.begin(),
                                                                    prefilter_columns_.end(), c);
                                        }),
                         r.result_columns.end());
  return r;
}

void SelectPlan::ColumnsOf(int node, std::vector<size_t>* out) const {
  const Node& n = nodes_[static_cast<size_t>(node)];
  if (n.kind == Expr::Kind::Column) out->push_back(n.column);
  if (n.left >= 0) ColumnsOf(n.left, out);
  if (n.right >= 0) ColumnsOf(n.right, out);
}

// Children are stored before their parent, and n stays local until then because nodes_ may move as
// the recursion adds to it. The result is the node's index; kind tells the caller what the node
// yields.
int SelectPlan::Bind(const Expr& e, const storage::Table& table, Kind* kind) {
  Node n;
  n.kind = e.kind;
  n.op = e.op;
  switch (e.kind) {
    case Expr::Kind::Literal:
      n.literal = e.literal;
      *kind = e.literal.IsNull() ? Kind::Null : (IsText(e.literal) ? Kind::Text : Kind::Number);
      break;
    case Expr::Kind::Column: {
      *kind = Kind::Null;  // an unknown name: reported as a missing parameter
      if (!FindColumn(table, e.column, &n.column)) {
        NoteUnknown(e.column);
        break;
      }
      switch (table.columns[n.column].type) {
        case ColumnType::Text:
        case ColumnType::Memo:
          *kind = Kind::Text;
          break;
        case ColumnType::Binary:
        case ColumnType::Ole:
        case ColumnType::Guid:
          *kind = Kind::Binary;
          break;
        default:
          *kind = Kind::Number;
          break;
      }
      break;
    }
    case Expr::Kind::Compare: {
      Kind l = Kind::Null, r = Kind::Null;
      n.left = Bind(*e.left, table, &l);
      n.right = Bind(*e.right, table, &r);
      // Null goes with any kind. A mismatch is noted, not raised, so that the rest of the
      // statement is still searched for unknown names.
      if (l != Kind::Null && r != Kind::Null && l != r) type_mismatch_ = true;
      *kind = Kind::Number;
      break;
    }
    case Expr::Kind::And:
    case Expr::Kind::Or:
    case Expr::Kind::Not: {
      Kind l = Kind::Null, r = Kind::Null;
      n.left = Bind(*e.left, table, &l);
      if (e.right) n.right = Bind(*e.right, table, &r);
      if (l == Kind::Text || l == Kind::Binary || r == Kind::Text || r == Kind::Binary) type_mismatch_ = true;
      *kind = Kind::Number;
      break;
    }
  }
  nodes_.push_back(std::move(n));
  return static_cast<int>(nodes_.size() - 1);
}

void SelectPlan::NoteUnknown(const std::u16string& name) {
  std::u16string folded;
  for (char16_t c : name) folded += static_cast<char16_t>(FoldCase(c));
  unknown_.insert(std::move(folded));
}

// Unknown turns into Null, so a comparison with the result is Unknown again. The returned
// reference is scratch itself and is valid only as long as the caller keeps that.
const Value& SelectPlan::Nested(int node, const std::vector<Value>& row, Value& scratch) const {
  switch (Eval(node, row)) {
    case Truth::True:
      scratch = Value::Boolean(true);
      break;
    case Truth::False:
      scratch = Value::Boolean(false);
      break;
    case Truth::Unknown:
      scratch = Value::Null();
      break;
  }
  return scratch;
}

SelectPlan::Truth SelectPlan::Eval(int node, const std::vector<Value>& row) const {
  const Node& n = nodes_[static_cast<size_t>(node)];
  switch (n.kind) {
    case Expr::Kind::Literal:
    case Expr::Kind::Column: {
      const Value& v = n.kind == Expr::Kind::Literal ? n.literal : row[n.column];
      if (v.IsNull()) return Truth::Unknown;
      if (!v.IsNumeric()) tv::Raise(tv::err::kTypeMismatchInCriteria);
      return v.AsNumber() != 0 ? Truth::True : Truth::False;
    }
    case Expr::Kind::Compare: {
      Value sl, sr;
      const Value& a = Operand(n.left, row, sl);
      const Value& b = Operand(n.right, row, sr);
      if (a.IsNull() || b.IsNull()) return Truth::Unknown;
      int c;
      if (IsText(a) && IsText(b)) {
        // For = and <> it matters just whether c is zero, so 1 stands for any difference; the
        // other operators need the order from CompareText.
        bool equality = n.op == CompareOp::Eq || n.op == CompareOp::Ne;
        c = equality ? (TextEqual(a.text(), b.text()) ? 0 : 1) : CompareText(a.text(), b.text());
      } else {
        c = CompareValues(a, b);
      }
      bool r = false;
      switch (n.op) {
        case CompareOp::Eq: r = c == 0; break;
        case CompareOp::Ne: r = c != 0; break;
        case CompareOp::Lt: r = c < 0; break;
        case CompareOp::Gt: r = c > 0; break;
        case CompareOp::Le: r = c <= 0; break;
        case CompareOp::Ge: r = c >= 0; break;
      }
      return r ? Truth::True : Truth::False;
    }
    case Expr::Kind::And: {
      Truth l = Eval(n.left, row);
      // False settles an AND whatever the other side is, but Unknown does not: Unknown AND False
      // is False, so the right side is still evaluated.
      if (l == Truth::False) return Truth::False;
      Truth r = Eval(n.right, row);
      if (r == Truth::False) return Truth::False;
      return (l == Truth::True && r == Truth::True) ? Truth::True : Truth::Unknown;
    }
    case Expr::Kind::Or: {
      Truth l = Eval(n.left, row);
      if (l == Truth::True) return Truth::True;
      Truth r = Eval(n.right, row);
      if (r == Truth::True) return Truth::True;
      return (l == Truth::False && r == Truth::False) ? Truth::False : Truth::Unknown;
    }
    case Expr::Kind::Not: {
      Truth l = Eval(n.left, row);
      // Unknown is not flipped, so NOT a = 1 leaves out rows where a is Null.
      if (l == Truth::Unknown) return l;
      return l == Truth::True ? Truth::False : Truth::True;
    }
  }
  return Truth::Unknown;
}

bool SelectPlan::Matches(const std::vector<Value>& row) const {
  return root_ < 0 || Eval(root_, row) == Truth::True;
}

ResultSet SelectPlan::Run(storage::RowCursor& rows) const {
  ResultSet result;
  result.names = names_;
  const size_t width = output_.size();
  std::vector<Value> row;
  while (rows.Next(row)) {
    // Must come before values are moved out of row, as the condition may read the same columns.
    if (!Matches(row)) continue;
    std::vector<Value> kept;
    kept.reserve(width + order_.size());
    for (size_t i = 0; i < width; ++i) {
      if (output_moves_[i]) {
        kept.push_back(std::move(row[output_[i]]));
      } else {
        kept.push_back(row[output_[i]]);
      }
    }
    // Sort keys go behind the output values: select a from t order by b, c keeps a, b, c, with
    // width 1 and the keys at 1 and 2.
    for (size_t k : order_) kept.push_back(row[k]);
    result.rows.push_back(std::move(kept));
  }
  if (!order_.empty()) {
    std::stable_sort(result.rows.begin(), result.rows.end(),
                     [&](const std::vector<Value>& a, const std::vector<Value>& b) {
                       for (size_t k = 0; k < order_.size(); ++k) {
                         const Value& x = a[width + k];
                         const Value& y = b[width + k];
                         int c;
                         // Null sorts below any value, so it comes first ascending and last with
                         // DESC. Two Nulls tie and the next key decides. This also keeps Null away
                         // from CompareValues.
                         if (x.IsNull() || y.IsNull()) {
                           c = x.IsNull() == y.IsNull() ? 0 : (x.IsNull() ? -1 : 1);
                         } else {
                           c = CompareValues(x, y);
                         }
                         if (c != 0) return descending_[k] ? c > 0 : c < 0;
                       }
                       return false;
                     });
    for (auto& r : result.rows) r.resize(width);
  }
  return result;
}

}  // namespace jet::sql
