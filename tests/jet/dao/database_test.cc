// jet::Database over tables held in memory: which statement goes where, the
// unknown table, and INSERT into a writable and a read-only file.
#include <gtest/gtest.h>

#include "dao/database_impl.h"
#include "platform/error/error.h"
#include "support/error_of.h"
#include "support/memory_table.h"

namespace {

using namespace jet::testing;

// db owns the in-memory file and `file` only points into it, so the pointer may be used as long as
// db lives.
struct Fixture {
  MemoryFile* file = nullptr;
  std::unique_ptr<jet::Database> db;
};

// Builds a database whose system_para holds a single row with id 1. A query for id 2 therefore
// starts out empty, and a later row count of 1 means that nothing was added.
Fixture Open(bool read_only) {
  auto file = std::make_unique<MemoryFile>();
  MemoryTable para;
  para.table = SystemParaTable();
  para.rows = {{L(1), T(u"x"), L(5), T(u"A000002"), T(u"0000000"), I(2), I(2)}};
  file->tables.push_back(std::move(para));
  file->is_read_only = read_only;
  Fixture f;
  // The pointer has to be taken before the move below, which leaves the unique_ptr null.
  f.file = file.get();
  f.db = jet::DatabaseImpl::Wrap(std::move(file));
  return f;
}

const char16_t kSettingsRow[] =
    u"insert into system_para (id,pass_no,current_ser,current_node,current_desc,current_page,curr_lang) "
    u"values (2,'',89999,'A000001','0000000',1,1)";

TEST(Database, InsertsTheSettingsRowOnce) {
  Fixture f = Open(false);
  EXPECT_EQ(f.db->OpenRecordset(u"select * from system_para where id = 2")->RecordCount(), 0);
  EXPECT_EQ(f.db->Execute(kSettingsRow), 1);
  auto rs = f.db->OpenRecordset(u"select * from system_para where id = 2");
  ASSERT_EQ(rs->RecordCount(), 1);
  // No MoveFirst is needed: a freshly opened set that has rows already stands on its first one.
  EXPECT_EQ(rs->Field(u"pass_no"), T(u""));
  EXPECT_EQ(rs->Field(u"current_ser"), L(89999));
  EXPECT_EQ(rs->Field(u"current_node"), T(u"A000001"));
  EXPECT_EQ(rs->Field(u"curr_lang"), I(1));
  EXPECT_EQ(f.file->tables[0].rows.size(), 2u);
}

TEST(Database, RefusesStatementsItCannotRun) {
  Fixture f = Open(false);
  struct Case {
    bool execute;
    const char16_t* sql;
    long number;
  } cases[] = {
      {false, u"select * from no_such", 3078},
      {true, u"insert into no_such (id) values (1)", 3078},
      {false, kSettingsRow, 3219},
      {true, u"select * from system_para", 3065},
      {true, u"insert into system_para (id, current_node) values (2, 'A0000011')", 3163},
      {true, u"insert into system_para (id) values ('two')", 3464},
      {true, u"delete from system_para", 3129},
      {false, u"select * from system_para where current_node = 1", 3464},
  };
  // The wrong kind of call has numbers of its own: an INSERT through OpenRecordset gives 3219, a
  // SELECT through Execute 3065. The cases share one database, so a row slipped in by one of them
  // shows in the count below.
  for (const auto& c : cases) {
    long n = c.execute ? ErrorOf([&] { f.db->Execute(c.sql); }) : ErrorOf([&] { f.db->OpenRecordset(c.sql); });
    EXPECT_EQ(n, c.number) << tv::ToUtf8(c.sql);
  }
  EXPECT_EQ(f.file->tables[0].rows.size(), 1u);  // nothing was added
}

TEST(Database, AReadOnlyFileTakesNoInsert) {
  Fixture f = Open(true);
  EXPECT_EQ(ErrorOf([&] { f.db->Execute(kSettingsRow); }), 3027);
  EXPECT_EQ(f.file->tables[0].rows.size(), 1u);
  // Only writing is refused; the same object still answers queries after the failed insert.
  EXPECT_EQ(f.db->OpenRecordset(u"select * from system_para")->RecordCount(), 1);
}

}  // namespace
