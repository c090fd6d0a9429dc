// Table definitions: the column layout, indexes, counters and maps that a
// writer relies on, as Access stored them in sample files.
#include <gtest/gtest.h>

#include "sample_files.h"
#include "storage/jet_file.h"
#include "storage/usage_map.h"

namespace {

using namespace jet_test;
using jet::storage::JetFile;
using jet::storage::TableDefinition;

// Loads whole sample files into memory, opens them as JetFile and checks the parsed table
// definitions. This is a level below File: FindDefinition returns the stored layout, and channel()
// gives the raw pages it refers to. From a definition the tests follow two links: a named index
// points by number into real_indexes, which holds the key columns and root page, and used_pages
// locates the usage map that leads to the data pages.
std::unique_ptr<JetFile> OpenImage(const char* name, const std::u16string& password = u"") {
  return std::make_unique<JetFile>(jet::storage::MemorySource(ReadBytes(SamplesDir() / name)), password);
}

TEST(TableDefinition, ColumnsIndexesAndCounters) {
  auto db = OpenImage("nodeadodb-node-adodb.mdb");
  const TableDefinition* t = db->FindDefinition(u"users");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->table.name, u"Users");  // the catalogue's spelling
  EXPECT_EQ(t->row_count, 3u);
  EXPECT_EQ(t->autonumber, 3u);  // the last value handed out: the next row gets 4
  EXPECT_EQ(t->variable_columns, 2);
  EXPECT_EQ(t->table_type, 0x4E);

  // Fixed and variable columns are numbered separately, so offset 0 occurs for both kinds. UserId
  // takes 4 bytes at 0, which puts UserBirthday at 4. Text lengths are in bytes: 510 is 255
  // characters of two bytes.
  struct Col {
    const char16_t* name;
    uint16_t number;
    bool fixed;
    uint16_t offset;  // fixed offset or variable index
    uint16_t length;
  } cols[] = {
      {u"UserId", 0, true, 0, 4},      {u"UserName", 1, false, 0, 510}, {u"UserSex", 2, false, 1, 510},
      {u"UserBirthday", 3, true, 4, 8}, {u"UserMarried", 4, true, 0, 1},
  };
  ASSERT_EQ(t->columns.size(), std::size(cols));
  for (size_t i = 0; i < t->columns.size(); ++i) {
    const auto& c = t->columns[i];
    SCOPED_TRACE(tv::ToUtf8(c.column.name));
    EXPECT_EQ(c.column.name, cols[i].name);
    EXPECT_EQ(c.number, cols[i].number);
    EXPECT_EQ(c.fixed(), cols[i].fixed);
    // fixed() decides which of the two members applies to a column.
    EXPECT_EQ(c.fixed() ? c.fixed_offset : c.variable_index, cols[i].offset);
    EXPECT_EQ(c.length, cols[i].length);
  }
  EXPECT_TRUE(t->columns[0].flags & jet::storage::ColumnFlags::kAutoLong);
  EXPECT_TRUE(t->columns[1].compressed_unicode);

  ASSERT_EQ(t->indexes.size(), 1u);
  EXPECT_EQ(t->indexes[0].name, u"PrimaryKey");
  EXPECT_TRUE(t->indexes[0].primary());
  ASSERT_EQ(t->real_indexes.size(), 1u);
  const auto& pk = t->real_indexes[t->indexes[0].real_index];
  ASSERT_EQ(pk.columns.size(), 1u);
  // This is the column's number as in `cols` above, so the key is UserId.
  EXPECT_EQ(pk.columns[0].column_number, 0);
  EXPECT_TRUE(pk.columns[0].ascending);
  EXPECT_TRUE(pk.unique());
  EXPECT_EQ(pk.row_count, 3u);
  EXPECT_EQ(db->channel().Page(pk.first_page)->at(0), 0x04);  // the root is a leaf page

  auto map = jet::storage::UsageMap::Read(db->channel(), t->used_pages, true);
  EXPECT_EQ(map.kind(), jet::storage::UsageMap::Kind::Inline);
  // The search includes the page it starts from, so a caller continues with the found page + 1.
  auto first = map.NextPage(db->channel(), 0);
  ASSERT_TRUE(first.has_value());
  // Three rows need at least one data page, and a first byte of 0x01 marks a page as one.
  EXPECT_EQ(db->channel().Page(*first)->at(0), 0x01);
}

TEST(TableDefinition, ForeignKeysShareRealIndexes) {
  for (const char* name : {"jackcess-indexTestV1997.mdb", "jackcess-indexTestV2000.mdb"}) {
    SCOPED_TRACE(name);
    auto db = OpenImage(name);
    const TableDefinition* t = db->FindDefinition(u"Table1");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->indexes.size(), 4u);
    ASSERT_EQ(t->real_indexes.size(), 4u);
    int primary = 0, foreign = 0;
    for (const auto& x : t->indexes) {
      // real_index is a position in real_indexes; this bound is checked before the last line of
      // the loop body uses one to index.
      ASSERT_LT(x.real_index, t->real_indexes.size());
      primary += x.primary();
      foreign += x.type == 2;
    }
    EXPECT_EQ(primary, 1);
    // Of the four indexes one is primary and two have type 2, the foreign keys, which leaves one
    // ordinary index.
    EXPECT_EQ(foreign, 2);
    EXPECT_EQ(t->indexes[1].name, u"PrimaryKey");
    EXPECT_TRUE(t->real_indexes[t->indexes[1].real_index].unique());
  }
}

TEST(TableDefinition, SpansSeveralPages) {
  auto db = OpenImage("jackcess-testV2000.mdb");
  const TableDefinition* t = db->FindDefinition(u"Table2");
  ASSERT_NE(t, nullptr);
  EXPECT_GT(t->pages.size(), 1u);
  ASSERT_EQ(t->columns.size(), 89u);  // as mdb-export lists them
  // Names run from column1 at index 0 to column89 at index 88, so a column lost or shifted where
  // the definition crosses into its next page would break the sequence.
  for (size_t i = 0; i < t->columns.size(); ++i)
    EXPECT_EQ(t->columns[i].column.name, u"column" + tv::FromUtf8(std::to_string(i + 1)));
}

}  // namespace
