// The parser: what it accepts and the error number for each kind of statement
// it does not.
#include "sql/parser.h"

#include <gtest/gtest.h>

#include "platform/error/error.h"

namespace {

using jet::sql::Expr;
using jet::sql::Parse;
using jet::sql::Statement;

// Feeds SQL strings to Parse and checks either the number of the tv::Error it throws or the
// Statement it returns. Rejection tests go through ErrorOf, which gives the error's number, or 0
// when the statement parses, so a statement accepted by mistake shows up as 0 against the expected
// number. Acceptance tests call Parse directly and compare the select or insert part of its
// result. Parse is given the text alone, with no table definitions, so a name that exists in no
// table is not an error here. The tests share no state and can run in any order.
long ErrorOf(const std::u16string& sql) {
  try {
    Parse(sql);
  } catch (const tv::Error& e) {
    return e.number();
  }
  return 0;
}

// The number mostly tells which clause stopped the parse: 3129 the opening verb, 3141 the column
// list, 3131 FROM, 3075 a condition, 3138 ORDER BY, 3134 INSERT and 3142 text after the closing
// semicolon. Two column names with no comma between them give 3075, not 3141. A clause out of
// place counts against the one before it: WHERE after ORDER BY gives 3138, GROUP BY after the
// table gives 3131.
TEST(SqlParser, RejectsWhatItDoesNotUnderstandWithTheClausesNumber) {
  struct Case {
    const char16_t* sql;
    long number;
  } cases[] = {
      {u"", 3129},
      {u"   ", 3129},
      {u"update sentence set rec_type=1", 3129},
      {u"delete from sentence", 3129},
      {u"selec * from sentence", 3129},
      {u"sentence", 3129},
      {u"select from sentence", 3141},
      {u"select ser_no, from sentence", 3141},
      {u"select *", 3141},
      {u"select distinct ser_no from sentence", 3141},
      {u"select ser_no desc_tx from sentence", 3075},
      {u"select * from", 3131},
      {u"select * from sentence, system_para", 3131},
      {u"select * from sentence s", 3131},
      {u"select * from sentence group by ser_no", 3131},
      {u"select * from [sentence", 3131},
      {u"select * from sentence where", 3075},
      {u"select * from sentence where ser_no =", 3075},
      {u"select * from sentence where (rec_type=1 or rec_type=2", 3075},
      {u"select * from sentence where rec_type=1)", 3075},
      {u"select * from sentence where ser_no = 'A000001", 3075},
      {u"select * from sentence where ser_no = \"A000001", 3075},
      {u"select * from sentence where ser_no like 'A*'", 3075},
      {u"select * from sentence where sente_eng is null", 3075},
      {u"select * from sentence where rec_type in (1,2)", 3075},
      {u"select * from sentence where sort_id = #2020-01-01#", 3075},
      {u"select * from sentence where rec_type=1 rec_type=2", 3075},
      {u"select * from sentence where rec_type = 1 = 1", 3075},
      {u"select * from sentence where rec_type = 12abc", 3075},
      {u"select * from sentence where sort_id + 1 = 2", 3075},
      {u"select * from sentence where rec_type = 1 and", 3075},
      {u"select * from sentence where not", 3075},
      {u"select * from sentence order father1", 3138},
      {u"select * from sentence order by", 3138},
      {u"select * from sentence order by sort_id desc desc", 3138},
      {u"select * from sentence order by 1", 3138},
      {u"select * from sentence order by sort_id,", 3138},
      {u"select * from sentence order by sort_id where rec_type=1", 3138},
      {u"select * from sentence; select * from sentence", 3142},
      {u"select * from sentence;;", 3142},
      {u"insert system_para (id) values (2)", 3134},
      {u"insert into system_para values (2)", 3134},
      {u"insert into system_para (id) values (x)", 3134},
      {u"insert into system_para (id) values (1+2)", 3134},
      {u"insert into system_para (id) values ()", 3134},
      {u"insert into system_para () values (1)", 3134},
      {u"insert into system_para (id) select id from system_para", 3134},
      {u"insert into system_para (id) values (2) where id=1", 3134},
      {u"insert into system_para (id,) values (2)", 3134},
      {u"insert into system_para (id) values (2); x", 3142},
  };
  for (const auto& c : cases) {
    // All rows share this line, so the SQL text is printed to show which one failed.
    EXPECT_EQ(ErrorOf(c.sql), c.number) << tv::ToUtf8(c.sql);
  }
}

TEST(SqlParser, RefusesConditionsBeyondItsLimitsWithoutExhaustingTheStack) {
  // The 5000 opening and closing brackets balance, so only the depth can be at fault; an unclosed
  // bracket would give 3075 instead.
  std::u16string deep = u"select * from sentence where " + std::u16string(5000, u'(') + u"rec_type=1" +
                        std::u16string(5000, u')');
  EXPECT_EQ(ErrorOf(deep), 3360);
  std::u16string nots = u"select * from sentence where ";
  for (int i = 0; i < 5000; ++i) nots += u"not ";
  EXPECT_EQ(ErrorOf(nots + u"rec_type=1"), 3360);
  // Nothing is nested in this text, yet a flat chain of 5001 comparisons must hit the same limit
  // as the brackets and the nots.
  std::u16string wide = u"select * from sentence where rec_type=0";
  for (int i = 0; i < 5000; ++i) wide += u" or rec_type=1";
  EXPECT_EQ(ErrorOf(wide), 3360);
}

// One statement mixes letter cases, tabs, both kinds of line break, bracketed names and a single
// closing semicolon, all of which must be accepted.
TEST(SqlParser, ReadsKeywordsAndNamesWithoutRegardToCaseOrLayout) {
  Statement s = Parse(u"SeLeCt\t[Ser_No] ,\r\nDESC_TX\nFROM [sentence]\n\tWhErE SER_NO='A000001'  OrDeR  By father1 DESC, sort_id asc ;");
  ASSERT_EQ(s.kind, Statement::Kind::Select);
  EXPECT_FALSE(s.select.all_columns);
  // Brackets are dropped but the spelling typed in the query is kept; the parser does not fold
  // names to one case.
  EXPECT_EQ(s.select.columns, (std::vector<std::u16string>{u"Ser_No", u"DESC_TX"}));
  EXPECT_EQ(s.select.table, u"sentence");
  // An assertion that stops the test, because the lines below index both entries.
  ASSERT_EQ(s.select.order_by.size(), 2u);
  EXPECT_EQ(s.select.order_by[0].column, u"father1");
  EXPECT_TRUE(s.select.order_by[0].descending);
  EXPECT_FALSE(s.select.order_by[1].descending);
  ASSERT_TRUE(s.select.where);
  EXPECT_EQ(s.select.where->kind, Expr::Kind::Compare);
  EXPECT_EQ(s.select.where->left->column, u"SER_NO");
  EXPECT_EQ(s.select.where->right->literal, jet::Value::Text(u"A000001"));
}

// A quote is doubled only inside its own kind of quotes: 'it''s' and "it's" both give it's.
// 2147483648 is one more than a 32-bit Long holds, so it becomes a Double, as do numbers with a
// point or an exponent.
TEST(SqlParser, ReadsLiterals) {
  struct Case {
    const char16_t* literal;
    jet::Value value;
  } cases[] = {
      {u"'it''s'", jet::Value::Text(u"it's")},
      {u"''", jet::Value::Text(u"")},
      {u"''''", jet::Value::Text(u"'")},
      {u"\"say \"\"hi\"\"\"", jet::Value::Text(u"say \"hi\"")},
      {u"\"it's\"", jet::Value::Text(u"it's")},
      {u"'中文 句条'", jet::Value::Text(u"中文 句条")},
      {u"89999", jet::Value::Integer(jet::Value::Type::Long, 89999)},
      {u"-5", jet::Value::Integer(jet::Value::Type::Long, -5)},
      {u"2147483648", jet::Value::Real(jet::Value::Type::Double, 2147483648.0)},
      {u"1.5", jet::Value::Real(jet::Value::Type::Double, 1.5)},
      {u".5", jet::Value::Real(jet::Value::Type::Double, 0.5)},
      {u"2e3", jet::Value::Real(jet::Value::Type::Double, 2000)},
      {u"null", jet::Value::Null()},
  };
  for (const auto& c : cases) {
    // A one-column insert exposes the literal directly as a Value, with no expression tree to
    // walk.
    Statement s = Parse(std::u16string(u"insert into t (a) values (") + c.literal + u")");
    ASSERT_EQ(s.insert.values.size(), 1u);
    EXPECT_EQ(s.insert.values[0], c.value) << tv::ToUtf8(c.literal);
  }
}

TEST(SqlParser, ReadsTheSettingsRowInsert) {
  Statement s = Parse(
      u"insert into system_para (id,pass_no,current_ser,current_node,current_desc,current_page,curr_lang) "
      u"values (2,'',89999,'A000001','0000000',1,1)");
  ASSERT_EQ(s.kind, Statement::Kind::Insert);
  EXPECT_EQ(s.insert.table, u"system_para");
  EXPECT_EQ(s.insert.columns.size(), 7u);
  ASSERT_EQ(s.insert.values.size(), 7u);
  // Two quotes with nothing between them are empty text, not Null.
  EXPECT_EQ(s.insert.values[1], jet::Value::Text(u""));
  EXPECT_EQ(s.insert.values[3], jet::Value::Text(u"A000001"));
}

}  // namespace
