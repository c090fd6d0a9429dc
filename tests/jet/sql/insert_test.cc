// The row an INSERT adds: conversion of each literal to its column's type,
// Null for the columns not named, and the errors of a bad column list.
#include "sql/insert.h"

#include <gtest/gtest.h>

#include "platform/error/error.h"
#include "sql/parser.h"
#include "support/memory_table.h"

namespace {

using namespace jet::testing;
using jet::Value;
using VT = jet::Value::Type;

// Parses one INSERT and builds its row without adding it to the table. A tv::Error from either
// step passes through to the caller, which RefusesABadColumnList relies on.
std::vector<Value> Build(const jet::storage::Table& table, const std::u16string& sql) {
  return jet::sql::BuildInsertRow(jet::sql::Parse(sql).insert, table);
}

TEST(SqlInsert, TheSettingsRowFillsItsColumnsInTheirTypes) {
  auto table = SystemParaTable();
  auto row = Build(table,
                   u"insert into system_para (id,pass_no,current_ser,current_node,current_desc,current_page,curr_lang) "
                   u"values (2,'',89999,'A000001','0000000',1,1)");
  // The row has one value for each table column, in table order. The empty string literal must
  // stay empty text and not turn into Null.
  EXPECT_EQ(row, (std::vector<Value>{L(2), T(u""), L(89999), T(u"A000001"), T(u"0000000"), I(1), I(1)}));

  // Columns named in another order and in another case; the rest are Null.
  auto partial = Build(table, u"INSERT INTO SYSTEM_PARA (Current_Node, ID) VALUES ('A00001', 2)");
  // ID is named second but lands first, and Current_Node lands fourth: position follows the table,
  // not the statement.
  EXPECT_EQ(partial, (std::vector<Value>{L(2), N(), N(), T(u"A00001"), N(), N(), N()}));
}

TEST(SqlInsert, ConvertsLiteralsAsJetDoes) {
  using jet::storage::Column;
  // The cases mark the edges of each conversion. Text length counts characters, so seven Chinese
  // ones fit a size of 7, while eight ASCII ones give 3163. Halves round to the even neighbour:
  // 2.5 becomes 2 and 3.5 becomes 4. Currency is held in ten-thousandths, so 1.2345 is 12345.
  // Values out of range give 3349, and text that does not convert gives 3464; a DateTime takes the
  // number 2 but not the text "2".
  struct Case {
    Column column;
    Value literal;
    Value expected;  // Null with number != 0: that error
    // The expected error number, or 0 when the conversion must succeed.
    long number;
  } cases[] = {
      {Col(u"c", ColumnType::Text, 7), T(u"A000001"), T(u"A000001"), 0},
      {Col(u"c", ColumnType::Text, 7), T(u"A0000012"), N(), 3163},
      {Col(u"c", ColumnType::Text, 7), T(u"中文七个字符啊"), T(u"中文七个字符啊"), 0},
      {Col(u"c", ColumnType::Text, 7), L(12), T(u"12"), 0},
      {Col(u"c", ColumnType::Text, 7), Value::Real(VT::Double, 1.5), T(u"1.5"), 0},
      {Col(u"c", ColumnType::Memo), T(std::u16string(70000, u'x')), T(std::u16string(70000, u'x')), 0},
      {Col(u"c", ColumnType::Integer), T(u" 12 "), I(12), 0},
      {Col(u"c", ColumnType::Integer), T(u"abc"), N(), 3464},
      {Col(u"c", ColumnType::Integer), L(32768), N(), 3349},
      {Col(u"c", ColumnType::Integer), L(-32768), I(-32768), 0},
      {Col(u"c", ColumnType::Integer), Value::Real(VT::Double, 2.5), I(2), 0},
      {Col(u"c", ColumnType::Integer), Value::Real(VT::Double, 3.5), I(4), 0},
      {Col(u"c", ColumnType::Byte), L(-1), N(), 3349},
      {Col(u"c", ColumnType::Byte), L(255), Value::Integer(VT::Byte, 255), 0},
      {Col(u"c", ColumnType::Long), Value::Real(VT::Double, 2147483648.0), N(), 3349},
      {Col(u"c", ColumnType::Long), L(89999), L(89999), 0},
      {Col(u"c", ColumnType::Boolean), L(5), Value::Boolean(true), 0},
      {Col(u"c", ColumnType::Currency), Value::Real(VT::Double, 1.2345), Value::Integer(VT::Currency, 12345), 0},
      {Col(u"c", ColumnType::Double), T(u"1e3"), Value::Real(VT::Double, 1000), 0},
      {Col(u"c", ColumnType::Single), Value::Real(VT::Double, 1e39), N(), 3349},
      {Col(u"c", ColumnType::DateTime), L(2), Value::Real(VT::DateTime, 2), 0},
      {Col(u"c", ColumnType::DateTime), T(u"2"), N(), 3464},
      {Col(u"c", ColumnType::Binary), T(u"00"), N(), 3464},
      {Col(u"c", ColumnType::Long), N(), N(), 0},
      {Col(u"c", ColumnType::Text, 7), N(), N(), 0},
  };
  for (const auto& c : cases) {
    // Reset for each case, so 0 afterwards means that nothing was thrown.
    long number = 0;
    Value got;
    try {
      got = jet::sql::ConvertLiteral(c.literal, c.column);
    } catch (const tv::Error& e) {
      number = e.number();
    }
    EXPECT_EQ(number, c.number) << static_cast<int>(c.column.type) << " " << tv::ToUtf8(c.literal.AsText());
    // After an expected error got was never assigned, so the value is compared only for
    // conversions that succeed.
    if (c.number == 0) {
      EXPECT_EQ(got, c.expected) << static_cast<int>(c.column.type);
    }
  }

  // Numeric stands outside the table because it needs precision and scale set on the column.
  Column numeric = Col(u"c", ColumnType::Numeric);
  numeric.precision = 5;
  numeric.scale = 2;
  // The third decimal is rounded, not cut off: -123.456 becomes -123.46 at scale 2.
  EXPECT_EQ(jet::sql::ConvertLiteral(Value::Real(VT::Double, -123.456), numeric), Value::Decimal(u"-123.46"));
  // Precision 5 with scale 2 leaves three digits before the point, so 999.99 is the largest value
  // and 1000 does not fit.
  EXPECT_THROW(jet::sql::ConvertLiteral(L(1000), numeric), tv::Error);
}

TEST(SqlInsert, RefusesABadColumnList) {
  auto table = SystemParaTable();
  // An unknown column gives 3127. A column named twice gives 3134, even when the names differ in
  // case. A count of values that does not match the columns gives 3346, whether there are too few
  // or too many.
  struct Case {
    const char16_t* sql;
    long number;
  } cases[] = {
      {u"insert into system_para (id, no_such) values (2, 1)", 3127},
      {u"insert into system_para (id, ID) values (2, 3)", 3134},
      {u"insert into system_para (id, pass_no) values (2)", 3346},
      {u"insert into system_para (id) values (2, '')", 3346},
  };
  for (const auto& c : cases) {
    // If Build does not throw, number stays 0, which no case expects, so a statement that is
    // wrongly accepted fails the test.
    long number = 0;
    try {
      Build(table, c.sql);
    } catch (const tv::Error& e) {
      number = e.number();
    }
    EXPECT_EQ(number, c.number) << tv::ToUtf8(c.sql);
  }
}

}  // namespace
