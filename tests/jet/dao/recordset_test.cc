// DAO's walk over a record set: BOF and EOF, the moves, the fields of the
// current row and closing.
#include <gtest/gtest.h>

#include <functional>

#include "dao/database_impl.h"
#include "platform/error/error.h"
#include "support/error_of.h"
#include "support/memory_table.h"

namespace {

using namespace jet::testing;

// Wraps the given rows as the `sentence` table of an in-memory file. They are kept in the order
// given, so a sorted result must come from the query.
std::unique_ptr<jet::Database> OpenMemory(std::vector<std::vector<jet::Value>> rows) {
  auto file = std::make_unique<MemoryFile>();
  MemoryTable t;
  t.table = SentenceTable();
  t.rows = std::move(rows);
  file->tables.push_back(std::move(t));
  return jet::DatabaseImpl::Wrap(std::move(file));
}

// The ten values have to follow the column order of SentenceTable. The tests vary the key, the
// sort number and the English text; rec_type stays 9 so that the queries on it find the row.
std::vector<jet::Value> Row(const char16_t* key, int64_t sort, jet::Value eng) {
  return {T(key), T(u"A000002"), L(sort), I(9), N(), N(), N(), T(u"中文"), std::move(eng), N()};
}

TEST(Recordset, WalksForwardAndBackOverItsRows) {
  // The rows go in as 3, 1, 2, so neither the stored order nor its reverse passes for ORDER BY
  // sort_id.
  auto db = OpenMemory({Row(u"B3", 3, T(u"c")), Row(u"B1", 1, N()), Row(u"B2", 2, T(u""))});
  auto rs = db->OpenRecordset(u"select * from sentence where rec_type = 9 order by sort_id");
  EXPECT_EQ(rs->RecordCount(), 3);
  EXPECT_FALSE(rs->Bof());
  EXPECT_FALSE(rs->Eof());

  std::vector<std::u16string> forward, back;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) forward.push_back(rs->Field(u"SER_NO").text());
  EXPECT_EQ(forward, (std::vector<std::u16string>{u"B1", u"B2", u"B3"}));
  // The loop has left the set at EOF, where there is no current row. Another step in the same
  // direction fails instead of staying put, and so does reading a field.
  EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), 3021);
  EXPECT_EQ(ErrorOf([&] { rs->Field(u"ser_no"); }), 3021);
  for (rs->MoveLast(); !rs->Bof(); rs->MovePrevious()) back.push_back(rs->Field(u"ser_no").text());
  EXPECT_EQ(back, (std::vector<std::u16string>{u"B3", u"B2", u"B1"}));
  EXPECT_EQ(ErrorOf([&] { rs->MovePrevious(); }), 3021);
  EXPECT_EQ(ErrorOf([&] { rs->FieldAt(0); }), 3021);

  // From BOF a MoveNext comes back to the first row; from EOF a MovePrevious to the last.
  rs->MoveNext();
  EXPECT_EQ(rs->Field(u"ser_no").text(), u"B1");
  rs->MoveLast();
  rs->MoveNext();
  EXPECT_TRUE(rs->Eof());
  rs->MovePrevious();
  EXPECT_EQ(rs->Field(u"ser_no").text(), u"B3");

  // Null and the empty text are different values.
  rs->MoveFirst();
  EXPECT_TRUE(rs->Field(u"sente_eng").IsNull());
  rs->MoveNext();
  EXPECT_EQ(rs->Field(u"Sente_Eng"), T(u""));
  // There is a current row here, so 3265 speaks of the field alone. Positions run from 0 to 9,
  // which makes 10 the first one out of range.
  EXPECT_EQ(ErrorOf([&] { rs->Field(u"no_such"); }), 3265);
  EXPECT_EQ(ErrorOf([&] { rs->FieldAt(10); }), 3265);
  EXPECT_EQ(rs->FieldCount(), 10u);
  EXPECT_EQ(rs->FieldName(1), u"father1");
}

TEST(Recordset, AnEmptySetIsAtBothEnds) {
  auto db = OpenMemory({Row(u"B1", 1, N())});
  auto rs = db->OpenRecordset(u"select ser_no from sentence where ser_no = 'none'");
  EXPECT_EQ(rs->RecordCount(), 0);
  EXPECT_TRUE(rs->Bof());
  EXPECT_TRUE(rs->Eof());
  // Each move is called through a member pointer, as on an empty set the four must fail alike.
  for (auto move : {&jet::Recordset::MoveFirst, &jet::Recordset::MoveLast, &jet::Recordset::MoveNext,
                    &jet::Recordset::MovePrevious}) {
    EXPECT_EQ(ErrorOf([&] { ((*rs).*move)(); }), 3021);
  }
  EXPECT_EQ(ErrorOf([&] { rs->Field(u"ser_no"); }), 3021);
  // The name is checked before the current row: without a row, a column of the set gives 3021, but
  // one outside the select list gives 3265.
  EXPECT_EQ(ErrorOf([&] { rs->Field(u"sort_id"); }), 3265);  // not asked for
}

TEST(Recordset, ClosingEndsItsUseAndTheDatabaseClosesItsSets) {
  auto db = OpenMemory({Row(u"B1", 1, N())});
  auto rs = db->OpenRecordset(u"select * from sentence");
  auto other = db->OpenRecordset(u"select * from sentence");
  rs->Close();
  EXPECT_FALSE(rs->IsOpen());
  rs->Close();  // again: nothing happens
  // std::function gives the lambdas, each of a different type, one common type to loop over.
  for (auto use : std::vector<std::function<void()>>{
           [&] { rs->RecordCount(); }, [&] { rs->Eof(); }, [&] { rs->MoveFirst(); },
           [&] { rs->Field(u"ser_no"); }, [&] { rs->FieldCount(); }}) {
    EXPECT_EQ(ErrorOf(use), 3420);
  }
  // Closing one set leaves its sibling open; only closing the database ends both.
  EXPECT_TRUE(other->IsOpen());
  db->Close();
  db->Close();
  EXPECT_FALSE(db->IsOpen());
  EXPECT_FALSE(other->IsOpen());
  EXPECT_EQ(ErrorOf([&] { other->MoveNext(); }), 3420);
  EXPECT_EQ(ErrorOf([&] { db->OpenRecordset(u"select * from sentence"); }), 3420);
  EXPECT_EQ(ErrorOf([&] { db->Execute(u"insert into sentence (ser_no) values ('x')"); }), 3420);

  // A record set may outlive its database object.
  auto db2 = OpenMemory({Row(u"B1", 1, N())});
  auto kept = db2->OpenRecordset(u"select * from sentence");
  // Destroying the database closes its sets as Close does, so the surviving set reports 3420.
  db2.reset();
  EXPECT_EQ(ErrorOf([&] { kept->MoveFirst(); }), 3420);
}

}  // namespace
