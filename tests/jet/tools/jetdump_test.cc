// jetdump's CSV equals mdb-export's for every table of every sample file, and
// the jetdump program takes its password from the environment only.
//
// mdb-export is a Linux program: where it cannot run (the Windows builds
// under Wine) the comparison is skipped; the storage tests still scan every
// table there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../storage/sample_files.h"
#include "csv_export.h"
#include "jet/storage.h"
#include "storage/jet_file.h"
#include "storage/table_cursor.h"

namespace {

using namespace jet_test;

class StringOutput : public jet::tools::CsvOutput {
 public:
  void Write(const char* data, size_t size) override { text.append(data, size); }
  std::string text;
};

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Output and exit status of a shell command (POSIX only).
std::pair<std::string, int> RunCommand(const std::string& command) {
  std::string out;
#ifndef _WIN32
  FILE* p = popen(command.c_str(), "r");
  if (!p) return {out, -1};
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
#else
  (void)command;
  return {out, -1};
#endif
}

bool HaveMdbTools() {
#ifdef _WIN32
  return false;
#else
  return std::system("command -v mdb-export >/dev/null 2>&1 && command -v mdb-tables >/dev/null 2>&1") == 0;
#endif
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Tables where mdb-export lists rows in another order than Jet: mdb-export
// shows a row that an update moved to another page where it now lies, Jet
// (and jetdump) where its overflow pointer keeps its place. Compared as
// sets of rows (their texts have no line breaks).
bool OrderDiffers(const std::string& file, const std::string& table) {
  return file == "jackcess-overflowTestV2000.mdb" && table == "Table1";
}

TEST(Jetdump, EqualsMdbExportForEverySampleTable) {
  if (!HaveMdbTools()) GTEST_SKIP() << "mdb-export is not available here";
  auto files = SampleFiles();
  ASSERT_GE(files.size(), 24u);
  int compared = 0;
  for (const auto& path : files) {
    const std::string file = path.filename().string();
    SCOPED_TRACE(file);
    jet::storage::OpenOptions o;
    o.read_only = true;
    o.password = SamplePassword(path);
    auto db = jet::storage::File::Open(U16(path), o);

    auto listed = RunCommand("mdb-tables -1 " + ShellQuote(path.string()));
    ASSERT_EQ(listed.second, 0);
    std::vector<std::string> names;
    for (const auto& n : db->TableNames()) names.push_back(tv::ToUtf8(n));
    EXPECT_EQ(names, Lines(listed.first));

    for (const auto& name : names) {
      SCOPED_TRACE(name);
      StringOutput ours;
      jet::tools::ExportCsv(*db, *db->FindTable(tv::FromUtf8(name)), ours);
      auto theirs = RunCommand("mdb-export " + ShellQuote(path.string()) + " " + ShellQuote(name));
      ASSERT_EQ(theirs.second, 0);
      if (OrderDiffers(file, name)) {
        auto a = Lines(ours.text), b = Lines(theirs.first);
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a.front(), b.front());
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b);
      } else {
        EXPECT_EQ(ours.text, theirs.first);
      }
      ++compared;
    }
  }
  EXPECT_GE(compared, 39);
}

// The catalogue table MSysObjects of every sample, read through the storage
// layer's own cursor: its rows are the largest of the samples (Jet 3 rows
// past 256 bytes, with their jump tables) and its property columns are long
// values held in long-value pages.
TEST(Jetdump, CatalogueEqualsMdbExport) {
  if (!HaveMdbTools()) GTEST_SKIP() << "mdb-export is not available here";
  for (const auto& path : SampleFiles()) {
    SCOPED_TRACE(path.filename().string());
    jet::storage::JetFile db(jet::storage::MemorySource(ReadBytes(path)), SamplePassword(path));
    auto def = jet::storage::TableDefinition::Read(db.channel(), 2, db.header().jet4(), db.header().code_page());
    std::string ours;
    for (size_t i = 0; i < def.columns.size(); ++i) ours += (i ? "," : "") + tv::ToUtf8(def.columns[i].column.name);
    ours += '\n';
    jet::storage::TableCursor cursor(db.channel(), def, db.header().code_page());
    std::vector<jet::Value> row;
    while (cursor.Next(row)) {
      for (size_t i = 0; i < row.size(); ++i) {
        if (i) ours += ',';
        jet::tools::AppendCsvValue(row[i], ours);
      }
      ours += '\n';
    }
    auto theirs = RunCommand("mdb-export " + ShellQuote(path.string()) + " MSysObjects");
    ASSERT_EQ(theirs.second, 0);
    EXPECT_EQ(ours, theirs.first);
  }
}

// Column types the samples hold no values of (Single, GUID, Binary, OLE,
// Numeric with a scale, Currency and Double from other bytes): a copy of a
// sample with a column's type (and scale) changed in its definition, so
// that both readers see the same stored bytes as that type.
TEST(Jetdump, EqualsMdbExportForEveryColumnType) {
  if (!HaveMdbTools()) GTEST_SKIP() << "mdb-export is not available here";
  struct Case {
    const char* file;
    const char16_t* table;
    const char16_t* column;
    uint8_t type;
    int scale;  // -1: unchanged
  } cases[] = {
      {"npmmdb-fruit.mdb", u"Fruit", u"Fiber", 0x06, -1},         // Single
      {"npmmdb-fruit.mdb", u"Fruit", u"Fiber", 0x07, -1},         // Double over two Longs
      {"npmmdb-fruit.mdb", u"Fruit", u"Vit A", 0x05, -1},         // Currency over two Longs
      {"npmmdb-fruit.mdb", u"Fruit", u"Fiber", 0x0F, -1},         // GUID over four Longs
      {"npmmdb-fruit.mdb", u"Fruit", u"Fruit", 0x09, -1},         // Binary: text bytes as they are
      {"npmmdb-fruit.mdb", u"Fruit", u"Fiber", 0x03, -1},         // Integer: the low half
      {"npmmdb-fruit.mdb", u"Fruit", u"Fiber", 0x02, -1},         // Byte
      {"mdbreader-V2000_numeric.mdb", u"test", u"col1", 0x0B, -1},  // OLE: the memo's bytes
      {"mdbreader-V2000_numeric.mdb", u"test", u"col2", 0x10, 2},   // Numeric with a scale
      {"mdbreader-V2000_numeric.mdb", u"test", u"col6", 0x10, 5},   // negative, scale 5
      {"jackcess-testV2000.mdb", u"Table1", u"F", 0x08, -1},        // Double as Date/Time
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + tv::ToUtf8(c.column) + " as " + std::to_string(c.type));
    fs::path copy = dir.Copy(c.file);
    auto image = ReadBytes(copy);
    {
      jet::storage::JetFile db(jet::storage::MemorySource(image), u"");
      const auto* def = db.FindDefinition(c.table);
      ASSERT_NE(def, nullptr);
      const jet::storage::ColumnDefinition* col = nullptr;
      for (const auto& cd : def->columns)
        if (cd.column.name == c.column) col = &cd;
      ASSERT_NE(col, nullptr);
      ASSERT_LT(col->entry_offset + 25, 4096u);  // on the first definition page
      size_t at = def->first_page * 4096 + col->entry_offset;
      image[at] = c.type;
      if (c.scale >= 0) image[at + 12] = static_cast<uint8_t>(c.scale);
    }
    WriteBytes(copy, image);
    jet::storage::OpenOptions o;
    o.read_only = true;
    auto db = jet::storage::File::Open(U16(copy), o);
    StringOutput ours;
    jet::tools::ExportCsv(*db, *db->FindTable(c.table), ours);
    auto theirs = RunCommand("mdb-export " + ShellQuote(copy.string()) + " " + ShellQuote(tv::ToUtf8(c.table)));
    ASSERT_EQ(theirs.second, 0);
    EXPECT_EQ(ours.text, theirs.first);
  }
}

#ifndef _WIN32
TEST(Jetdump, Program) {
  const std::string jetdump = JETDUMP_PATH;
  const std::string protected_file = ShellQuote((SamplesDir() / "mdbreader-V2000_with-password.mdb").string());
  const std::string plain_file = ShellQuote((SamplesDir() / "mdbreader-V2000_no-password.mdb").string());
  struct Case {
    std::string command;
    int status;
    std::string output_start;
  } cases[] = {
      {"JETDUMP_PW=password " + jetdump + " --password-env JETDUMP_PW " + protected_file + " Table1", 0,
       "ID,Data\n1,\"One\"\n"},
      {jetdump + " " + protected_file + " Table1 2>/dev/null", 1, ""},
      {"JETDUMP_PW=passwor " + jetdump + " --password-env JETDUMP_PW " + protected_file + " 2>/dev/null", 1, ""},
      {jetdump + " " + plain_file, 0, "== Table1 ==\nID,Data\n1,\"One\"\n"},
      {jetdump + " " + plain_file + " NoSuchTable 2>/dev/null", 1, ""},
      {jetdump + " 2>/dev/null", 2, ""},
      {jetdump + " /nonexistent/x.mdb 2>&1", 1, "jetdump: error 3044"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    auto r = RunCommand(c.command);
    EXPECT_EQ(r.second, c.status);
    EXPECT_EQ(r.first.substr(0, c.output_start.size()), c.output_start);
  }
  // The password is never part of what jetdump prints.
  auto r = RunCommand("JETDUMP_PW=wrongpassword " + jetdump + " --password-env JETDUMP_PW " + protected_file + " 2>&1");
  EXPECT_EQ(r.first.find("wrongpassword"), std::string::npos);
}
#endif

}  // namespace

namespace {

// Values as the export prints them, where mdb-export itself goes wrong
// (dates before 1899-12-30, times that round up to midnight) or has no
// sample to compare with.
TEST(Jetdump, ValueTexts) {
  using jet::Value;
  using T = Value::Type;
  struct Case {
    Value value;
    std::string text;
  } cases[] = {
      {Value::Real(T::DateTime, 0.5), "\"12/30/99 12:00:00\""},
      {Value::Real(T::DateTime, -1.25), "\"12/29/99 06:00:00\""},       // the fraction is the time, also below 0
      {Value::Real(T::DateTime, -0.5), "\"12/30/99 12:00:00\""},
      {Value::Real(T::DateTime, 36526.9999999), "\"01/02/00 00:00:00\""},  // rounds up to midnight
      {Value::Real(T::DateTime, -657434), "\"01/01/00 00:00:00\""},        // the year 100
      {Value::Real(T::DateTime, 2958465.5), "\"12/31/99 12:00:00\""},      // the year 9999
      {Value::Integer(T::Currency, -12345), "-1.2345"},
      {Value::Integer(T::Currency, 5), "0.0005"},
      {Value::Integer(T::Currency, INT64_MIN), "-922337203685477.5808"},
      {Value::Text(u"say \"hi\", 中文"), "\"say \"\"hi\"\", 中文\""},
      {Value::Text(u"\U0001F600"), "\"\xF0\x9F\x98\x80\""},
      {Value::Boolean(false), "0"},
      {Value::Null(), ""},
      {Value::Decimal(u"-0.50"), "-0.50"},
      {Value::Real(T::Single, 0.1f), "0.1"},
      {Value::Real(T::Double, 1.0 / 3), "0.3333333333333333"},
  };
  for (const auto& c : cases) {
    std::string out;
    jet::tools::AppendCsvValue(c.value, out);
    EXPECT_EQ(out, c.text);
  }
}

}  // namespace
