/*
 * Turns the literals of an INSERT statement into a full table row. BuildInsertRow resolves the
 * named columns to positions, checks that names and values match in number, and passes each value
 * through ConvertLiteral, which fits it to the column's type or raises an error. A row is returned
 * only if all values convert.
 */
#include "sql/insert.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/error/error.h"
#include "sql/collation.h"
#include "sql/select.h"

namespace jet::sql {
namespace {

using storage::ColumnType;
using T = Value::Type;

// Text that does not parse as a number is reported as a type mismatch in place of the parser's own
// error.
double NumberOf(const Value& literal) {
  if (literal.type() == T::Text) {
    try {
      return literal.AsNumber();
    } catch (const tv::Error&) {
      tv::Raise(tv::err::kTypeMismatchInCriteria);
    }
  }
  return literal.AsNumber();
}

// Rounds half to even, as Jet does when a fraction goes into a whole-number column.
int64_t WholeNumber(double d, double lowest, double highest) {
  if (!std::isfinite(d)) tv::Raise(tv::err::kNumericFieldOverflow);
  // Rounding comes before the range test, so for a Byte 255.4 is stored as 255 while 255.5 becomes
  // 256 and overflows. In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  double r = std::nearbyint(d);
  if (r < lowest || r > highest) tv::Raise(tv::err::kNumericFieldOverflow);
  return static_cast<int64_t>(r);
}

}  // namespace

Value ConvertLiteral(const Value& literal, const storage::Column& column) {
  if (literal.IsNull()) return Value::Null();
  switch (column.type) {
    case ColumnType::Text:
    case ColumnType::Memo: {
      std::u16string text = literal.AsText();
      // max_length is in bytes, two per UTF-16 unit; 0 stands for 255 units. The limit binds Text
      // only, not Memo.
      size_t limit = column.max_length ? column.max_length / 2u : 255u;
      if (column.type == ColumnType::Text && text.size() > limit) tv::Raise(tv::err::kFieldTooSmall);
      return Value::Text(std::move(text));
    }
    case ColumnType::Boolean:
      return Value::Boolean(NumberOf(literal) != 0);
    case ColumnType::Byte:
      return Value::Integer(T::Byte, WholeNumber(NumberOf(literal), 0, 255));
    case ColumnType::Integer:
      return Value::Integer(T::Integer, WholeNumber(NumberOf(literal), -32768, 32767));
    case ColumnType::Long:
      return Value::Integer(T::Long, WholeNumber(NumberOf(literal), -2147483648.0, 2147483647.0));
    case ColumnType::Currency:
      // Currency is held as a whole number of ten-thousandths, so 1.5 becomes 15000. The bounds
      // lie just inside the 64-bit range, which keeps the cast in WholeNumber defined.
      return Value::Integer(T::Currency, WholeNumber(NumberOf(literal) * 10000.0, -9.2233720368547e18, 9.2233720368547e18));
    case ColumnType::Single: {
      double d = NumberOf(literal);
      if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) tv::Raise(tv::err::kNumericFieldOverflow);
      return Value::Real(T::Single, static_cast<float>(d));
    }
    case ColumnType::Double: {
      double d = NumberOf(literal);
      if (!std::isfinite(d)) tv::Raise(tv::err::kNumericFieldOverflow);
      return Value::Real(T::Double, d);
    }
    case ColumnType::DateTime:
      if (literal.type() == T::Text) tv::Raise(tv::err::kTypeMismatchInCriteria);
      return Value::Real(T::DateTime, NumberOf(literal));
    case ColumnType::Numeric: {
      double d = NumberOf(literal);
      if (!std::isfinite(d)) tv::Raise(tv::err::kNumericFieldOverflow);
      char buf[512];
      std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(column.scale), d);
      std::string s = buf;
      // The whole part (without sign and leading zeros) must fit precision - scale digits.
      size_t begin = s[0] == '-' ? 1 : 0;
      size_t point = s.find('.');
      if (point == std::string::npos) point = s.size();
      while (begin < point && s[begin] == '0') ++begin;
      // The digits are counted after rounding to the scale. With precision 5 and scale 2, 999.999
      // prints as 1000.00, whose four whole digits exceed the three allowed. A precision of 0
      // skips the test.
      if (column.precision && point - begin > static_cast<size_t>(column.precision - column.scale)) {
        tv::Raise(tv::err::kNumericFieldOverflow);
      }
      return Value::Decimal(tv::FromUtf8(s));
    }
    case ColumnType::Binary:
    case ColumnType::Ole:
    case ColumnType::Guid:
      break;
  }
  // Binary, Ole and Guid columns accept only Null, which returned at the top.
  tv::Raise(tv::err::kTypeMismatchInCriteria);
}

std::vector<Value> BuildInsertRow(const InsertStatement& statement, const storage::Table& table) {
  std::vector<size_t> targets;
  std::vector<bool> named(table.columns.size(), false);
  for (const auto& name : statement.columns) {
    size_t index = 0;
    if (!FindColumn(table, name, &index)) {
      tv::Raise(tv::err::kUnknownInsertField, u"INSERT INTO 语句包含未知字段名 '" + name + u"'。");
    }
    if (named[index]) tv::Raise(tv::err::kSyntaxErrorInInsert);
    named[index] = true;
    targets.push_back(index);
  }
  if (targets.size() != statement.values.size()) tv::Raise(tv::err::kValueCountMismatch);
  // Columns the statement does not name keep a default Value; values go to their column's
  // position, whatever order the names came in.
  std::vector<Value> row(table.columns.size());
  for (size_t i = 0; i < targets.size(); ++i) {
    row[targets[i]] = ConvertLiteral(statement.values[i], table.columns[targets[i]]);
  }
  return row;
}

}  // namespace jet::sql
