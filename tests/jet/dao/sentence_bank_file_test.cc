// The sentence bank's and the model letters' statements on real Jet 4 files
// written by jetmake: the tree, children, list, single-key, path-caption and
// settings-row queries, the settings-row INSERT, and the engine's errors.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "fixture.h"
#include "jet/dao.h"
#include "platform/error/error.h"
#include "support/error_of.h"

namespace {

using jet::testing::ErrorOf;
using jet::testing::TempDatabase;

const std::u16string kPassword = u"Tq7#kP2!vW9@zL";  // the tests' own, 14 characters

std::string LongChinese() {
  std::string s;
  for (int i = 0; i < 3000; ++i) s += "长句";  // 6000 characters: a long value over several pages
  return s;
}

// Builds the sentence bank with its rows out of key and sort order, so that a sorted result cannot
// come from the stored order. Columns left out of a row read back as Null, while "" stays an empty
// text. Types 1 and 2 belong to the tree and 9 to the list; X000001 with type 5 must turn up in
// neither. The flag adds the settings row with id 2, which otherwise has to be inserted.
std::string SentenceJson(bool with_settings_row) {
  return R"({
  "code_page": 936,
  "tables": [
    {"name": "sentence",
     "columns": [
       {"name": "ser_no", "type": "text", "size": 7}, {"name": "father1", "type": "text", "size": 7},
       {"name": "sort_id", "type": "long"}, {"name": "rec_type", "type": "integer"},
       {"name": "dir_tag", "type": "integer"}, {"name": "desc_tx", "type": "text", "size": 255},
       {"name": "view_level", "type": "integer"}, {"name": "sente_chn", "type": "memo"},
       {"name": "sente_eng", "type": "memo"}, {"name": "sente_deu", "type": "memo"}],
     "indexes": [{"name": "PrimaryKey", "columns": ["ser_no"], "primary": true},
                 {"name": "father1", "columns": ["father1"]}],
     "rows": [
       {"ser_no": "A000002", "father1": "A000001", "sort_id": 2, "rec_type": 1, "dir_tag": 1, "desc_tx": "1.2.道谢", "view_level": 2},
       {"ser_no": "A000001", "father1": "A000000", "sort_id": 1, "rec_type": 1, "dir_tag": 0, "desc_tx": "1.致歉", "view_level": 1},
       {"ser_no": "S000001", "father1": "A000002", "sort_id": 3, "rec_type": 9, "sente_chn": "谢谢您的帮助。", "sente_eng": "Thank you for your help."},
       {"ser_no": "A000009", "father1": "A000000", "sort_id": 9, "rec_type": 2, "dir_tag": 0, "desc_tx": "9.自编", "view_level": 1},
       {"ser_no": "S000002", "father1": "A000002", "sort_id": 1, "rec_type": 9, "sente_chn": "非常感谢。", "sente_eng": "", "sente_deu": "Vielen Dank."},
       {"ser_no": "A000003", "father1": "A000001", "sort_id": 1, "rec_type": 2, "dir_tag": 1, "desc_tx": "1.1.问候", "view_level": 2},
       {"ser_no": "S000003", "father1": "A000002", "sort_id": 2, "rec_type": 9, "sente_chn": ")" + LongChinese() + R"("},
       {"ser_no": "X000001", "father1": "A000002", "sort_id": 4, "rec_type": 5, "sente_chn": "不显示"},
       {"ser_no": "A000010", "father1": "A000009", "sort_id": 1, "rec_type": 1, "dir_tag": 1, "desc_tx": " 自编一 ", "view_level": 2},
       {"ser_no": "S000004", "father1": "A000003", "sort_id": 1, "rec_type": 9, "sente_chn": "你好。", "sente_eng": "Hello."},
       {"ser_no": "D'00001", "father1": "A000003", "sort_id": 2, "rec_type": 9, "sente_chn": "引号", "sente_eng": "Quote's"}
     ]},
    {"name": "system_para",
     "columns": [
       {"name": "id", "type": "long"}, {"name": "pass_no", "type": "text", "size": 20},
       {"name": "current_ser", "type": "long"}, {"name": "current_node", "type": "text", "size": 7},
       {"name": "current_desc", "type": "text", "size": 7}, {"name": "current_page", "type": "integer"},
       {"name": "curr_lang", "type": "integer"}],
     "rows": [
       {"id": 1, "pass_no": "x", "current_ser": 5, "current_node": "A000003", "current_desc": "S000004", "current_page": 2, "curr_lang": 2})" +
         std::string(with_settings_row ? R"(,
       {"id": 2, "pass_no": "", "current_ser": 7, "current_node": "A000009", "current_desc": "0000000", "current_page": 3, "curr_lang": 2})"
                                       : "") +
         R"(
     ]}
  ]
})";
}

// The model letters' file differs from the sentence bank in ways the tests depend on: keys are six
// characters long instead of seven, system_para has no curr_lang column, and that table starts
// without rows. M00002 has no desc_tx, so its caption reads as Null.
std::string ModelJson() {
  return R"({
  "code_page": 936,
  "tables": [
    {"name": "busi_model",
     "columns": [
       {"name": "ser_no", "type": "text", "size": 6}, {"name": "father_ser", "type": "text", "size": 6},
       {"name": "rec_type", "type": "integer"}, {"name": "view_level", "type": "integer"},
       {"name": "desc_tx", "type": "text", "size": 255}, {"name": "model_chn", "type": "memo"},
       {"name": "model_eng", "type": "memo"}, {"name": "model_deu", "type": "memo"}],
     "indexes": [{"name": "PrimaryKey", "columns": ["ser_no"], "primary": true}],
     "rows": [
       {"ser_no": "A00004", "father_ser": "A00000", "rec_type": 2, "view_level": 1, "desc_tx": "4.自编范文"},
       {"ser_no": "M00002", "father_ser": "A00003", "rec_type": 9},
       {"ser_no": "A00002", "father_ser": "A00001", "rec_type": 2, "view_level": 2, "desc_tx": "询价"},
       {"ser_no": "A00001", "father_ser": "A00000", "rec_type": 1, "view_level": 1, "desc_tx": "1.商务信函"},
       {"ser_no": "M00001", "father_ser": "A00003", "rec_type": 9, "desc_tx": "报价函", "model_chn": ")" +
         LongChinese() + R"(", "model_eng": "Dear Sir,\r\nOur offer follows."},
       {"ser_no": "A00003", "father_ser": "A00002", "rec_type": 1, "view_level": 3, "desc_tx": "报价"}
     ]},
    {"name": "system_para",
     "columns": [
       {"name": "id", "type": "long"}, {"name": "pass_no", "type": "text", "size": 20},
       {"name": "current_ser", "type": "long"}, {"name": "current_node", "type": "text", "size": 6},
       {"name": "current_desc", "type": "text", "size": 6}, {"name": "current_page", "type": "integer"}],
     "rows": []}
  ]
})";
}

// Opens the file shared, as the second argument is false. The engine is a temporary that is gone
// when this returns, so the database has to work without it.
std::unique_ptr<jet::Database> Open(const TempDatabase& f, bool read_only = false) {
  return jet::DBEngine().OpenDatabase(f.path(), false, read_only, u";pwd=" + kPassword);
}

// One column of every row of a query, joined by ",", Null as "-".
std::string Walk(jet::Database& db, const std::u16string& sql, const std::u16string& column = u"ser_no") {
  auto rs = db.OpenRecordset(sql);
  std::string out;
  // MoveFirst on an empty set raises 3021, so an empty result has to leave before the loop.
  if (rs->RecordCount() == 0) return out;
  bool first = true;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext(), first = false) {
    if (!first) out += ",";
    const jet::Value& v = rs->Field(column);
    out += v.IsNull() ? "-" : tv::ToUtf8(v.AsText());
  }
  return out;
}

// Binary mode matters on Windows, where text mode would translate line ends and the comparison
// would not see the real bytes.
std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SentenceFile, TheBrowsersQueriesReturnTheirRowsInOrder) {
  TempDatabase f(SentenceJson(false), kPassword, "sentence.dat");
  auto db = Open(f);
  // Sorted by father first: under A000000 come A000001 (1) and A000009 (9), under A000001 come
  // A000003 (1) and A000002 (2), and A000010 under A000009 is last.
  EXPECT_EQ(Walk(*db, u"select * from sentence where (rec_type=1 or rec_type=2) order by father1,sort_id"),
            "A000001,A000009,A000003,A000002,A000010");
  // This statement has no ORDER BY, so the rows may come in any order. The list is cut into a set
  // and compared without regard to order.
  std::string children = Walk(*db, u"select * from sentence where father1 = 'A000001' and (rec_type=1 or rec_type=2)");
  std::set<std::string> child_set;
  // Cuts the text at its commas. "A000002,A000003" has 15 characters: the first piece ends at 7,
  // the second at 15, and the next start, 16, ends the loop. Without the assignment of the size,
  // the npos of the last search would make b wrap round to 0.
  for (size_t b = 0, e; b <= children.size(); b = e + 1) {
    e = children.find(',', b);
    if (e == std::string::npos) e = children.size();
    child_set.insert(children.substr(b, e - b));
  }
  EXPECT_EQ(child_set, (std::set<std::string>{"A000002", "A000003"}));
  EXPECT_EQ(Walk(*db, u"select * from sentence where father1 = 'A000002' and rec_type = 9 order by sort_id"),
            "S000002,S000003,S000001");
  // The result starts with a comma because the first row, S000002, has an empty text. S000003 has
  // Null and gives "-". X000001 has the same father but type 5, so it is left out.
  EXPECT_EQ(Walk(*db, u"select * from sentence where father1 = 'A000002' and rec_type = 9 order by sort_id",
                 u"SENTE_ENG"),
            ",-,Thank you for your help.");
  EXPECT_EQ(Walk(*db, u"select * from sentence where father1 = 'A000009' and rec_type = 9 order by sort_id"), "");
  // A doubled quote inside a literal stands for one quote, so this looks for the key D'00001.
  EXPECT_EQ(Walk(*db, u"select * from sentence where ser_no = 'D''00001'", u"sente_eng"), "Quote's");
  EXPECT_EQ(Walk(*db, u"select * from sentence where ser_no = '0000000'"), "");
  // The blanks at both ends of the caption are part of the value and must come back.
  EXPECT_EQ(Walk(*db, u"select * from sentence where ser_no = 'A000010'", u"desc_tx"), " 自编一 ");

  auto one = db->OpenRecordset(u"select * from sentence where ser_no = 'S000003'");
  ASSERT_EQ(one->RecordCount(), 1);
  one->MoveFirst();
  // The 6000 characters do not fit on one page, so equality here shows that the pieces of a long
  // value are joined completely and in order.
  EXPECT_EQ(tv::ToUtf8(one->Field(u"sente_chn").text()), LongChinese());
  EXPECT_TRUE(one->Field(u"sente_eng").IsNull());
  EXPECT_TRUE(one->Field(u"Sente_Deu").IsNull());
  auto two = db->OpenRecordset(u"select * from sentence where ser_no = 'S000002'");
  EXPECT_EQ(two->Field(u"sente_eng"), jet::Value::Text(u""));  // empty, not Null
  EXPECT_EQ(two->Field(u"sente_deu"), jet::Value::Text(u"Vielen Dank."));
  EXPECT_EQ(two->Field(u"sort_id").AsNumber(), 1);
}

TEST(SentenceFile, TheSettingsRowIsInsertedOnceAndStays) {
  TempDatabase f(SentenceJson(false), kPassword, "sentence.dat");
  const std::u16string query = u"select * from system_para where id = 2";
  const std::u16string insert =
      u"insert into system_para (id,pass_no,current_ser,current_node,current_desc,current_page,curr_lang) "
      u"values (2,'',89999,'A000001','0000000',1,1)";
  {
    // The inner block ends the first use of the file. What is read after it comes from a new open,
    // which shows that the row reached the file and not just the memory of the first database.
    auto db = Open(f);
    EXPECT_EQ(db->OpenRecordset(query)->RecordCount(), 0);
    EXPECT_EQ(db->Execute(insert), 1);
    EXPECT_EQ(db->OpenRecordset(query)->RecordCount(), 1);
    db->Close();
  }
  auto db = Open(f);
  auto rs = db->OpenRecordset(query);
  ASSERT_EQ(rs->RecordCount(), 1);
  // The empty literal '' is stored as an empty text, not as Null.
  EXPECT_EQ(rs->Field(u"pass_no"), jet::Value::Text(u""));
  EXPECT_EQ(rs->Field(u"current_ser").AsNumber(), 89999);
  EXPECT_EQ(rs->Field(u"current_node"), jet::Value::Text(u"A000001"));
  EXPECT_EQ(rs->Field(u"current_desc"), jet::Value::Text(u"0000000"));
  EXPECT_EQ(rs->Field(u"curr_lang").AsNumber(), 1);
  // The row that was there before, with id 1, is still in place and the new one follows it.
  EXPECT_EQ(Walk(*db, u"select * from system_para", u"id"), "1,2");
}

TEST(SentenceFile, AnExistingSettingsRowIsFound) {
  TempDatabase f(SentenceJson(true), kPassword, "sentence.dat");
  auto db = Open(f);
  EXPECT_EQ(db->OpenRecordset(u"select * from system_para where id = 2")->RecordCount(), 1);
}

TEST(SentenceFile, ARefusedStatementChangesNothing) {
  TempDatabase f(SentenceJson(false), kPassword, "sentence.dat");
  // The whole file is kept for comparison, so a changed page shows even if no query would notice
  // it.
  std::string before = Bytes(f.file());
  {
    // The read-only database stays open while the second one is opened; two shared opens do not
    // get in each other's way. Both are closed at the end of the block, before the bytes are read
    // again.
    auto ro = Open(f, true);
    EXPECT_EQ(ErrorOf([&] {
                ro->Execute(u"insert into system_para (id,current_node) values (2,'A000001')");
              }),
              3027);
    auto db = Open(f);
    // The number depends on where the mistake is. An unknown column gives 3127 in the list of an
    // INSERT but 3061 in a WHERE or ORDER BY. 'A0000012' has eight characters for a column of
    // seven and gives 3163. DROP TABLE alone is 3129, while the same words after a complete SELECT
    // and a semicolon are 3142.
    struct Case {
      bool execute;
      const char16_t* sql;
      long number;
    } cases[] = {
        {true, u"insert into system_para (id,current_node) values (2,'A0000012')", 3163},
        {true, u"insert into system_para (id,curr_lang) values (2,'one')", 3464},
        {true, u"insert into system_para (id,no_such) values (2,1)", 3127},
        {true, u"insert into system_para (id) values (2) x", 3134},
        {true, u"insert into sentence (ser_no,father1) values ('\u4e2d\u6587','A000001')", 3251},  // no key for the index
        {false, u"select * from sentences", 3078},
        {false, u"select * from sentence where ser_no = 1", 3464},
        {false, u"select * from sentence where rec_type = '9'", 3464},
        {false, u"select * from sentence where no_such = 1", 3061},
        {false, u"select * from sentence order by no_such", 3061},
        {false, u"select * from sentence where ser_no like 'A*'", 3075},
        {false, u"select * from sentence order sort_id", 3138},
        {false, u"select * sentence", 3075},
        {false, u"select * from sentence; drop table sentence", 3142},
        {false, u"drop table sentence", 3129},
    };
    for (const auto& c : cases) {
      long n = c.execute ? ErrorOf([&] { db->Execute(c.sql); }) : ErrorOf([&] { db->OpenRecordset(c.sql); });
      EXPECT_EQ(n, c.number) << tv::ToUtf8(c.sql);
    }
  }
  // Compared inside EXPECT_TRUE, so that a difference does not print the bytes of two database
  // files.
  EXPECT_TRUE(Bytes(f.file()) == before);
}

TEST(SentenceFile, OpenFailuresCarryJetsNumbersAndNoPassword) {
  TempDatabase f(SentenceJson(false), kPassword, "sentence.dat");
  jet::DBEngine engine;
  // A wrong password and a missing one give the same number. A missing file in an existing folder
  // is 3024, but a folder that does not exist is 3044.
  struct Case {
    std::u16string path, connect;
    long number;
  } cases[] = {
      {f.path(), u";pwd=wrong password", 3031},
      {f.path(), u"", 3031},
      {(f.folder() / "missing.dat").u16string(), u";pwd=" + kPassword, 3024},
      {(f.folder() / "no_dir" / "sentence.dat").u16string(), u";pwd=" + kPassword, 3044},
  };
  for (const auto& c : cases) {
    try {
      engine.OpenDatabase(c.path, false, false, c.connect);
      ADD_FAILURE() << "opened " << tv::ToUtf8(c.path);
    } catch (const tv::Error& e) {
      EXPECT_EQ(e.number(), c.number) << tv::ToUtf8(c.path);
      // The error carries its text twice, as UTF-16 in description() and as bytes in what(), so
      // both are searched. The last two cases do pass the real password, which makes them the ones
      // where it could turn up.
      EXPECT_EQ(e.description().find(kPassword), std::u16string::npos);
      EXPECT_EQ(std::string(e.what()).find(tv::ToUtf8(kPassword)), std::string::npos);
    }
  }
  // Keys of the connect string are found without regard to case.
  EXPECT_TRUE(engine.OpenDatabase(f.path(), false, true, u";PWD=" + kPassword)->IsOpen());
}

TEST(SentenceFile, ClosingTheDatabaseReleasesTheFileAndItsRecordSets) {
  TempDatabase f(SentenceJson(false), kPassword, "sentence.dat");
  jet::DBEngine engine;
  auto db = Open(f);
  auto rs = db->OpenRecordset(u"select * from sentence where rec_type = 9");
  // The second argument asks for exclusive use, which is refused with 3045 as long as the shared
  // database is open.
  EXPECT_EQ(ErrorOf([&] { engine.OpenDatabase(f.path(), true, false, u";pwd=" + kPassword); }), 3045);
  db->Close();
  EXPECT_EQ(ErrorOf([&] { rs->MoveFirst(); }), 3420);
  // This works only because Close has let go of the file; the `db` object itself still exists.
  auto exclusive = engine.OpenDatabase(f.path(), true, false, u";pwd=" + kPassword);
  // The lock holds the other way round as well: an exclusive user keeps out a shared open.
  EXPECT_EQ(ErrorOf([&] { Open(f); }), 3045);
  exclusive->Close();
  EXPECT_TRUE(Open(f)->IsOpen());
}

TEST(ModelLetterFile, TheBrowsersQueriesReturnTheirRowsInOrder) {
  TempDatabase f(ModelJson(), kPassword, "tavrel.dat");
  auto db = Open(f);
  // AND does not come into this condition, so it needs no brackets. The next query does: AND binds
  // more tightly than OR, and without the brackets it would return rows of type 2 from under other
  // fathers.
  EXPECT_EQ(Walk(*db, u"select * from busi_model where rec_type=1 or rec_type=2 order by ser_no"),
            "A00001,A00002,A00003,A00004");
  EXPECT_EQ(Walk(*db, u"select * from busi_model where father_ser = 'A00001' and (rec_type=1 or rec_type=2)"),
            "A00002");
  EXPECT_EQ(Walk(*db, u"select * from busi_model where father_ser = 'A00003' and rec_type = 9 order by ser_no"),
            "M00001,M00002");
  // M00001 is stored after M00002, so "-" in second place shows both the sorting and the Null
  // caption.
  EXPECT_EQ(Walk(*db, u"select * from busi_model where father_ser = 'A00003' and rec_type = 9 order by ser_no",
                 u"desc_tx"),
            "报价函,-");

  // One step up the catalogue for the path caption: only the two columns.
  auto up = db->OpenRecordset(u"select desc_tx,father_ser from busi_model where ser_no='A00003'");
  ASSERT_EQ(up->RecordCount(), 1);
  EXPECT_EQ(up->FieldCount(), 2u);
  EXPECT_EQ(up->Field(u"DESC_TX"), jet::Value::Text(u"报价"));
  EXPECT_EQ(up->Field(u"father_ser"), jet::Value::Text(u"A00002"));
  // model_chn is a column of the table, but the statement did not ask for it, so the set does not
  // know the name.
  EXPECT_EQ(ErrorOf([&] { up->Field(u"model_chn"); }), 3265);

  auto letter = db->OpenRecordset(u"select * from busi_model where ser_no = 'M00001'");
  ASSERT_EQ(letter->RecordCount(), 1);
  EXPECT_EQ(tv::ToUtf8(letter->Field(u"model_chn").text()), LongChinese());
  // The raw string hands the backslashes on to the JSON parser, which turns them into a real
  // carriage return and line feed.
  EXPECT_EQ(letter->Field(u"model_eng"), jet::Value::Text(u"Dear Sir,\r\nOur offer follows."));
  EXPECT_TRUE(letter->Field(u"model_deu").IsNull());
}

TEST(ModelLetterFile, TheSettingsRowIsInserted) {
  TempDatabase f(ModelJson(), kPassword, "tavrel.dat");
  auto db = Open(f);
  // This table has no rows at all, so the INSERT has to store its first one, not add to rows
  // already there.
  EXPECT_EQ(db->OpenRecordset(u"select * from system_para where id = 2")->RecordCount(), 0);
  EXPECT_EQ(db->Execute(u"insert into system_para (id,pass_no,current_ser,current_node,current_desc,current_page) "
                        u"values (2,'',89999,'A00001','000000',1)"),
            1);
  // The code is all digits but stands in a text column, so its six zeros must survive and not
  // shrink to a number.
  EXPECT_EQ(Walk(*db, u"select * from system_para where id = 2", u"current_desc"), "000000");
}

}  // namespace
