// Files written by jetmake, read back by the engine's own storage layer: the
// same tables and rows (Null apart from empty text), and the password checked.
#include <gtest/gtest.h>

#include <sstream>

#include "jet/storage.h"
#include "make_support.h"
#include "platform/error/error.h"

namespace jet::make::test {
namespace {

// Rows come back in the order of the scan. A missing table is recorded as a failure and gives an
// empty result, since a fatal ASSERT cannot be used in a function that returns a value; callers
// then fail on the row count.
std::vector<std::vector<Value>> ReadRows(storage::File& f, const std::u16string& table) {
  const storage::Table* t = f.FindTable(table);
  EXPECT_NE(t, nullptr);
  std::vector<std::vector<Value>> rows;
  if (!t) return rows;
  auto cursor = f.Scan(*t);
  std::vector<Value> row;
  while (cursor->Next(row)) rows.push_back(row);
  return rows;
}

// Gives each kind of value its own form so that a comparison cannot confuse them: Null is "Null",
// empty text is "[]", the text Null is "[Null]" and an empty binary is "0x". The bytes 01 02 FF
// become "0x0102FF".
std::string Show(const Value& v) {
  if (v.IsNull()) return "Null";
  if (v.type() == Value::Type::Binary || v.type() == Value::Type::Guid) {
    std::string s = "0x";
    char b[4];
    // The comma keeps both steps in the loop body: format two hex digits, then append them.
    for (uint8_t x : v.bytes()) std::snprintf(b, sizeof b, "%02X", x), s += b;
    return s;
  }
  return "[" + tv::ToUtf8(v.AsText()) + "]";
}

// The expected values come from parsing the same description that Make writes, so this checks
// writing and reading, not parsing.
TEST(JetmakeOwnReader, ReadsEveryColumnTypeAsWritten) {
  const char* json = R"({"code_page":936,"tables":[{"name":"types","columns":[
   {"name":"id","type":"long"},{"name":"b","type":"boolean"},{"name":"y","type":"byte"},{"name":"i","type":"integer"},
   {"name":"c","type":"currency"},{"name":"s","type":"single"},{"name":"d","type":"double"},{"name":"t","type":"datetime"},
   {"name":"x","type":"text","size":20},{"name":"m","type":"memo"},{"name":"bin","type":"binary","size":8},
   {"name":"o","type":"ole"},{"name":"g","type":"guid"},{"name":"n","type":"numeric","precision":10,"scale":3}],
   "indexes":[{"name":"PrimaryKey","columns":["id"],"primary":true}],
   "rows":[
    [1,true,255,-32768,"922337203685477.5807",1.5,-2.25e-10,"2024-02-29 13:45:07","对不起。","","0102ff","deadbeef",
     "{12345678-9ABC-DEF0-1234-56789ABCDEF0}","-1234567.125"],
    [2,false,0,32767,-1.5,-3.25,1e300,"1850-06-01 06:00:00","",null,null,"",null,"0"],
    [3]
   ]}]})";
  Description d = ParseDescription(json);
  TempDir dir;
  std::string file = dir.File("types.mdb");
  Make(json, file);
  auto f = storage::File::Open(tv::FromUtf8(file), storage::OpenOptions{});
  EXPECT_EQ(f->jet_version(), 4);
  EXPECT_EQ(f->TableNames(), std::vector<std::u16string>{u"types"});
  std::vector<std::vector<Value>> rows = ReadRows(*f, u"types");
  const auto& want = d.tables[0].rows;
  // These size checks are fatal because the loops index both sides. For the short row [3] they
  // also require the parser to fill the row up to all 14 columns.
  ASSERT_EQ(rows.size(), want.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), want[r].size());
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const Value& w = want[r][c];
      const Value& g = rows[r][c];
      // A Null boolean is stored as False: Jet keeps booleans in the null mask.
      if (d.tables[0].columns[c].type == storage::ColumnType::Boolean && w.IsNull()) {
        // Reached by the third row, which gives nothing but its id.
        EXPECT_EQ(Show(g), "[False]");
        continue;
      }
      EXPECT_EQ(Show(g), Show(w)) << "row " << r << " column " << tv::ToUtf8(d.tables[0].columns[c].name);
    }
  }
  // The name was written as "types", so this lookup also shows that case is ignored.
  const storage::Table* t = f->FindTable(u"TYPES");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->row_count, 3u);
  // Column 8 is x. Its size of 20 characters is kept as 40 bytes, two for each UTF-16 unit.
  EXPECT_EQ(t->columns[8].max_length, 40);
}

TEST(JetmakeOwnReader, ReadsThousandsOfRowsAndLongMemos) {
  std::ostringstream json;
  json << R"({"tables":[{"name":"big","columns":[{"name":"id","type":"autonumber"},{"name":"m","type":"memo"}],"rows":[)";
  constexpr int kRows = 3000;
  for (int i = 0; i < kRows; ++i) {
    // Six rows (0, 500, up to 2500) get memos of 5000 to 7500 characters, too long for a single
    // LVAL row. The short ones between them check that long and short memos can share a table.
    std::string m = i % 500 == 0 ? std::string(5000 + i, 'x') : "第" + std::to_string(i);
    json << (i ? "," : "") << "{\"m\":\"" << m << "\"}";
  }
  json << "]}]}";
  TempDir dir;
  std::string file = dir.File("big.mdb");
  Make(json.str(), file);
  auto f = storage::File::Open(tv::FromUtf8(file), storage::OpenOptions{});
  std::vector<std::vector<Value>> rows = ReadRows(*f, u"big");
  ASSERT_EQ(rows.size(), static_cast<size_t>(kRows));
  for (int i = 0; i < kRows; ++i) {
    // Fatal checks stop at the first wrong row instead of reporting up to 3000 of them. The id is
    // i + 1 because autonumbers start at 1.
    ASSERT_EQ(rows[i][0].integer(), i + 1);
    std::u16string m = i % 500 == 0 ? std::u16string(5000 + i, u'x') : u"\u7b2c" + tv::FromUtf8(std::to_string(i));
    ASSERT_EQ(rows[i][1].text(), m) << i;
  }
}

TEST(JetmakeOwnReader, OpensWithThePasswordAndRefusesOtherwise) {
  TempDir dir;
  std::string file = dir.File("p.mdb");
  Make(R"({"tables":[{"name":"t","columns":[{"name":"a","type":"long"}],"rows":[[7]]}]})", file, u"Pa55word-14chr");
  storage::OpenOptions o;
  o.password = u"Pa55word-14chr";
  auto f = storage::File::Open(tv::FromUtf8(file), o);
  EXPECT_EQ(ReadRows(*f, u"t").size(), 1u);
  // The three near misses are no password at all, a first letter in the wrong case, and the last
  // character missing. So the check must respect case and compare the full length.
  for (const char16_t* wrong : {u"", u"pa55word-14chr", u"Pa55word-14ch"}) {
    o.password = wrong;
    try {
      storage::File::Open(tv::FromUtf8(file), o);
      // Reached only if Open did not throw. The failure is not fatal, so the remaining passwords
      // are still tried.
      ADD_FAILURE() << "opened with a wrong password";
    } catch (const tv::Error& e) {
      EXPECT_EQ(e.number(), tv::err::kNotValidPassword);
    }
  }
}

}  // namespace
}  // namespace jet::make::test
