// Descriptions jetmake refuses, each with a message that names the fault.
#include <gtest/gtest.h>

#include <filesystem>

#include "make/description.h"
#include "make/json.h"
#include "make/writer.h"
#include "make_support.h"

namespace jet::make {
namespace {

// Every case must throw DescriptionError with a message that contains message_part, compared with
// case. The cases also pin some limits: "t" and "T" count as the same table name, a four-character
// value does not fit a text column of size 3, 40000 does not fit an integer column, and a trailing
// comma or text after the closing brace is a JSON fault.
TEST(JetmakeDescription, RefusesFaultyDescriptions) {
  struct Case {
    const char* json;
    // "row 1" stands for the first row of the table, so messages must count rows from one, not
    // zero.
    const char* message_part;
  } cases[] = {
      {R"({"password":"x","tables":[]})", "password"},
      {R"({"tables":[{"name":"t","columns":[{"name":"a","type":"long","Password":"x"}]}]})", "password"},
      {R"({"tables":[{"name":"t","columns":[{"name":"a","type":"blob"}]}]})", "unknown type"},
      {R"({"tables":[{"name":"t","columns":[{"name":"a","type":"text","size":3}],"rows":[["abcd"]]}]})", "row 1"},
      {R"({"tables":[{"name":"t","columns":[{"name":"a","type":"integer"}],"rows":[[40000]]}]})", "row 1"},
      {R"({"tables":[{"name":"t","columns":[{"name":"a","type":"long"}],"rows":[[1,2]]}]})", "more values"},
      {R"({"tables":[{"name":"t","columns":[{"name":"a","type":"long"}],"rows":[{"b":1}]}]})", "no column"},
      {R"({"tables":[{"name":"t","columns":[{"name":"a","type":"long"}],"indexes":[{"name":"i","columns":["z"]}]}]})",
       "no column"},
      {R"({"tables":[{"name":"t","columns":[{"name":"a","type":"memo"}],"indexes":[{"name":"i","columns":["a"]}]}]})",
       "cannot be indexed"},
      {R"({"tables":[{"name":"t","columns":[{"name":"a","type":"long"}]},{"name":"T","columns":[{"name":"a","type":"long"}]}]})",
       "twice"},
      {R"({"tables":[{"name":"MSysX","columns":[{"name":"a","type":"long"}]}]})", "system"},
      {R"({"tables":[{"name":"t","columns":[{"name":"a","type":"datetime"}],"rows":[["2023-02-30"]]}]})", "date"},
      {R"({"tables":[{"name":"t","columns":[{"name":"a","type":"long"}]}],})", "JSON"},
      {R"({"tables":[{"name":"t","columns":[{"name":"a","type":"long"}]}]} x)", "JSON"},
  };
  for (const Case& c : cases) {
    try {
      ParseDescription(c.json);
      // Reached only when ParseDescription returns. The failure is not fatal, so the remaining
      // cases still run; an exception of another type is not caught here and ends the whole test.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const DescriptionError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
    }
  }
}

// The first description shows that unique text keys ignore case, since "x" and "X" collide. The
// second shows that a single null is enough to refuse a primary key.
TEST(JetmakeDescription, RefusesDuplicateUniqueKeysAndNullPrimaryKeysWhenBuilding) {
  const char* cases[] = {
      R"({"tables":[{"name":"t","columns":[{"name":"a","type":"text","size":5}],
          "indexes":[{"name":"u","columns":["a"],"unique":true}],"rows":[["x"],["X"]]}]})",
      R"({"tables":[{"name":"t","columns":[{"name":"a","type":"long"}],
          "indexes":[{"name":"PrimaryKey","columns":["a"],"primary":true}],"rows":[[1],[null]]}]})",
  };
  // Parsing and building sit in one expression, so a DescriptionError from either step satisfies
  // the check.
  for (const char* json : cases) EXPECT_THROW(BuildDatabase(ParseDescription(json), MakeOptions{}), DescriptionError);
  // Nulls never collide in a unique index that is no primary key.
  EXPECT_NO_THROW(BuildDatabase(ParseDescription(R"({"tables":[{"name":"t","columns":[{"name":"a","type":"long"}],
      "indexes":[{"name":"u","columns":["a"],"unique":true}],"rows":[[null],[null],[1]]}]})"),
                                MakeOptions{}));
}

// A text index takes Latin text only: any other character fails the build
// naming the table, row, index and column, and no file is written.
TEST(JetmakeDescription, TextIndexesTakeLatinTextAndRefuseOtherCharacters) {
  struct Case {
    const char* text;  // a JSON string
    // Decides which way out of the try block is right and whether the output file may exist
    // afterwards.
    bool accepted;
  } cases[] = {
      {R"("A000001")", true},
      {R"("caf\u00e9 \u00c6")", true},
      {R"("\u4e2d\u6587")", false},
      {R"("ab\u0100")", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The tested text goes into the second row, after a harmless "x", so that "row 2" in the
    // message proves the faulty row is named and not merely the first.
    std::string json = std::string(R"({"tables":[{"name":"sent","columns":[{"name":"id","type":"long"},
        {"name":"title","type":"text","size":50}],"indexes":[{"name":"by_title","columns":["title"]}],
        "rows":[[1,"x"],[2,)") + c.text + "]]}]}";
    // A new directory for each case, so a file written by an earlier accepted case cannot satisfy
    // the existence check below.
    test::TempDir dir;
    std::string out = dir.File("d.mdb");
    try {
      test::Make(json, out);
      EXPECT_TRUE(c.accepted);
    } catch (const DescriptionError& e) {
      EXPECT_FALSE(c.accepted) << e.what();
      std::string what = e.what();
      // Each part is searched for on its own, so the order and the words between them may change
      // without breaking the test.
      for (const char* part :
           {"\"sent\"", "row 2", "\"by_title\"", "\"title\"", "索引键中有无法排序的字符。", "3251"})
        EXPECT_NE(what.find(part), std::string::npos) << what;
    }
    // Checked after both outcomes: a refused build must leave nothing at the output path.
    EXPECT_EQ(std::filesystem::exists(out), c.accepted);
  }
}

// The first row is an array matched to columns by position, the second an object matched by name.
// Its key "X" finds column "x", so the lookup ignores case.
TEST(JetmakeDescription, ReadsValuesByPositionAndByName) {
  Description d = ParseDescription(R"({"code_page":936,"tables":[{"name":"t","columns":[
      {"name":"id","type":"autonumber"},{"name":"x","type":"text"},{"name":"when","type":"datetime"},
      {"name":"c","type":"currency"}],
      "rows":[[null,"\u4e2d\ud83d\ude00","2000-01-01 12:00:00","1.23456"],{"X":"by name"}]}]})");
  // Fatal on a wrong count, because the next line indexes the vector.
  ASSERT_EQ(d.tables.size(), 1u);
  const TableDescription& t = d.tables[0];
  EXPECT_EQ(d.code_page, 936);
  // The length is in bytes, two for each UTF-16 unit: 50 * 2 = 100.
  EXPECT_EQ(t.columns[1].max_length, 100);  // 50 characters by default
  EXPECT_TRUE(t.columns[0].autonumber);
  ASSERT_EQ(t.rows.size(), 2u);
  // The JSON writes the second character as a surrogate pair: 0x10000 + (0x3D << 10) + 0x200 =
  // 0x1F600.
  EXPECT_EQ(t.rows[0][1].text(), u"\u4e2d\U0001F600");
  // Dates are days since 1899-12-30 with the time as a fraction: 36526 is 2000-01-01 and noon adds
  // 0.5.
  EXPECT_DOUBLE_EQ(t.rows[0][2].real(), 36526.5);
  // 1.23456 * 10000 = 12345.6, which rounds up to 12346; cutting off the fraction would give
  // 12345.
  EXPECT_EQ(t.rows[0][3].integer(), 12346);  // scaled by 10000, rounded
  // The object row leaves "id" out. The missing value reads as null even for an autonumber column,
  // so parsing assigns no number.
  EXPECT_TRUE(t.rows[1][0].IsNull());
  EXPECT_EQ(t.rows[1][1].text(), u"by name");
}

}  // namespace
}  // namespace jet::make
