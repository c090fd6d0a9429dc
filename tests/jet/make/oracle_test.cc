// Files written by jetmake, read back by mdbtools (mdb-export, mdb-count,
// mdb-tables, mdb-schema) and by mdb-reader: both must see exactly the rows
// the description holds.
#include <gtest/gtest.h>

#include <sstream>

#include "make_support.h"

namespace jet::make::test {
namespace {

// The first row is an array matched by position and the others are objects matched by name, where
// a column left out becomes Null. The ids cover both ways to fill an autonumber: null gives 1, the
// missing id gives 2, the explicit 10 is kept, and the empty object then continues with 11. The
// index on x meets Null, empty and accented text.
constexpr char kAllTypes[] = R"({"tables":[{"name":"types","columns":[
 {"name":"id","type":"autonumber"},{"name":"b","type":"boolean"},{"name":"y","type":"byte"},
 {"name":"i","type":"integer"},{"name":"l","type":"long"},{"name":"c","type":"currency"},
 {"name":"s","type":"single"},{"name":"d","type":"double"},{"name":"t","type":"datetime"},
 {"name":"x","type":"text","size":20},{"name":"m","type":"memo"},{"name":"bin","type":"binary","size":8},
 {"name":"o","type":"ole"},{"name":"g","type":"guid"},{"name":"n","type":"numeric","precision":10,"scale":3}],
 "indexes":[{"name":"PrimaryKey","columns":["id"],"primary":true},{"name":"ix","columns":["x"]},
            {"name":"dd","columns":["d","t"]}],
 "rows":[
  [null,true,255,-32768,-2147483648,"922337203685477.5807",1.5,-2.25e-10,"2024-02-29 13:45:07","a\"b,c","memo",
   "0102ff","deadbeef","{12345678-9ABC-DEF0-1234-56789ABCDEF0}","-1234567.125"],
  {"b":false,"y":0,"i":32767,"l":2147483647,"c":-1.5,"s":-3.25,"d":1e300,"t":"1899-12-30","x":"","m":"","n":0},
  {"id":10,"x":"Ünïcödé ß","d":0.1,"t":"2000-01-01 23:59:59"},
  {}
 ]}]})";

// What both readers must print (mdb-export's form; "" is an empty text).
constexpr char kAllTypesCsv[] =
    "id,b,y,i,l,c,s,d,t,x,m,bin,o,g,n\n"
    "1,1,255,-32768,-2147483648,922337203685477.5807,1.5,-2.25e-10,\"2024-02-29 13:45:07\",\"a\"\"b,c\",\"memo\","
    "\"0102FF\",\"DEADBEEF\",\"7B31323334353637382D394142432D444546302D313233343536373839414243444546307D\","
    "-1234567.125\n"
    "2,0,0,32767,2147483647,-1.5000,-3.25,1e+300,\"1899-12-30 00:00:00\",\"\",\"\",NULL,NULL,NULL,0.000\n"
    "10,0,NULL,NULL,NULL,NULL,NULL,0.1,\"2000-01-01 23:59:59\",\"Ünïcödé ß\",NULL,NULL,NULL,NULL,NULL\n"
    "11,0,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL\n";

// mdb-reader is compared with kAllTypesCsv as it stands, mdb-export with the copy passed through
// EmptyAsNull. A boolean that was not given is expected as 0, not NULL.
TEST(JetmakeOracle, AllColumnTypesReadTheSameInBothReaders) {
  // GTEST_SKIP returns from the function it stands in, so the macro must stay directly in the test
  // body and ahead of any work.
  TV_REQUIRE_ORACLES();
  TempDir dir;
  std::string file = dir.File("types.mdb");
  Make(kAllTypes, file);
  EXPECT_EQ(Difference(MdbReaderExport(file, "types").text, kAllTypesCsv), "");
  EXPECT_EQ(Difference(MdbExport(file, "types").text, EmptyAsNull(kAllTypesCsv)), "");
  // The exact match also proves that no other table, such as a system table, is listed beside the
  // described one.
  EXPECT_EQ(RunCommand("mdb-tables -1 " + Quote(file)).text, "types\n");
}

// Only the mdb-reader comparison can tell Null from empty text here, because EmptyAsNull turns
// both into NULL for mdb-export. The memo of three spaces must come back untrimmed; EmptyAsNull
// leaves it alone, as its opening quote is not followed at once by the closing one.
TEST(JetmakeOracle, ChineseTextAndNullApartFromEmptyText) {
  TV_REQUIRE_ORACLES();
  TempDir dir;
  std::string file = dir.File("s.mdb");
  // The index covers only the ASCII column ser_no, since GeneralTextKey throws on Chinese
  // characters.
  Make(R"({"code_page":936,"tables":[{"name":"sentence","columns":[
      {"name":"ser_no","type":"text","size":7},{"name":"desc_tx","type":"text","size":255},
      {"name":"sente_chn","type":"memo"},{"name":"sente_eng","type":"memo"}],
      "indexes":[{"name":"PrimaryKey","columns":["ser_no"],"primary":true}],
      "rows":[["A000001","1.致歉",null,""],["A000002","",  "对不起。","Sorry."],
              ["A000003",null,"中文English混合 ü","   "]]}]})",
       file);
  const char* expected =
      "ser_no,desc_tx,sente_chn,sente_eng\n"
      "\"A000001\",\"1.致歉\",NULL,\"\"\n"
      "\"A000002\",\"\",\"对不起。\",\"Sorry.\"\n"
      "\"A000003\",NULL,\"中文English混合 ü\",\"   \"\n";
  EXPECT_EQ(Difference(MdbReaderExport(file, "sentence").text, expected), "");
  EXPECT_EQ(Difference(MdbExport(file, "sentence").text, EmptyAsNull(expected)), "");
}

// Counts units, not bytes: "ab字" repeated 7000 times is 21000 characters but 35000 bytes of UTF-8.
// Zero gives an empty string.
std::string Repeat(const std::string& unit, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += unit;
  return s;
}

TEST(JetmakeOracle, MemosOfEverySizeReadBack) {
  TV_REQUIRE_ORACLES();
  // Lengths around the inline limit (64 bytes), one LVAL row (4076 bytes)
  // and long chains; ASCII is stored compressed (1 byte a character up to
  // 1024 characters), Chinese as UTF-16.
  struct Case {
    std::string unit;
    // The counts sit in pairs on both sides of a limit. 32 Chinese characters take 64 bytes and 33
    // take 66; 2038 take 4076 bytes, one full LVAL row, and 2039 take 4078. With "a", 1024 is the
    // last compressed length and 1025 the first stored at two bytes a character.
    size_t count;
  } cases[] = {{"a", 1},    {"a", 62},   {"a", 63},   {"a", 1024}, {"a", 1025}, {"a", 2038}, {"a", 2039},
               {"字", 32},  {"字", 33},  {"字", 2038}, {"字", 2039}, {"字", 5000}, {"ab字", 7000}, {"x", 100000}};
  std::ostringstream json, csv;
  json << R"({"tables":[{"name":"memo","columns":[{"name":"n","type":"long"},{"name":"m","type":"memo"},)"
       << R"({"name":"o","type":"ole"}],"rows":[)";
  csv << "n,m,o\n";
  int n = 0;
  for (const Case& c : cases) {
    std::string text = Repeat(c.unit, c.count);
    // Each "0A" is one byte of OLE data, so the value has count % 5000 bytes. The counts 5000 and
    // 100000 give zero bytes, which is how the empty OLE value gets tested, and 7000 gives 2000.
    std::string hex = Repeat("0A", c.count % 5000);
    // The text goes into the JSON and the CSV unescaped. That works only while no unit holds a
    // quote or a backslash.
    json << (n ? "," : "") << "[" << n << ",\"" << text << "\",\"" << hex << "\"]";
    csv << n << ",\"" << text << "\",\"" << hex << "\"\n";  // an empty OLE value is no Null
    ++n;
  }
  json << "]}]}";
  TempDir dir;
  std::string file = dir.File("memo.mdb");
  Make(json.str(), file);
  EXPECT_EQ(Difference(MdbReaderExport(file, "memo").text, csv.str()), "");
  // EmptyAsNull is not applied: no memo is empty in this table, and mdb-export is expected to
  // print an empty OLE value as "" too.
  EXPECT_EQ(Difference(MdbExport(file, "memo").text, csv.str()), "");
}

TEST(JetmakeOracle, ThousandsOfRowsOverManyPages) {
  TV_REQUIRE_ORACLES();
  constexpr int kRows = 6000;
  std::ostringstream json, csv;
  json << R"({"tables":[{"name":"big","columns":[{"name":"id","type":"autonumber"},)"
       << R"({"name":"key","type":"text","size":7},{"name":"note","type":"text","size":100}],)"
       << R"("indexes":[{"name":"PrimaryKey","columns":["id"],"primary":true},{"name":"key","columns":["key"],"unique":true}],"rows":[)";
  csv << "id,key,note\n";
  for (int i = 1; i <= kRows; ++i) {
    char key[16];
    // 7919 shares no factor with 1000000, so the 6000 keys are all different, as the unique index
    // needs. They also arrive out of order: 126 gives A997794, then 127 gives 1005713 and wraps to
    // A005713. The largest product, 47514000, still fits an int, and each key fills the column's 7
    // characters exactly.
    std::snprintf(key, sizeof key, "A%06d", (i * 7919) % 1000000);
    std::string note = "第" + std::to_string(i) + "行 row " + std::to_string(i);
    // No id is given, so the expected i in the CSV also checks that autonumbers run from 1 without
    // gaps.
    json << (i > 1 ? "," : "") << "{\"key\":\"" << key << "\",\"note\":\"" << note << "\"}";
    csv << i << ",\"" << key << "\",\"" << note << "\"\n";
  }
  json << "]}]}";
  TempDir dir;
  std::string file = dir.File("big.mdb");
  Make(json.str(), file);
  // Makes sure the file really exceeds 100 pages of 4096 bytes; a smaller table would not test
  // what the name promises.
  EXPECT_GT(ReadAll(file).size(), 100u * 4096);
  EXPECT_EQ(MdbCount(file, "big").text, std::to_string(kRows) + "\n");
  EXPECT_EQ(MdbReaderCount(file, "big").text, std::to_string(kRows) + "\n");
  EXPECT_EQ(Difference(MdbReaderExport(file, "big").text, csv.str()), "");
  EXPECT_EQ(Difference(MdbExport(file, "big").text, csv.str()), "");
}

TEST(JetmakeOracle, IndexesShowInMdbSchema) {
  TV_REQUIRE_ORACLES();
  TempDir dir;
  std::string file = dir.File("ix.mdb");
  // Both rows share current_node, so the unique index holds only because pass_no differs ("" and
  // "x"). That index names its columns in the reverse of their table order, which the schema must
  // preserve.
  Make(R"({"tables":[{"name":"system_para","columns":[{"name":"id","type":"long"},
      {"name":"pass_no","type":"text","size":20},{"name":"current_node","type":"text","size":7}],
      "indexes":[{"name":"PrimaryKey","columns":["id"],"primary":true},
                 {"name":"node","columns":["current_node","pass_no"],"unique":true},
                 {"name":"pass","columns":["pass_no"]}],
      "rows":[[1,"","A000001"],[2,"x","A000001"]]}]})",
       file);
  std::string schema = RunCommand("mdb-schema --indexes " + Quote(file) + " postgres").text;
  EXPECT_NE(schema.find("ALTER TABLE \"system_para\" ADD CONSTRAINT \"system_para_pkey\" PRIMARY KEY (\"id\");"),
            std::string::npos)
      << schema;
  EXPECT_NE(schema.find("CREATE UNIQUE INDEX \"system_para_node_idx\" ON \"system_para\" (\"current_node\", \"pass_no\");"),
            std::string::npos)
      << schema;
  EXPECT_NE(schema.find("CREATE INDEX \"system_para_pass_idx\" ON \"system_para\" (\"pass_no\");"), std::string::npos)
      << schema;
}

TEST(JetmakeOracle, ToolRefusesPasswordInDescriptionAndTakesItFromEnvironment) {
  TV_REQUIRE_ORACLES();
  const std::string tool = TV_JETMAKE_PATH;
  TempDir dir;
  std::string json = dir.File("d.json"), out = dir.File("d.mdb");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the tool reads it.
  std::ofstream(json) << R"({"tables":[{"name":"t","columns":[{"name":"a","type":"long"}],"password":"x"}]})";
  EXPECT_NE(RunCommand(Quote(tool) + " " + Quote(json) + " " + Quote(out)).status, 0);
  EXPECT_FALSE(std::filesystem::exists(out));
  std::ofstream(json) << R"({"tables":[{"name":"t","columns":[{"name":"a","type":"long"}],"rows":[[7]]}]})";
  // The assignment in front sets the variable for this one command only. The option receives the
  // variable's name, not the password.
  EXPECT_EQ(RunCommand("TV_TEST_PWD='abc' " + Quote(tool) + " --password-env TV_TEST_PWD " + Quote(json) + " " + Quote(out))
                .status,
            0);
  EXPECT_EQ(Difference(MdbExport(out, "t").text, "a\n7\n"), "");
  // With -e there is no script path in process.argv, so argv[1] is the database file. console.log
  // adds the newline expected below.
  std::string check = "node --input-type=module -e \"import M from '" + SourceDir() +
                      "/node_modules/mdb-reader/lib/node/index.js'; import fs from 'fs'; "
                      "console.log(new M(fs.readFileSync(process.argv[1])).getPassword())\" " + Quote(out);
  EXPECT_EQ(RunCommand(check).text, "abc\n");
}

}  // namespace
}  // namespace jet::make::test
