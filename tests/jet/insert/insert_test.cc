// The insert of one row into existing files (jetmake's and Access's own),
// read back by our reader, mdbtools and mdb-reader; and the failures that
// must leave the file byte for byte as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "insert_plan.h"
#include "jet/storage.h"
#include "jet_file.h"
#include "table_cursor.h"
#include "make/jet4_format.h"
#include "make/sort_key.h"
#include "make_support.h"
#include "platform/error/error.h"

namespace jet::make::test {
namespace {

using storage::File;
using storage::OpenOptions;

// Builds system_para with ids 10, 12, 14 and so on, which leaves 2 and the odd numbers free for
// inserts. text_chars sets the length of pass_no and with it how full the data pages become;
// index_on_id adds a unique index on id.
std::string SettingsJson(bool index_on_id, int rows, int text_chars) {
  std::ostringstream j;
  j << R"({"code_page":936,"tables":[{"name":"system_para","columns":[
      {"name":"id","type":"long"},{"name":"pass_no","type":"text","size":255},{"name":"current_ser","type":"long"},
      {"name":"current_node","type":"text","size":7},{"name":"current_desc","type":"text","size":7},
      {"name":"current_page","type":"long"},{"name":"curr_lang","type":"long"}],)";
  if (index_on_id) j << R"("indexes":[{"name":"id","columns":["id"],"unique":true}],)";
  j << R"("rows":[)";
  for (int i = 0; i < rows; ++i)
    j << (i ? "," : "") << "[" << (i * 2 + 10) << ",\"" << std::string(text_chars, 'p') << "\",5,\"A000003\",\"S000004\",2,2]";
  // The last two characters close the table list and the whole description. The test with the
  // filler table cuts off exactly these two to append another table, so the text must go on ending
  // this way.
  j << "]}]}";
  return j.str();
}

// Seven values in the column order of SettingsJson. Their types must be those the reader returns,
// because the tests look for this row among the rows read by comparing whole rows.
std::vector<Value> SettingsRow(int32_t id) {
  return {Value::Integer(Value::Type::Long, id), Value::Text(u""),       Value::Integer(Value::Type::Long, 89999),
          Value::Text(u"A000001"),              Value::Text(u"0000000"), Value::Integer(Value::Type::Long, 1),
          Value::Integer(Value::Type::Long, 1)};
}

// Reads the table through a cursor that fills the same vector again for each row, so each row is
// copied out before the next step. The table must exist, as the result of FindTable is used
// without a check.
std::vector<std::vector<Value>> Rows(File& f, const char16_t* table) {
  std::vector<std::vector<Value>> out;
  auto cursor = f.Scan(*f.FindTable(table));
  std::vector<Value> r;
  while (cursor->Next(r)) out.push_back(r);
  return out;
}

// The folder of the files Access wrote (TV_JET_SAMPLES, else beside the source tree).
std::string SamplesDir() {
  const char* env = std::getenv("TV_JET_SAMPLES");
  return env ? env : SourceDir() + "/../shared/jet-samples";
}

std::unique_ptr<File> OpenFile(const std::string& path, bool read_only = false) {
  OpenOptions o;
  o.read_only = read_only;
  return File::Open(tv::FromUtf8(path), o);
}

size_t Pages(const std::string& path) { return ReadAll(path).size() / kPageSize; }

// Keys of an index walked along its leaves, from the root in the definition.
std::vector<std::vector<uint8_t>> LeafKeys(const std::vector<uint8_t>& img, uint32_t root) {
  // Works on the raw bytes of the file, without the reader, so that the index is judged by what
  // was written. First it goes down to the leftmost leaf, then along the chain of leaves, and
  // returns the keys in the order they are stored, without sorting them.
  auto page = [&](uint32_t n) { return &img[n * kPageSize]; };
  uint32_t pg = root;
  while (page(pg)[0] == kIndexNodePage) {
    const uint8_t* p = page(pg);
    size_t end = 1;
    while (!(p[kIndexMaskOffset + end / 8] >> (end % 8) & 1)) ++end;
    // A bit set in the mask marks the offset at which an entry ends. An entry of 9 bytes at the
    // start sets bit 9, which is bit 1 of mask byte 1. The last four bytes of a node entry are the
    // child page, so they lie at end - 4.
    const uint8_t* c = p + kIndexEntriesOffset + end - 4;  // first entry (a node root has no prefix to undo here)
    size_t pref = Get16(p + kIndexPrefixOffset);
    if (pref > end - 4) return {};
    // The child page number is stored with its most significant byte first. Taking the first entry
    // at each level leads to the leaf with the smallest keys.
    pg = (c[0] << 24) | (c[1] << 16) | (c[2] << 8) | c[3];
  }
  std::vector<std::vector<uint8_t>> keys;
  while (pg) {
    const uint8_t* p = page(pg);
    // `start` is the offset of the current entry and goes back to 0 on each leaf, as entries and
    // their shared prefix belong to one page alone.
    size_t pref = Get16(p + kIndexPrefixOffset), start = 0;
    std::vector<uint8_t> prefix;
    for (size_t bit = 1; bit < (kIndexEntriesOffset - kIndexMaskOffset) * 8; ++bit) {
      if (!(p[kIndexMaskOffset + bit / 8] >> (bit % 8) & 1)) continue;
      std::vector<uint8_t> e(p + kIndexEntriesOffset + start, p + kIndexEntriesOffset + bit);
      // The first entry of a leaf is stored whole, and its first `pref` bytes are shared by the
      // others, which are stored without them. With a prefix of 3, an entry of 9 bytes takes up
      // only 6 from the second one on, and the three are put back in front here.
      if (keys.empty() || start == 0) prefix.assign(e.begin(), e.begin() + std::min(pref, e.size()));
      else e.insert(e.begin(), prefix.begin(), prefix.end());
      if (start == 0) prefix.assign(e.begin(), e.begin() + std::min(pref, e.size()));
      // The last four bytes point at the row and are not part of the key; leaving them in would
      // make two equal keys look different.
      e.resize(e.size() - 4);
      keys.push_back(e);
      // The end of this entry is the start of the next.
      start = bit;
    }
    // Page number 0 ends the chain.
    pg = Get32(p + kIndexNextOffset);
  }
  return keys;
}

// Finds the root page of the first index by stepping over the parts of the table definition that
// lie before it. With one index and seven columns the column names begin at 63 + 12 + 175 = 250.
// The definition must fit on one page, since it is read straight on from its first byte.
uint32_t FirstIndexRoot(const std::vector<uint8_t>& img, uint32_t tdef) {
  const uint8_t* t = &img[tdef * kPageSize];
  size_t real = Get32(t + 51), cols = Get16(t + 45);
  size_t pos = 63 + 12 * real + 25 * cols;
  // Each name has its length in bytes in the two bytes before it, so a name of four bytes moves
  // the position on by six.
  for (size_t c = 0; c < cols; ++c) pos += 2 + Get16(t + pos);
  return Get32(t + pos + 38);
}

// Returns the first page from 3 on that matches both bytes, or 0 if there is none. The callers use
// it on files they made with one table, where the first match is the right one.
uint32_t UserTable(const std::vector<uint8_t>& img) {
  for (uint32_t n = 3; n < img.size() / kPageSize; ++n)
    if (img[n * kPageSize] == kTableDefPage && img[n * kPageSize + 40] == 0x4E) return n;
  return 0;
}

TEST(Insert, SettingsRowOnAPageWithRoomAndOnAFullPageWithAndWithoutIndex) {
  struct Case {
    bool index;
    int rows;
    int text;
    bool new_page;
  } cases[] = {{false, 1, 1, false}, {true, 1, 1, false}, {false, 14, 238, true}, {true, 14, 238, true},
               {true, 0, 0, true}};  // 14 rows of 287 bytes leave 36 bytes: too few for the new row
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + "/" + std::to_string(c.rows));
    TempDir dir;
    std::string file = dir.File("sentence.dat");
    Make(SettingsJson(c.index, c.rows, c.text), file);
    size_t pages_before = Pages(file);
    {
      auto f = OpenFile(file);
      f->InsertRow(*f->FindTable(u"system_para"), SettingsRow(2));
    }
    // Compares two truth values: the file must grow when a new page is needed and must keep its
    // length when it is not. The empty table belongs to the growing ones.
    EXPECT_EQ(Pages(file) > pages_before, c.new_page);
    auto f = OpenFile(file);
    auto rows = Rows(*f, u"system_para");
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.rows + 1));
    // The count kept in the table definition is separate from the rows a scan finds, so both have
    // to be checked after an insert.
    EXPECT_EQ(f->FindTable(u"system_para")->row_count, static_cast<uint32_t>(c.rows + 1));
    EXPECT_EQ(std::count(rows.begin(), rows.end(), SettingsRow(2)), 1);
    if (c.index) {
      auto img = ReadAll(file);
      auto keys = LeafKeys(img, FirstIndexRoot(img, UserTable(img)));
      EXPECT_EQ(keys.size(), static_cast<size_t>(c.rows + 1));
      EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
      std::vector<uint8_t> two;
      AppendKey(storage::ColumnType::Long, Value::Integer(Value::Type::Long, 2), two);
      ASSERT_FALSE(keys.empty());
      EXPECT_EQ(keys.front(), two);  // 2 sorts before the ids from 10 on
    }
#ifndef _WIN32
    if (HaveOracles()) {
      std::string n = std::to_string(c.rows + 1) + "\n";
      EXPECT_EQ(MdbCount(file, "system_para").text, n);
      EXPECT_EQ(MdbReaderCount(file, "system_para").text, n);
      // The line break in front ties the match to the start of a line; without it the end of a
      // longer id such as 12 could match too.
      std::string line = "\n2,\"\",89999,\"A000001\",\"0000000\",1,1\n";
      std::string rd = MdbReaderExport(file, "system_para").text;
      EXPECT_NE(rd.find(line), std::string::npos) << rd;
      std::string mx = MdbExport(file, "system_para").text;
      EXPECT_EQ(Difference(mx, EmptyAsNull(rd)), "");  // mdbtools prints an empty text as NULL
    }
#endif
  }
}

TEST(Insert, ManyRowsKeepTheIndexInKeyOrderAcrossPageSplits) {
  TempDir dir;
  std::string file = dir.File("big.mdb");
  // The 2500 rows take the even ids from 10 to 5008, enough for an index of more than one page.
  Make(SettingsJson(true, 2500, 3), file);
  std::set<int32_t> ids;
  for (int i = 0; i < 2500; ++i) ids.insert(i * 2 + 10);
  {
    auto f = OpenFile(file);
    const storage::Table* t = f->FindTable(u"system_para");
    for (int k = 0; k < 1200; ++k) {
      // 7919 and 6000 have no common factor, so the 1200 values of k give 1200 different ids. For
      // k = 1 the remainder is 1919 and the id 1919 * 2 + 11 = 3849. The ids reach 12009 at most,
      // so some land between existing keys and others beyond the last one.
      int32_t id = (k * 7919) % 6000 * 2 + 11;  // odd ids, spread over the whole range
      if (!ids.insert(id).second) continue;
      f->InsertRow(*t, SettingsRow(id));
    }
  }
  auto img = ReadAll(file);
  auto keys = LeafKeys(img, FirstIndexRoot(img, UserTable(img)));
  ASSERT_EQ(keys.size(), ids.size());
  size_t i = 0;
  // A std::set runs in ascending order, so comparing step by step checks the order of the leaves
  // and finds missing or doubled keys as well.
  for (int32_t id : ids) {
    std::vector<uint8_t> k;
    AppendKey(storage::ColumnType::Long, Value::Integer(Value::Type::Long, id), k);
    ASSERT_EQ(keys[i++], k) << id;
  }
  auto f = OpenFile(file);
  EXPECT_EQ(Rows(*f, u"system_para").size(), ids.size());
#ifndef _WIN32
  if (HaveOracles()) {
    EXPECT_EQ(MdbCount(file, "system_para").text, std::to_string(ids.size()) + "\n");
    EXPECT_EQ(MdbReaderCount(file, "system_para").text, std::to_string(ids.size()) + "\n");
  }
#endif
}

TEST(Insert, TextKeysAutonumbersAndLongValues) {
  TempDir dir;
  std::string file = dir.File("s.mdb");
  Make(R"({"tables":[{"name":"sentence","columns":[{"name":"n","type":"autonumber"},
      {"name":"ser_no","type":"text","size":7},{"name":"sente_chn","type":"memo"}],
      "indexes":[{"name":"PrimaryKey","columns":["ser_no"],"primary":true},{"name":"n","columns":["n"]}],
      "rows":[{"ser_no":"A000001","sente_chn":"短"},{"ser_no":"A000005"}]}]})",
       file);
  std::u16string long_text;
  for (int i = 0; i < 3000; ++i) long_text += u"\u957f\u53e5";
  {
    auto f = OpenFile(file);
    const storage::Table* t = f->FindTable(u"sentence");
    // The Null in the first column asks for the next autonumber. The two rows made with the file
    // have 1 and 2, so this one gets 3.
    f->InsertRow(*t, {Value(), Value::Text(u"A000003"), Value::Text(long_text)});
    f->InsertRow(*t, {Value(), Value::Text(u"a000002"), Value::Text(std::u16string(100, u'x'))});
    try {
      // The key is already taken by the first insert above. Primary keys must be unique, so this
      // row has to be refused and must not show up among the four counted below.
      f->InsertRow(*t, {Value(), Value::Text(u"A000003"), Value()});
      ADD_FAILURE() << "duplicate primary key accepted";
    } catch (const tv::Error& e) {
      EXPECT_EQ(e.number(), tv::err::kDuplicateKey);
    }
  }
  auto f = OpenFile(file);
  auto rows = Rows(*f, u"sentence");
  ASSERT_EQ(rows.size(), 4u);
  // The scan returns the rows in the order they were stored, so the new ones are third and fourth,
  // although their keys sort between the old ones.
  EXPECT_EQ(rows[2][0].integer(), 3);
  EXPECT_EQ(rows[2][2].text(), long_text);
  EXPECT_EQ(rows[3][0].integer(), 4);
  EXPECT_EQ(rows[3][2].text(), std::u16string(100, u'x'));
  auto img = ReadAll(file);
  auto keys = LeafKeys(img, FirstIndexRoot(img, UserTable(img)));
  std::vector<std::vector<uint8_t>> want;
  // The index orders text without regard to case: a000002 stands between A000001 and A000003, not
  // after the capitals as its character codes would have it.
  for (const char16_t* k : {u"A000001", u"a000002", u"A000003", u"A000005"}) {
    std::vector<uint8_t> b;
    AppendKey(storage::ColumnType::Text, Value::Text(k), b);
    want.push_back(b);
  }
  EXPECT_EQ(keys, want);
#ifndef _WIN32
  if (HaveOracles()) {
    std::string rd = MdbReaderExport(file, "sentence").text, mx = MdbExport(file, "sentence").text;
    EXPECT_EQ(Difference(rd, mx), "");
    EXPECT_NE(rd.find("4,\"a000002\",\"" + std::string(100, 'x') + "\""), std::string::npos);
  }
#endif
}

TEST(Insert, RefusalsLeaveTheFileAsItWas) {
  TempDir dir;
  std::string file = dir.File("sentence.dat");
  // Three rows give the ids 10, 12 and 14, so the case that inserts 12 meets an existing key.
  Make(SettingsJson(true, 3, 1), file);
  const std::vector<uint8_t> before = ReadAll(file);
  struct Case {
    const char* what;
    bool read_only;
    std::vector<Value> row;
    long error;
  } cases[] = {
      {"read-only open", true, SettingsRow(2), tv::err::kCannotUpdate},
      {"duplicate key", false, SettingsRow(12), tv::err::kDuplicateKey},
      {"text too long", false, {Value::Integer(Value::Type::Long, 2), Value::Text(u""), Value(), Value::Text(u"A0000001")}, 3163},
      {"number no long", false, {Value::Text(u"x")}, tv::err::kTypeMismatchInCriteria},
  };
  for (auto& c : cases) {
    // Rows written with fewer values are filled up with Null to the seven columns, so a refusal is
    // about the value being tested and not about a short row.
    c.row.resize(7);
    auto f = OpenFile(file, c.read_only);
    try {
      f->InsertRow(*f->FindTable(u"system_para"), c.row);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const tv::Error& e) {
      EXPECT_EQ(e.number(), c.error) << c.what;
    }
    // The file is closed before its bytes are read, so that nothing written on closing escapes the
    // comparison.
    f.reset();
    EXPECT_TRUE(ReadAll(file) == before) << c.what;
  }
#ifndef _WIN32
  // A file the user may not write: opened read-only, and the insert refused.
  if (geteuid() != 0) {
    // The superuser is not held back by permission bits, which is why this part is left out for
    // it.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    auto f = OpenFile(file);
    // Writing was asked for, but the open falls back to read-only instead of failing; the refusal
    // comes with the insert.
    EXPECT_TRUE(f->read_only());
    try {
      f->InsertRow(*f->FindTable(u"system_para"), SettingsRow(2));
      ADD_FAILURE() << "read-only file written";
    } catch (const tv::Error& e) {
      EXPECT_EQ(e.number(), tv::err::kCannotUpdate);
    }
    EXPECT_TRUE(ReadAll(file) == before);
  }
#endif
}

TEST(Insert, NewPageOutOfTheInlineMapsReachTurnsItIntoAReferenceMap) {
  // system_para's pages lie low in the file, a big table fills it beyond the
  // 512 pages an inline map reaches: the new data page of system_para lands there.
  std::string json = SettingsJson(true, 14, 238);
  std::ostringstream big;
  big << R"(,{"name":"filler","columns":[{"name":"t","type":"text","size":255}],"rows":[)";
  for (int i = 0; i < 8000; ++i) big << (i ? "," : "") << "[\"" << std::string(250, 'f') << "\"]";
  big << "]}]}";
  // Cuts off the final "]}" so that the filler table can follow system_para in the same list;
  // `big` brings the closing brackets again.
  json = json.substr(0, json.size() - 2) + big.str();
  TempDir dir;
  std::string file = dir.File("wide.mdb");
  Make(json, file);
  // Guards the setup: if the file stayed within 512 pages, the new page would still be in reach of
  // the inline map and the test would pass without touching the case it is for.
  ASSERT_GT(Pages(file), 520u);
  {
    auto f = OpenFile(file);
    f->InsertRow(*f->FindTable(u"system_para"), SettingsRow(2));
    // The second insert has to find its way through the map as the first one left it.
    f->InsertRow(*f->FindTable(u"system_para"), SettingsRow(4));
  }
  auto f = OpenFile(file);
  auto rows = Rows(*f, u"system_para");
  EXPECT_EQ(rows.size(), 16u);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), SettingsRow(4)), 1);
  // The filler must keep all its rows, as a wrong page map could hand one of its pages to
  // system_para.
  EXPECT_EQ(Rows(*f, u"filler").size(), 8000u);
#ifndef _WIN32
  if (HaveOracles()) {
    EXPECT_EQ(MdbCount(file, "system_para").text, "16\n");
    EXPECT_EQ(MdbReaderCount(file, "system_para").text, "16\n");
    EXPECT_EQ(MdbReaderCount(file, "filler").text, "8000\n");
  }
#endif
}

// A row whose indexed text has no key (anything beyond Latin-1) is refused
// with 3251 before anything is written; Latin text goes in.
TEST(Insert, TextOutsideLatinInAnIndexedColumnIsRefusedAndTheFileStays) {
  struct Case {
    std::u16string title;
    bool accepted;
  } cases[] = {
      {u"A000009", true},
      {u"caf\u00e9 \u00c6", true},
      {u"\u4e2d\u6587", false},
      {u"ab" + std::u16string(1, char16_t(0xDC00)), false},  // a lone surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tv::ToUtf8(c.title));
    TempDir dir;
    std::string file = dir.File("t.mdb");
    Make(R"({"code_page":936,"tables":[{"name":"sent","columns":[{"name":"id","type":"long"},
        {"name":"title","type":"text","size":50}],"indexes":[{"name":"by_title","columns":["title"]}],
        "rows":[[1,"x"]]}]})",
         file);
    const std::vector<uint8_t> before = ReadAll(file);
    {
      auto f = OpenFile(file);
      try {
        f->InsertRow(*f->FindTable(u"sent"), {Value::Integer(Value::Type::Long, 2), Value::Text(c.title)});
        // This line is reached only when the insert did not throw, so it fails for a title that
        // should have been refused.
        EXPECT_TRUE(c.accepted);
      } catch (const tv::Error& e) {
        EXPECT_FALSE(c.accepted) << e.number();
        EXPECT_EQ(e.number(), tv::err::kOperationNotSupported);
        // The message says that the index key contains characters that cannot be sorted.
        EXPECT_EQ(tv::ToUtf8(e.description()), "索引键中有无法排序的字符。");
      }
    }
    if (c.accepted) {
      auto f = OpenFile(file);
      EXPECT_EQ(Rows(*f, u"sent").size(), 2u);
    } else {
      EXPECT_TRUE(ReadAll(file) == before);
    }
  }
}

// Every table of Jet 4 files Access wrote takes a row: a copy of its last
// row with every indexed column made unique. The readers must see one more
// row, and every index must still walk in key order.
TEST(Insert, RowsIntoEveryTableOfFilesAccessWrote) {
  const std::string samples = SamplesDir();
  const char* files[] = {"mdbreader-V2000_no-password.mdb", "jackcess-indexTestV2000.mdb", "npmmdb-fruit.mdb",
                         "nodeadodb-node-adodb.mdb", "jackcess-testV2000.mdb", "jackcess-compIndexTestV2000.mdb",
                         "jackcess-bigIndexTestV2000.mdb", "mrtg-Monitor.mdb", "jackcess-delTestV2000.mdb",
                         "jackcess-overflowTestV2000.mdb", "jackcess-testUnicodeCompV2003.mdb"};
  for (const char* name : files) {
    SCOPED_TRACE(name);
    TempDir dir;
    std::string file = dir.File("copy.mdb");
    std::filesystem::copy_file(samples + "/" + name, file);
    // The copy may inherit a read-only mode from the sample, and the insert needs the right to
    // write.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::vector<std::pair<std::u16string, size_t>> counts;
    {
      auto f = OpenFile(file);
      for (const std::u16string& t : f->TableNames()) {
        // The cast gives access to the full definition, with column numbers and real indexes,
        // which the tests need to pick the values.
        auto* def = &static_cast<storage::JetFile&>(*f).Definition(*f->FindTable(t));
        auto rows = Rows(*f, t.c_str());
        // A table without rows has nothing to copy, so its new row starts with Null in each
        // column.
        std::vector<Value> row = rows.empty() ? std::vector<Value>(def->columns.size()) : rows.back();
        // Indexes name their columns by number, not by position in the list, so the numbers are
        // collected here and compared with col.number below.
        std::set<uint16_t> indexed;
        for (const auto& ix : def->real_indexes)
          for (const auto& ic : ix.columns) indexed.insert(ic.column_number);
        for (size_t c = 0; c < def->columns.size(); ++c) {
          const auto& col = def->columns[c];
          if (col.column.autonumber) {
            row[c] = Value();
            continue;
          }
          if (!indexed.count(col.number)) continue;
          // Starts at 0, so a column that holds only Null or negative numbers gets 1; one holding
          // 3 and 7 gets 8. Decimals are left out, and their columns keep the copied value.
          int64_t max = 0;
          for (const auto& r : rows)
            if (!r[c].IsNull() && r[c].IsNumeric() && r[c].type() != Value::Type::Decimal)
              max = std::max<int64_t>(max, static_cast<int64_t>(r[c].AsNumber()));
          switch (col.column.type) {
            case storage::ColumnType::Byte: row[c] = Value::Integer(Value::Type::Byte, 0); break;
            case storage::ColumnType::Integer: row[c] = Value::Integer(Value::Type::Integer, std::min<int64_t>(max + 1, 32767)); break;
            case storage::ColumnType::Long: row[c] = Value::Integer(Value::Type::Long, max + 1); break;
            // max_length / 2 is the number of UTF-16 characters that fit, as each takes two bytes.
            // A column of 6 bytes gets three tildes, one of 40 bytes the full five.
            case storage::ColumnType::Text: row[c] = Value::Text(std::u16string(std::min<size_t>(col.column.max_length / 2, 5), u'~')); break;
            default: break;
          }
        }
        try {
          f->InsertRow(*f->FindTable(t), row);
          counts.emplace_back(t, rows.size() + 1);
        } catch (const tv::Error& e) {
          // Refusals must be clear ones, never a damaged file.
          ADD_FAILURE() << tv::ToUtf8(t) << ": " << e.number() << " " << tv::ToUtf8(e.description());
          // A refused table is still checked below, with its old number of rows.
          counts.emplace_back(t, rows.size());
        }
      }
    }
    // The block above has closed the file, so rows, counts and index pages are now read as they
    // stand on disk.
    auto f = OpenFile(file);
    auto img = ReadAll(file);
    for (const auto& tc : counts) {
      try {
        EXPECT_EQ(Rows(*f, tc.first.c_str()).size(), tc.second) << tv::ToUtf8(tc.first);
      } catch (const tv::Error& e) {
        ADD_FAILURE() << tv::ToUtf8(tc.first) << " unreadable after the insert: " << e.number();
        // One unreadable table is reported and left, so that the remaining ones are still checked.
        continue;
      }
      auto& def = static_cast<storage::JetFile&>(*f).Definition(*f->FindTable(tc.first));
      EXPECT_EQ(def.row_count, tc.second);
      for (const auto& ix : def.real_indexes) {
        auto keys = LeafKeys(img, ix.first_page);
        // Sorted here allows equal neighbours, which an index that is not unique may hold.
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << tv::ToUtf8(tc.first);
      }
#ifndef _WIN32
      if (HaveOracles()) {
        std::string t = tv::ToUtf8(tc.first);
        EXPECT_EQ(MdbCount(file, t).text, std::to_string(tc.second) + "\n") << t;
        EXPECT_EQ(MdbReaderCount(file, t).text, std::to_string(tc.second) + "\n") << t;
      }
#endif
    }
  }
}

// The keys our codec makes for the rows of every table (the system tables
// too) are the entries Access wrote into the indexes of its own files (all
// key column types the samples hold, ascending and descending, text in
// General sort order). Rows whose text has no key here must be the only ones
// missing, and every character that does get a key must have been checked
// in some entry Access wrote.
TEST(Insert, KeysEqualTheIndexEntriesAccessWrote) {
  const std::string samples = SamplesDir();
  const char* files[] = {"mdbreader-V2000_no-password.mdb", "jackcess-indexTestV2000.mdb", "npmmdb-fruit.mdb",
                         "nodeadodb-node-adodb.mdb", "jackcess-testV2000.mdb", "jackcess-compIndexTestV2000.mdb",
                         "jackcess-bigIndexTestV2000.mdb", "mrtg-Monitor.mdb", "jackcess-testUnicodeCompV2003.mdb",
                         "mdbreader-V2000_numeric.mdb", "jackcess-fixedTextTestV2000.mdb"};
  size_t checked = 0;
  std::set<char16_t> witnessed;  // characters in text keys found among Access's entries
  for (const char* name : files) {
    SCOPED_TRACE(name);
    std::string path = samples + "/" + name;
    // The samples are opened where they lie, without a copy, so they are opened read-only.
    auto f = OpenFile(path, true);
    auto& jf = static_cast<storage::JetFile&>(*f);
    auto img = ReadAll(path);
    for (const storage::CatalogueEntry& ce : jf.catalogue().entries) {
      if (ce.type != storage::CatalogueEntry::kLocalTable) continue;
      storage::TableDefinition def = storage::TableDefinition::Read(jf.channel(), ce.definition_page(), true, 1252);
      std::vector<std::vector<Value>> rows;
      {
        storage::TableCursor cursor(jf.channel(), def, 1252);
        std::vector<Value> r;
        while (cursor.Next(r)) rows.push_back(r);
      }
      if (rows.size() != def.row_count) continue;  // deleted rows may linger in the index
      for (const auto& ix : def.real_indexes) {
        std::vector<std::vector<uint8_t>> want;
        std::u16string texts;
        // Two kinds of failure are kept apart. `refused` counts rows whose text has no key, and
        // the index is still compared; `encodable` turns false when a column type cannot be
        // written at all, and the index is skipped.
        size_t refused = 0;
        bool encodable = true;
        for (const auto& r : rows) {
          std::vector<uint8_t> key;
          std::u16string row_texts;
          try {
            for (const auto& ic : ix.columns) {
              // Turns the column number into a position. The search has no end of its own and
              // relies on the index naming a column that exists.
              size_t c = 0;
              while (def.columns[c].number != ic.column_number) ++c;
              if (def.columns[c].column.type == storage::ColumnType::Text && !r[c].IsNull()) {
                row_texts += r[c].text().substr(0, 255);
                try {
                  // The result is not used; the call only finds out whether this text has a key.
                  // Were it left to AppendKey, the exception would reach the outer catch and drop
                  // the whole index.
                  GeneralTextKey(r[c].text());
                } catch (const tv::Error& e) {
                  EXPECT_EQ(e.number(), tv::err::kOperationNotSupported);
                  ++refused;
                  // The columns before this one may already have added bytes. Clearing them is
                  // what marks the row as refused for the check after the loop, since the break
                  // leaves only the loop over the columns.
                  key.clear();
                  break;
                }
              }
              // An index over several columns has one key made of its parts in order, so each call
              // adds to the same bytes.
              AppendKey(def.columns[c].column.type, r[c], key, ic.ascending);
            }
          } catch (const tv::Error&) {
            encodable = false;  // a key type we do not write (memo, numeric)
            break;
          }
          if (key.empty()) continue;
          want.push_back(key);
          texts += row_texts;
        }
        if (!encodable) continue;
        // The rows come in storage order, so both sides are sorted before comparing. std::includes
        // below also requires this.
        std::sort(want.begin(), want.end());
        auto got = LeafKeys(img, ix.first_page);
        std::sort(got.begin(), got.end());
        std::string where = tv::ToUtf8(ce.name) + " index on page " + std::to_string(ix.first_page);
        // Without refused rows the two lists must be equal. Otherwise the index must hold exactly
        // as many more entries as rows were refused, and contain each key made here: with 10 rows
        // and 2 refused, 8 keys are looked for among 10 entries.
        if (refused == 0) {
          EXPECT_EQ(got, want) << where;
        } else {
          EXPECT_EQ(got.size(), want.size() + refused) << where;
          EXPECT_TRUE(std::includes(got.begin(), got.end(), want.begin(), want.end())) << where;
        }
        // HasFailure looks at the whole test so far, so after a first mismatch no more characters
        // are counted as confirmed.
        if (!HasFailure()) witnessed.insert(texts.begin(), texts.end());
        ++checked;
      }
    }
  }
  // Keeps the test from passing when it has compared hardly anything, for instance because indexes
  // were skipped.
  EXPECT_GT(checked, 20u);
  std::string unwitnessed;
  // The counter is wider than a character on purpose: a 16-bit one would go from 0xFFFF back to 0
  // and never end the loop.
  for (uint32_t c = 0; c <= 0xFFFF; ++c) {
    try {
      GeneralTextKey(std::u16string(1, static_cast<char16_t>(c)));
    } catch (const tv::Error&) {
      continue;
    }
    if (!witnessed.count(static_cast<char16_t>(c))) unwitnessed += " U+" + std::to_string(c);
  }
  EXPECT_EQ(unwitnessed, "") << "characters with a key that no entry Access wrote confirms";
}

TEST(Insert, Jet3FilesAreRefusedAndStayAsTheyWere) {
  const std::string samples = SamplesDir();
  TempDir dir;
  std::string file = dir.File("old.mdb");
  std::filesystem::copy_file(samples + "/fpc-testodbc.mdb", file);
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const std::vector<uint8_t> before = ReadAll(file);
  auto f = OpenFile(file);
  ASSERT_EQ(f->jet_version(), 3);
  const storage::Table* t = f->FindTable(u"FPdev");
  ASSERT_NE(t, nullptr);
  try {
    // The row has the right number of values, all Null, so the refusal is due to the version of
    // the file and not to the row.
    f->InsertRow(*t, std::vector<Value>(t->columns.size()));
    ADD_FAILURE() << "Jet 3 insert accepted";
  } catch (const tv::Error& e) {
    EXPECT_EQ(e.number(), tv::err::kOperationNotSupported);
    EXPECT_NE(tv::ToUtf8(e.description()).find("Jet 3"), std::string::npos);
  }
  f.reset();
  EXPECT_TRUE(ReadAll(file) == before);
}

// A file image in memory that runs out of room after `room` bytes.
class SmallDisk : public storage::PageSource {
 public:
  // `room` is the total length the image may reach, not the space still free.
  SmallDisk(std::vector<uint8_t> image, uint64_t room) : image_(std::move(image)), room_(room) {}
  uint64_t size() const override { return image_.size(); }
  size_t Read(uint64_t offset, void* buffer, size_t length) override {
    // Reading at or past the end returns 0, and a read across the end returns only the bytes that
    // exist.
    if (offset >= image_.size()) return 0;
    size_t n = std::min<uint64_t>(length, image_.size() - offset);
    std::memcpy(buffer, image_.data() + offset, n);
    return n;
  }
  void Write(uint64_t offset, const void* buffer, size_t length) override {
    // With an image of 40960 bytes and room for 43008, a page of 4096 written at the end stores
    // 2048 bytes and then raises the error. The part that has landed is what the insert must take
    // back.
    if (offset + length > room_) {
      // Part of the page lands, as a real disk would leave it.
      if (offset < room_) {
        // The maximum keeps the image from being shortened when the room is smaller than its
        // present length.
        image_.resize(std::max<size_t>(image_.size(), room_));
        std::memcpy(image_.data() + offset, buffer, room_ - offset);
      }
      tv::Raise(tv::err::kDiskFull);
    }
    if (offset + length > image_.size()) image_.resize(offset + length);
    std::memcpy(image_.data() + offset, buffer, length);
  }
  // This is the only way for the image to get shorter, so the half page of a failed write has to
  // be removed through here.
  void Truncate(uint64_t size) override { image_.resize(size); }
  void Flush() override {}
  bool read_only() const override { return false; }
  const std::vector<uint8_t>& image() const { return image_; }

 private:
  std::vector<uint8_t> image_;
  uint64_t room_;
};

TEST(Insert, DiskFullLeavesTheFileAsItWas) {
  TempDir dir;
  std::string file = dir.File("full.mdb");
  Make(SettingsJson(true, 14, 238), file);  // the data page is full: the row needs a new page
  const std::vector<uint8_t> before = ReadAll(file);
  // Half a page of room lets the write of a new page begin but not end.
  auto disk = std::make_unique<SmallDisk>(before, before.size() + kPageSize / 2);
  // The file takes over the disk, so this pointer is what is left to look at the image; it stays
  // usable while `f` exists.
  SmallDisk* d = disk.get();
  storage::JetFile f(std::move(disk), u"");
  try {
    f.InsertRow(*f.FindTable(u"system_para"), SettingsRow(2));
    ADD_FAILURE() << "insert on a full disk succeeded";
  } catch (const tv::Error& e) {
    EXPECT_EQ(e.number(), tv::err::kDiskFull);
  }
  // The comparison covers the length too, so a half page left at the end would fail it just as a
  // changed byte would.
  EXPECT_TRUE(d->image() == before);
}

TEST(Insert, RowIntoAnRc4EncodedFileAccessWrote) {
  const std::string samples = SamplesDir();
  TempDir dir;
  std::string file = dir.File("enc.mdb");
  std::filesystem::copy_file(samples + "/jackcessencrypt-db-enc.mdb", file);
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  {
    auto f = OpenFile(file);
    const storage::Table* t = f->FindTable(u"Table1");
    ASSERT_NE(t, nullptr);
    // The new text has characters beyond Latin-1, so the row must survive both the encoding of the
    // page and the storing of such text.
    f->InsertRow(*t, {Value(), Value::Text(u"\u4f60\u597d RC4"), Value::Integer(Value::Type::Long, 7)});
  }
  auto f = OpenFile(file);
  auto rows = Rows(*f, u"Table1");
  // Two rows came with the file. Reading them together with the new one after reopening shows that
  // the page was encoded again in a form the reader can decode.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2][1].text(), u"\u4f60\u597d RC4");
  EXPECT_EQ(rows[2][2].integer(), 7);
  EXPECT_EQ(rows[2][0].integer(), 3);  // the autonumber after 1 and 2
#ifndef _WIN32
  if (HaveOracles()) {
    EXPECT_EQ(MdbCount(file, "Table1").text, "3\n");
    EXPECT_EQ(MdbReaderCount(file, "Table1").text, "3\n");
    EXPECT_EQ(MdbExport(file, "Table1").text, "ID,col1,col2\n1,\"hello\",0\n2,\"world\",42\n3,\"你好 RC4\",7\n");
    EXPECT_EQ(MdbReaderExport(file, "Table1").text, "ID,col1,col2\n1,\"hello\",0\n2,\"world\",42\n3,\"你好 RC4\",7\n");
  }
#endif
}

}  // namespace
}  // namespace jet::make::test
