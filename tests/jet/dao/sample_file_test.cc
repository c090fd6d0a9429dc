// Queries through the DAO-shaped API on files that Access wrote: a
// password-protected file and one with spaces and "/" in its names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "jet/dao.h"
#include "platform/error/error.h"

namespace {

// The folder comes from TV_JET_SAMPLES. Without that variable the path is just "/" and the name.
std::u16string Sample(const char* name) {
  const char* dir = std::getenv("TV_JET_SAMPLES");
  return tv::FromUtf8(std::string(dir ? dir : "") + "/" + name);
}

// Joins one column with commas, Null as "-". It relies on a new set standing on its first row, or
// at EOF when it is empty, and so never calls MoveFirst, which fails on an empty set.
std::string Walk(jet::Database& db, const std::u16string& sql, const std::u16string& column) {
  auto rs = db.OpenRecordset(sql);
  std::string out;
  for (bool first = true; !rs->Eof(); rs->MoveNext(), first = false) {
    if (!first) out += ",";
    const jet::Value& v = rs->Field(column);
    out += v.IsNull() ? "-" : tv::ToUtf8(v.AsText());
  }
  return out;
}

TEST(SampleFile, QueriesAPasswordProtectedFile) {
  jet::DBEngine engine;
  auto db = engine.OpenDatabase(Sample("mdbreader-V2000_with-password.mdb"), false, true, u";pwd=password");
  // The order is that of the text, descending: "Two" comes before "Three" because w sorts after h.
  EXPECT_EQ(Walk(*db, u"select Data from Table1 where ID >= 2 order by Data desc", u"data"), "Two,Three");
  EXPECT_EQ(Walk(*db, u"select * from table1 where data = 'ONE' or id = 3", u"ID"), "1,3");
  try {
    // Only the key "pwd" ignores case. The password itself does not, so a capital P is enough to
    // be refused.
    engine.OpenDatabase(Sample("mdbreader-V2000_with-password.mdb"), false, true, u";pwd=Password");
    ADD_FAILURE() << "opened with a wrong password";
  } catch (const tv::Error& e) {
    EXPECT_EQ(e.number(), 3031);
  }
}

TEST(SampleFile, BracketedNamesNumbersAndNull) {
  jet::DBEngine engine;
  auto db = engine.OpenDatabase(Sample("npmmdb-fruit.mdb"), false, true, u"");
  // These are five rows, not six: "Pepper, Red Bell" is a single name with a comma in it.
  EXPECT_EQ(Walk(*db, u"select Fruit, [Vit C] from Fruit where [Vit C] >= 60 order by [vit c] desc", u"fruit"),
            "Guava,Blackberry,Pepper, Red Bell,Kiwi,Strawberry");
  // Against the 28 rows found below, 37 rows in all leave nine where [Vit E] is Null.
  EXPECT_EQ(db->OpenRecordset(u"select * from Fruit")->RecordCount(), 37);
  // Null in [Vit E] is neither equal nor unequal to 0.
  EXPECT_EQ(db->OpenRecordset(u"select * from Fruit where [Vit E] = 0 or [Vit E] <> 0")->RecordCount(), 28);
  EXPECT_EQ(Walk(*db, u"select Fruit from Fruit where [Vit E] >= 0 and [Vit A] >= 200", u"Fruit"),
            "Apricot,Carrots,Mango");
  EXPECT_EQ(Walk(*db, u"select * from [Muffin/Bread] where fruit < 'C' order by FRUIT", u"fruit"), "Banana,Blueberry");
}

}  // namespace
