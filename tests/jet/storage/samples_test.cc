// Every table of every sample file opens and scans to the row count that its
// table definition records; selected values decode to what Access stored.
#include <gtest/gtest.h>

#include "jet/storage.h"
#include "sample_files.h"

namespace {

using jet::Value;
using jet::storage::File;
using jet::storage::OpenOptions;
using namespace jet_test;

// Opens sample databases read-only and compares what File reports with known contents: table
// names, row counts, column definitions, decoded values and the rows of a filtered scan. The usual
// path is open, FindTable, then Scan or ScanFor, whose cursor refills the caller's row vector on
// each Next until it returns false. The tests keep the File alive for as long as they use its
// tables and cursors. OpenSample derives the password from the file name, so a test need not know
// whether its sample is protected.
std::unique_ptr<File> OpenSample(const std::string& name) {
  OpenOptions o;
  o.read_only = true;
  o.password = SamplePassword(SamplesDir() / name);
  return File::Open(U16(SamplesDir() / name), o);
}

TEST(Samples, EveryTableScansToItsRowCount) {
  auto files = SampleFiles();
  // SampleFiles swallows directory errors and returns an empty list, with which the loop below
  // would pass without checking anything.
  ASSERT_GE(files.size(), 24u) << "samples folder: " << SamplesDir();
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    auto bytes = ReadBytes(path);
    OpenOptions o;
    o.read_only = true;
    o.password = SamplePassword(path);
    std::unique_ptr<File> db;
    ASSERT_NO_THROW(db = File::Open(U16(path), o));
    // The expected version comes from the raw file byte, independently of the code under test: 0
    // means Jet 3, any other value Jet 4.
    EXPECT_EQ(db->jet_version(), bytes.at(0x14) == 0 ? 3 : 4);
    for (const auto& name : db->TableNames()) {
      SCOPED_TRACE(tv::ToUtf8(name));
      const jet::storage::Table* t = db->FindTable(name);
      ASSERT_NE(t, nullptr);
      auto cursor = db->Scan(*t);
      std::vector<Value> row;
      uint32_t rows = 0;
      while (cursor->Next(row)) {
        // A row has one entry per column, with Null where nothing is stored, so positions in the
        // row match those in t->columns.
        ASSERT_EQ(row.size(), t->columns.size());
        ++rows;
      }
      // Two independent sources must agree: the rows the cursor walked and the counter in the
      // table definition. A row skipped or returned twice shows up here.
      EXPECT_EQ(rows, t->row_count);
      EXPECT_FALSE(cursor->Next(row));  // stays at the end
    }
  }
}

TEST(Samples, TablesOfTheCatalogue) {
  // The names are compared as a vector, so their order counts too, and a database without user
  // tables must give an empty list.
  struct Case {
    const char* file;
    std::vector<std::u16string> tables;
  } cases[] = {
      {"npmmdb-fruit.mdb", {u"Fruit", u"Fruit Salad", u"Veggie Salad", u"Muffin/Bread", u"Dried"}},
      {"jackcess-testV1997.mdb", {u"Table1", u"Table2", u"Table3", u"Table4"}},
      {"mdbreader-V2003_empty.mdb", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto db = OpenSample(c.file);
    EXPECT_EQ(db->TableNames(), c.tables);
  }
  auto db = OpenSample("npmmdb-fruit.mdb");
  EXPECT_NE(db->FindTable(u"fruit salad"), nullptr);  // names without regard to case
  EXPECT_EQ(db->FindTable(u"MSysObjects"), nullptr);  // system tables are not user tables
  // A mere prefix of "Fruit Salad" must not match.
  EXPECT_EQ(db->FindTable(u"Fruit Sala"), nullptr);
}

// First rows of tables that cover the column types and text encodings.
TEST(Samples, ValuesOfEveryKind) {
  using T = Value::Type;
  // `row` counts from 0 in scan order. Currency values are given as integers in units of 1/10000,
  // so 35000 stands for 3.5, and DateTime values as serial day numbers.
  struct Case {
    const char* file;
    const char16_t* table;
    size_t row;
    std::vector<Value> values;
  } cases[] = {
      {"jackcess-testV2000.mdb", u"Table1", 0,
       {Value::Text(u"abcdefg"), Value::Text(u"hijklmnop"), Value::Integer(T::Byte, 2), Value::Integer(T::Integer, 222),
        Value::Integer(T::Long, 333333333), Value::Real(T::Double, 444.555), Value::Real(T::DateTime, 27293),
        Value::Integer(T::Currency, 35000), Value::Boolean(true)}},
      {"jackcess-testV1997.mdb", u"Table1", 0,
       {Value::Text(u"a"), Value::Text(u"b"), Value::Integer(T::Byte, 0), Value::Integer(T::Integer, 0),
        Value::Integer(T::Long, 0), Value::Real(T::Double, 0), Value::Real(T::DateTime, 29932),
        Value::Integer(T::Currency, 0), Value::Boolean(false)}},
      {"nodeadodb-node-adodb.mdb", u"Users", 2,
       {Value::Integer(T::Long, 3), Value::Text(u"张三"), Value::Text(u"男"), Value::Real(T::DateTime, 31764),
        Value::Boolean(true)}},
      {"jackcess-testUnicodeCompV2003.mdb", u"Table", 4, {Value::Integer(T::Long, 5), Value::Text(u"漢字仮名交じり文")}},
      {"jackcess-testUnicodeCompV2003.mdb", u"Table", 1, {Value::Integer(T::Long, 2), Value::Text(u"ääkkösiä")}},
      {"mdbreader-V2000_numeric.mdb", u"test", 0,
       {Value::Text(u"some data"), Value::Decimal(u"1"), Value::Decimal(u"0"), Value::Decimal(u"0"),
        Value::Decimal(u"4"), Value::Decimal(u"-1"), Value::Decimal(u"1")}},
      {"jackcess-overflowTestV2000.mdb", u"Table1", 2,  // reached through an overflow pointer
       {Value::Null(), Value::Text(u"row3col3"), Value(), Value(), Value(), Value(), Value(), Value::Text(u"row3col9"),
        Value()}},
      {"jackcessencrypt-db-enc.mdb", u"Table1", 1,
       {Value::Integer(T::Long, 2), Value::Text(u"world"), Value::Integer(T::Long, 42)}},
      {"jackcessencrypt-db97-enc.mdb", u"Table1", 1,
       {Value::Integer(T::Long, 2), Value::Text(u"world"), Value::Integer(T::Long, 42)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " row " + std::to_string(c.row));
    auto db = OpenSample(c.file);
    const auto* t = db->FindTable(c.table);
    ASSERT_NE(t, nullptr);
    auto cursor = db->Scan(*t);
    std::vector<Value> row;
    // Each Next overwrites `row`, so the wanted one is left after c.row + 1 calls: index 4 takes
    // five. A table that is too short fails here instead of comparing a stale row.
    for (size_t i = 0; i <= c.row; ++i) ASSERT_TRUE(cursor->Next(row));
    ASSERT_EQ(row.size(), c.values.size());
    for (size_t i = 0; i < row.size(); ++i) {
      SCOPED_TRACE("column " + tv::ToUtf8(t->columns[i].name));
      // Type and value are checked apart, so a failure shows which of them differs.
      EXPECT_EQ(row[i].type(), c.values[i].type());
      EXPECT_TRUE(row[i] == c.values[i]) << tv::ToUtf8(row[i].IsNull() ? u"Null" : row[i].AsText());
    }
  }
}

TEST(Samples, ColumnDefinitions) {
  auto db = OpenSample("jackcess-testV2000.mdb");
  const auto* t = db->FindTable(u"Table1");
  ASSERT_NE(t, nullptr);
  using CT = jet::storage::ColumnType;
  std::vector<std::pair<std::u16string, CT>> expected = {
      {u"A", CT::Text},     {u"B", CT::Text},     {u"C", CT::Byte},     {u"D", CT::Integer},  {u"E", CT::Long},
      {u"F", CT::Double},   {u"G", CT::DateTime}, {u"H", CT::Currency}, {u"I", CT::Boolean}};
  // An ASSERT, because the loop below indexes t->columns by the expected size.
  ASSERT_EQ(t->columns.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(t->columns[i].name, expected[i].first);
    EXPECT_EQ(t->columns[i].type, expected[i].second);
  }
  EXPECT_EQ(t->columns[0].max_length, 100);  // Text(50): two bytes a character

  auto adodb = OpenSample("nodeadodb-node-adodb.mdb");
  const auto* users = adodb->FindTable(u"Users");
  ASSERT_NE(users, nullptr);
  EXPECT_TRUE(users->columns[0].autonumber);
  EXPECT_FALSE(users->columns[1].autonumber);

  auto numeric = OpenSample("mdbreader-V2000_numeric.mdb");
  const auto* test = numeric->FindTable(u"test");
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->columns[1].type, CT::Numeric);
  EXPECT_EQ(test->columns[1].precision, 18);
  EXPECT_EQ(test->columns[1].scale, 0);
}

}  // namespace

namespace {

// A scan for a query decodes the tested columns for every row, the result's
// columns for the rows taken, and leaves every other column Null.
TEST(Samples, ScanForDecodesWhatTheQueryNeeds) {
  auto db = OpenSample("npmmdb-fruit.mdb");
  const auto* t = db->FindTable(u"Fruit");
  ASSERT_NE(t, nullptr);
  std::vector<std::vector<Value>> expected;
  {
    // The expected rows come from a full scan filtered afterwards, so ScanFor is measured against
    // plain decoding of the same table.
    auto all = db->Scan(*t);
    std::vector<Value> row;
    while (all->Next(row))
      if (row[0].text().substr(0, 1) == u"B") expected.push_back(row);
  }
  // Two matches at least, so the cursor has to resume after a row it has already returned.
  ASSERT_GE(expected.size(), 2u);
  jet::storage::ScanRequest request;
  // Column 0 is both tested and returned, column 2 only returned. The callback therefore sees
  // column 0 filled and column 2 still Null.
  request.test_columns = {0};
  request.result_columns = {2, 0, 99};  // an index beyond the columns is ignored
  int calls = 0;
  // The callback refers to `calls` by reference, so the cursor may run only while that variable is
  // in scope.
  request.accept = [&](const std::vector<Value>& row) {
    ++calls;
    // This must hold after an accepted row as well: a value decoded for an earlier result may not
    // linger into the next test.
    EXPECT_TRUE(row[2].IsNull());  // not decoded before the test
    return row[0].text().substr(0, 1) == u"B";
  };
  auto cursor = db->ScanFor(*t, request);
  std::vector<Value> row;
  size_t n = 0;
  while (cursor->Next(row)) {
    // Stops a surplus row from indexing past the end of `expected`; missing rows are caught by the
    // count after the loop.
    ASSERT_LT(n, expected.size());
    EXPECT_TRUE(row[0] == expected[n][0]);
    EXPECT_TRUE(row[2] == expected[n][2]);
    for (size_t i : {1, 3, 4}) EXPECT_TRUE(row[i].IsNull());
    ++n;
  }
  EXPECT_EQ(n, expected.size());
  // The test runs once for every row of the table, rejected ones included, so this is the full row
  // count and not n.
  EXPECT_EQ(calls, static_cast<int>(t->row_count));
}

}  // namespace
