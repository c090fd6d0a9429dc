// SELECT over rows held in memory: the sentence bank's and the model
// letters' queries, Jet's comparison rules, Null, ordering and the errors
// raised before any row is read.
#include "sql/select.h"

#include <gtest/gtest.h>

#include "platform/error/error.h"
#include "sql/collation.h"
#include "sql/parser.h"
#include "support/memory_table.h"

namespace {

using namespace jet::testing;
using jet::Value;
using jet::sql::ResultSet;

// Catalogue and sentences in a deliberately shuffled physical order.
MemoryTable Sentences() {
  MemoryTable m;
  m.table = SentenceTable();
  //           ser_no        father1       sort  type  dir   desc_tx         lvl   chn            eng          deu
  m.rows = {
      {T(u"A000002"), T(u"A000001"), L(2), I(1), I(1), T(u"1.2.道谢"), I(2), N(), N(), N()},
      {T(u"A000001"), T(u"A000000"), L(1), I(1), I(0), T(u"1.致歉"), I(1), N(), N(), N()},
      {T(u"B000002"), T(u"A000002"), L(20), I(9), N(), N(), N(), T(u"谢谢。"), T(u"Thanks."), N()},
      {T(u"A000009"), T(u"A000000"), L(9), I(2), I(0), T(u"9.自编"), I(1), N(), N(), N()},
      {T(u"B000001"), T(u"A000002"), L(10), I(9), N(), N(), N(), T(u"对不起。"), T(u""), T(u"Entschuldigung.")},
      {T(u"A000003"), T(u"A000001"), L(1), I(2), I(1), T(u"1.1.问候"), I(2), N(), N(), N()},
      {T(u"C000001"), T(u"A000002"), L(15), I(5), N(), N(), N(), T(u"隐藏"), N(), N()},
      {T(u"B000003"), T(u"A000002"), N(), I(9), N(), N(), N(), T(u"无序号"), N(), N()},
      {T(u"D'00001"), T(u"A000003"), L(1), I(9), N(), N(), N(), T(u"引号"), N(), N()},
  };
  return m;
}

ResultSet Select(const MemoryTable& m, const std::u16string& sql) {
  jet::sql::Statement s = jet::sql::Parse(sql);
  jet::sql::SelectPlan plan(s.select, m.table);
  VectorCursor cursor(m.rows);
  return plan.Run(cursor);
}

// The values of one column of the result, joined by ",", Null as "-".
std::string Column(const ResultSet& r, const std::u16string& name) {
  size_t k = 0;
  while (k < r.names.size() && !jet::sql::TextEqual(r.names[k], name)) ++k;
  if (k == r.names.size()) return "no column";
  std::string out;
  for (const auto& row : r.rows) {
    if (!out.empty()) out += ",";
    out += row[k].IsNull() ? "-" : tv::ToUtf8(row[k].AsText());
  }
  return out;
}

long ErrorOf(const MemoryTable& m, const std::u16string& sql) {
  try {
    Select(m, sql);
  } catch (const tv::Error& e) {
    return e.number();
  }
  return 0;
}

TEST(SqlSelect, TheBrowsersQueriesSelectAndOrderTheirRows) {
  MemoryTable m = Sentences();
  struct Case {
    const char16_t* sql;
    const char* keys;
  } cases[] = {
      // the whole catalogue, by parent and then position
      {u"select * from sentence where (rec_type=1 or rec_type=2) order by father1,sort_id",
       "A000001,A000009,A000003,A000002"},
      // the catalogue children of one node, in the table's order
      {u"select * from sentence where father1 = 'A000001' and (rec_type=1 or rec_type=2)", "A000002,A000003"},
      // the sentences of one node; the Null sort_id first
      {u"select * from sentence where father1 = 'A000002' and rec_type = 9 order by sort_id",
       "B000003,B000001,B000002"},
      {u"select * from sentence where ser_no = 'B000001'", "B000001"},
      {u"select * from sentence where ser_no = '0000000'", ""},
      // a key with a quote in it, written doubled
      {u"select * from sentence where ser_no = 'D''00001'", "D'00001"},
      {u"select * from sentence where ser_no = \"D'00001\"", "D'00001"},
      // names and text compared without regard to case
      {u"SELECT * FROM SENTENCE WHERE SER_NO = 'b000001'", "B000001"},
      {u"select * from sentence where ser_no <> 'A000001' and rec_type < 3 order by ser_no desc",
       "A000009,A000003,A000002"},
      {u"select * from sentence where not rec_type = 9 and rec_type >= 2 order by ser_no", "A000003,A000009,C000001"},
      {u"select * from sentence where sort_id > 9 and sort_id <= 20 order by sort_id", "B000001,C000001,B000002"},
      // a comparison with Null selects nothing, even negated
      {u"select * from sentence where not (sente_eng = 'x') order by ser_no", "B000001,B000002"},
      {u"select * from sentence where sente_eng = null", ""},
      {u"select * from sentence where not (sente_eng = null)", ""},
      {u"select * from sentence where dir_tag order by ser_no", "A000002,A000003"},
      {u"select * from sentence where rec_type = 9.0 and father1 = 'A000003'", "D'00001"},
      {u"select * from sentence where 1 = 0", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Column(Select(m, c.sql), u"ser_no"), c.keys) << tv::ToUtf8(c.sql);
  }
}

TEST(SqlSelect, ResultHoldsOnlyTheColumnsAskedForUnderTheTablesNames) {
  MemoryTable m = Sentences();
  ResultSet r = Select(m, u"select DESC_TX,[Father1] from sentence where ser_no='A000002'");
  EXPECT_EQ(r.names, (std::vector<std::u16string>{u"desc_tx", u"father1"}));
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0], (std::vector<Value>{T(u"1.2.道谢"), T(u"A000001")}));

  ResultSet all = Select(m, u"select * from sentence where ser_no='B000001'");
  EXPECT_EQ(all.names.size(), 10u);
  ASSERT_EQ(all.rows.size(), 1u);
  EXPECT_TRUE(all.rows[0][5].IsNull());            // desc_tx: Null
  EXPECT_EQ(all.rows[0][8], T(u""));               // sente_eng: empty, not Null
  EXPECT_EQ(all.rows[0][9], T(u"Entschuldigung."));

  // ORDER BY a column not in the list; a column asked for twice.
  ResultSet twice = Select(m, u"select sente_chn, sente_chn from sentence where rec_type=9 order by sort_id desc");
  EXPECT_EQ(twice.rows.size(), 4u);
  EXPECT_EQ(twice.rows[0], (std::vector<Value>{T(u"谢谢。"), T(u"谢谢。")}));
  EXPECT_EQ(twice.rows[3], (std::vector<Value>{T(u"无序号"), T(u"无序号")}));  // Null last descending
}

TEST(SqlSelect, OrderIsStableCaseInsensitiveAndByCodePoint) {
  MemoryTable m;
  m.table.name = u"t";
  m.table.columns = {Col(u"k", ColumnType::Text, 10), Col(u"n", ColumnType::Double),
                     Col(u"c", ColumnType::Currency)};
  m.rows = {
      {T(u"b"), Value::Real(Value::Type::Double, 2.5), Value::Integer(Value::Type::Currency, 30000)},
      {T(u"A"), Value::Real(Value::Type::Double, -1), Value::Integer(Value::Type::Currency, 10000)},
      {T(u"B"), Value::Real(Value::Type::Double, 2.5), Value::Integer(Value::Type::Currency, 25000)},
      {T(u"一"), N(), N()},
      {T(u"a"), Value::Real(Value::Type::Double, 10), Value::Integer(Value::Type::Currency, 20000)},
      {T(u"二"), Value::Real(Value::Type::Double, 3), Value::Integer(Value::Type::Currency, 0)},
      {T(u"Ä"), Value::Real(Value::Type::Double, 0), N()},
      {T(u"ä"), Value::Real(Value::Type::Double, 0), N()},
  };
  // Equal under case folding: the scan's order stays (A before a, b before B).
  EXPECT_EQ(Column(Select(m, u"select * from t order by k"), u"k"), "A,a,b,B,Ä,ä,一,二");
  EXPECT_EQ(Column(Select(m, u"select * from t order by k desc"), u"k"), "二,一,Ä,ä,b,B,A,a");
  EXPECT_EQ(Column(Select(m, u"select * from t order by n, k"), u"k"), "一,A,Ä,ä,b,B,二,a");
  EXPECT_EQ(Column(Select(m, u"select * from t order by n desc, k desc"), u"k"), "a,二,b,B,Ä,ä,A,一");
  // Numbers compare by value across Long, Double and Currency.
  EXPECT_EQ(Column(Select(m, u"select * from t where n = 2.5 or c = 1"), u"k"), "b,A,B");
  EXPECT_EQ(Column(Select(m, u"select * from t where c > 2 order by c"), u"k"), "B,b");
  EXPECT_EQ(Column(Select(m, u"select * from t where k = 'ä'"), u"k"), "Ä,ä");
  EXPECT_EQ(Column(Select(m, u"select * from t where k > 'z' order by k"), u"k"), "Ä,ä,一,二");
}

TEST(SqlSelect, UnknownNamesAndMismatchedTypesFailBeforeAnyRow) {
  MemoryTable m = Sentences();
  struct Case {
    const char16_t* sql;
    long number;
  } cases[] = {
      {u"select * from sentence where no_such = 1", 3061},
      {u"select * from sentence order by no_such", 3061},
      {u"select no_such from sentence", 3061},
      {u"select * from sentence where ser_no = 1", 3464},
      {u"select * from sentence where rec_type = '9'", 3464},
      {u"select * from sentence where ser_no", 3464},
      {u"select * from sentence where 'x' and rec_type = 1", 3464},
      {u"select * from sentence where ser_no = father1", 0},
      {u"select * from sentence where rec_type = sort_id", 0},
      {u"select * from sentence where sente_chn = desc_tx", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf(m, c.sql), c.number) << tv::ToUtf8(c.sql);
  }
  MemoryTable empty = m;
  empty.rows.clear();
  EXPECT_EQ(ErrorOf(empty, u"select * from sentence where ser_no = 1"), 3464);

  try {
    Select(m, u"select a, B, a from sentence where c = 1 order by b");
    FAIL();
  } catch (const tv::Error& e) {
    EXPECT_EQ(e.number(), 3061);
    EXPECT_NE(e.description().find(u"3"), std::u16string::npos);  // three distinct names
  }
}

TEST(SqlCollation, FoldsCaseOfTheCommonAlphabets) {
  EXPECT_EQ(jet::sql::CompareText(u"ABC", u"abc"), 0);
  struct Pair {
    const char16_t *a, *b;
    bool equal;
  } pairs[] = {{u"A000301", u"a000301", true}, {u"A000301", u"A000302", false}, {u"Ab", u"aB", true},
               {u"Äb", u"äB", true},         {u"Ä", u"A", false},             {u"ab", u"abc", false},
               {u"[", u"{", false},           {u"@", u"`", false},             {u"𠀀", u"𠀀", true}};
  for (const auto& p : pairs) {
    EXPECT_EQ(jet::sql::TextEqual(p.a, p.b), p.equal) << tv::ToUtf8(p.a) << " " << tv::ToUtf8(p.b);
    EXPECT_EQ(jet::sql::CompareText(p.a, p.b) == 0, p.equal) << tv::ToUtf8(p.a) << " " << tv::ToUtf8(p.b);
  }
  EXPECT_EQ(jet::sql::CompareText(u"ÀÉÎ", u"àéî"), 0);
  EXPECT_EQ(jet::sql::CompareText(u"ĀŁŽ", u"āłž"), 0);
  EXPECT_EQ(jet::sql::CompareText(u"ΑΒΓ", u"αβγ"), 0);
  EXPECT_EQ(jet::sql::CompareText(u"ДЁ", u"дё"), 0);
  EXPECT_EQ(jet::sql::CompareText(u"ＡＢ", u"ａｂ"), 0);
  EXPECT_LT(jet::sql::CompareText(u"ab", u"abc"), 0);
  EXPECT_GT(jet::sql::CompareText(u"Z", u"a"), 0);  // not ASCII's order, where "Z" < "a"
  EXPECT_LT(jet::sql::CompareText(u"a", u"Z"), 0);
  EXPECT_LT(jet::sql::CompareText(u"一", u"二"), 0);  // U+4E00 before U+4E8C
  // A character beyond the BMP sorts after every BMP character, by code point.
  EXPECT_GT(jet::sql::CompareText(u"\U00020000", u"\uFFFF"), 0);
}

}  // namespace

namespace {

// A scan that decodes only what the plan's request names, as a storage file
// may: every other column reads as Null.
class RequestedColumnsCursor : public jet::storage::RowCursor {
 public:
  RequestedColumnsCursor(const std::vector<std::vector<Value>>& rows, const jet::storage::ScanRequest& request)
      : rows_(rows), request_(request) {}
  bool Next(std::vector<Value>& row) override {
    while (next_ < rows_.size()) {
      const auto& full = rows_[next_++];
      row.assign(full.size(), Value());
      for (size_t c : request_.test_columns) row[c] = full[c];
      if (request_.accept && !request_.accept(row)) continue;
      for (size_t c : request_.result_columns) row[c] = full[c];
      return true;
    }
    return false;
  }

 private:
  const std::vector<std::vector<Value>>& rows_;
  const jet::storage::ScanRequest& request_;
  size_t next_ = 0;
};

TEST(SqlSelect, AScanOfOnlyTheRequestedColumnsGivesTheSameResult) {
  MemoryTable m = Sentences();
  const char16_t* queries[] = {
      u"select * from sentence where (rec_type=1 or rec_type=2) order by father1,sort_id",
      u"select * from sentence where father1 = 'A000002' and rec_type = 9 order by sort_id",
      u"select desc_tx,father1 from sentence where ser_no='A000002'",
      u"select sente_eng from sentence where rec_type = 9 order by sort_id desc, ser_no",
      u"select ser_no from sentence",
      u"select ser_no from sentence where (ser_no = 'B000001' or father1 = 'A000003') and rec_type = 9",
      u"select ser_no from sentence where not (rec_type = 1) and sort_id > 1 and father1 <> 'x'",
  };
  for (const char16_t* sql : queries) {
    jet::sql::Statement s = jet::sql::Parse(sql);
    jet::sql::SelectPlan plan(s.select, m.table);
    VectorCursor full(m.rows);
    ResultSet expected = plan.Run(full);
    jet::storage::ScanRequest request = plan.Request();
    RequestedColumnsCursor sparse(m.rows, request);
    ResultSet got = plan.Run(sparse);
    EXPECT_EQ(got.rows, expected.rows) << tv::ToUtf8(sql);
    EXPECT_FALSE(expected.rows.empty()) << tv::ToUtf8(sql);
  }
  // The path caption's query decodes the key for every row and the two
  // columns it shows only for the row it finds.
  jet::sql::SelectPlan plan(jet::sql::Parse(u"select desc_tx,father1 from sentence where ser_no='x'").select, m.table);
  EXPECT_EQ(plan.Request().test_columns, (std::vector<size_t>{0}));
  EXPECT_EQ(plan.Request().result_columns, (std::vector<size_t>{1, 5}));
  // The list query tests the parent key first and decodes the row kind only
  // for the rows under that parent.
  jet::sql::SelectPlan list(
      jet::sql::Parse(u"select ser_no from sentence where father1 = 'A000002' and rec_type = 9").select, m.table);
  EXPECT_EQ(list.Request().test_columns, (std::vector<size_t>{1}));
  EXPECT_EQ(list.Request().result_columns, (std::vector<size_t>{0, 3}));
  jet::sql::SelectPlan narrow(
      jet::sql::Parse(u"select ser_no from sentence where (ser_no = 'x' or father1 = 'y') and rec_type = 9").select,
      m.table);
  EXPECT_EQ(narrow.Request().test_columns, (std::vector<size_t>{3}));
}

}  // namespace

namespace {

TEST(SqlSelect, LongListsOfNamesCostTimeInProportion) {
  MemoryTable m = Sentences();
  std::u16string unknown = u"select ", known = u"select ";
  for (int i = 0; i < 50000; ++i) {
    unknown += (i ? u",n" : u"n") + tv::FromUtf8(std::to_string(i));
    known += i ? u",ser_no" : u"ser_no";
  }
  try {
    Select(m, unknown + u" from sentence");
    FAIL();
  } catch (const tv::Error& e) {
    EXPECT_EQ(e.number(), 3061);
    EXPECT_NE(e.description().find(u"50000"), std::u16string::npos);
  }
  ResultSet r = Select(m, known + u" from sentence where ser_no = 'B000001'");
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].size(), 50000u);
  EXPECT_EQ(r.rows[0][49999], T(u"B000001"));
}

}  // namespace
