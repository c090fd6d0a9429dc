// Damaged files: every structure that a damaged file can break is refused
// with 3343 (or, where the damage leaves the file readable, read without a
// wrong row), never a crash or a hang.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "image_builder.h"
#include "sample_files.h"
#include "storage/jet_file.h"

namespace {

using jet::Value;
using jet::storage::JetFile;
using namespace jet_test;

using Rows = std::vector<std::vector<std::vector<Value>>>;  // per table, per row

// Opens an image and reads every row of every table; the error number, or 0.
long ReadAll(std::vector<uint8_t> image, Rows* rows = nullptr, const std::u16string& password = u"") {
  try {
    JetFile db(jet::storage::MemorySource(std::move(image)), password);
    Rows all;
    for (const auto& name : db.TableNames()) {
      const auto* t = db.FindTable(name);
      if (!t) return -1;
      auto cursor = db.Scan(*t);
      std::vector<Value> row;
      all.emplace_back();
      while (cursor->Next(row)) all.back().push_back(row);
    }
    if (rows) *rows = std::move(all);
  } catch (const tv::Error& e) {
    return e.number();
  }
  return 0;
}

std::vector<uint8_t> Sample(const char* name) { return ReadBytes(SamplesDir() / name); }
size_t PageSize(const std::vector<uint8_t>& image) { return image.at(0x14) == 0 ? 2048 : 4096; }

// The first definition page of a sample's first user table.
uint32_t FirstTablePage(const std::vector<uint8_t>& image) {
  JetFile db(jet::storage::MemorySource(image), u"");
  return db.FindDefinition(db.TableNames().at(0))->first_page;
}

TEST(DamagedFile, StructuresRefused) {
  struct Case {
    const char* name;
    const char* sample;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"definition chain loops", "jackcess-testV2000.mdb",
       [](std::vector<uint8_t>& b) {
         uint32_t p = FirstTablePage(b);
         Put32(b, p * 4096 + 4, p);
       }},
      {"definition chain to a data page", "jackcess-testV2000.mdb",
       [](std::vector<uint8_t>& b) { Put32(b, FirstTablePage(b) * 4096 + 4, 1); }},
      {"definition chain beyond the file", "jackcess-testV1997.mdb",
       [](std::vector<uint8_t>& b) { Put32(b, FirstTablePage(b) * 2048 + 4, 0x7FFFFF); }},
      {"column count absurd", "mdbreader-V2000_no-password.mdb",
       [](std::vector<uint8_t>& b) { Put16(b, FirstTablePage(b) * 4096 + 45, 0xFFFF); }},
      {"index count absurd", "mdbreader-V2000_no-password.mdb",
       [](std::vector<uint8_t>& b) { Put32(b, FirstTablePage(b) * 4096 + 51, 0x7FFFFFFF); }},
      {"usage map pointer to a missing row", "mdbreader-V2000_no-password.mdb",
       [](std::vector<uint8_t>& b) { Put32(b, FirstTablePage(b) * 4096 + 55, (1u << 8) | 200); }},
      {"usage map pointer beyond the file", "jackcess-testV1997.mdb",
       [](std::vector<uint8_t>& b) { Put32(b, FirstTablePage(b) * 2048 + 35, 0x700000u << 8); }},
      {"catalogue definition overwritten", "jackcess-testV1997.mdb",
       [](std::vector<uint8_t>& b) { std::fill(b.begin() + 2 * 2048, b.begin() + 3 * 2048, 0x5A); }},
      {"overflow pointer loops", "jackcess-overflowTestV2000.mdb",
       [](std::vector<uint8_t>& b) {
         // Page 27, row 2 is an overflow pointer; make it point at itself.
         size_t row = b[27 * 4096 + 14 + 4] | (b[27 * 4096 + 14 + 5] << 8);
         Put32(b, 27 * 4096 + (row & 0x1FFF), (27u << 8) | 2);
       }},
      {"overflow pointer to another table", "jackcess-overflowTestV2000.mdb",
       [](std::vector<uint8_t>& b) {
         size_t row = b[27 * 4096 + 14 + 4] | (b[27 * 4096 + 14 + 5] << 8);
         Put32(b, 27 * 4096 + (row & 0x1FFF), (1u << 8) | 0);
       }},
      {"row offset outside its page", "jackcess-overflowTestV2000.mdb",
       [](std::vector<uint8_t>& b) { Put16(b, 27 * 4096 + 14, 0x0FFF); }},
      {"row offsets cross", "jackcess-overflowTestV2000.mdb",
       [](std::vector<uint8_t>& b) { Put16(b, 27 * 4096 + 14 + 2, 0x0FF0 + 0); }},
      {"row count beyond the page", "jackcess-overflowTestV2000.mdb",
       [](std::vector<uint8_t>& b) { Put16(b, 27 * 4096 + 12, 0x7FFF); }},
      {"not a Jet file", "mdbreader-V2000_no-password.mdb", [](std::vector<uint8_t>& b) { b[5] = 'X'; }},
      {"unknown version", "mdbreader-V2000_no-password.mdb", [](std::vector<uint8_t>& b) { b[0x14] = 9; }},
      {"cut after the header", "mdbreader-V2000_no-password.mdb", [](std::vector<uint8_t>& b) { b.resize(4096); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = Sample(c.sample);
    c.damage(image);
    EXPECT_EQ(ReadAll(image), 3343);
  }
}

// A file cut at any page either fails with 3343 or, when only pages that
// hold no rows were cut, reads exactly what the whole file holds.
TEST(DamagedFile, TruncatedAnywhere) {
  for (const char* name : {"jackcess-testV2000.mdb", "jackcess-overflowTestV1997.mdb", "npmmdb-fruit.mdb",
                           "jackcessencrypt-db-enc.mdb"}) {
    SCOPED_TRACE(name);
    auto whole = Sample(name);
    Rows expected;
    ASSERT_EQ(ReadAll(whole, &expected), 0);
    const size_t page = PageSize(whole);
    const size_t pages = whole.size() / page;
    int refused = 0;
    for (size_t keep = 0; keep < pages; ++keep) {
      SCOPED_TRACE(keep);
      std::vector<uint8_t> cut(whole.begin(), whole.begin() + keep * page + (keep % 3) * 100);
      Rows got;
      long error = ReadAll(cut, &got);
      if (error == 0)
        EXPECT_TRUE(got == expected);
      else
        EXPECT_EQ(error, 3343);
      refused += error != 0;
    }
    EXPECT_GT(refused, 0);
  }
}

TEST(DamagedFile, TrailingPartialPageIsIgnored) {
  auto image = Sample("jackcess-testV1997.mdb");
  Rows expected, got;
  ASSERT_EQ(ReadAll(image, &expected), 0);
  image.insert(image.end(), 777, 0xEE);
  EXPECT_EQ(ReadAll(image, &got), 0);
  EXPECT_TRUE(got == expected);
}

// Every page in turn overwritten with noise (keeping, in a second pass, the
// page's type and owner so the noise reaches the structures behind them).
TEST(DamagedFile, GarbagePages) {
  std::mt19937 random(7);
  for (const char* name : {"jackcess-testV1997.mdb", "mdbreader-V2000_no-password.mdb",
                           "jackcess-overflowTestV2000.mdb", "jackcessencrypt-db97-enc.mdb"}) {
    SCOPED_TRACE(name);
    const auto whole = Sample(name);
    const size_t page = PageSize(whole);
    for (size_t p = 1; p < whole.size() / page; ++p) {
      for (size_t keep : {size_t(0), size_t(8)}) {
        auto image = whole;
        for (size_t i = keep; i < page; ++i) image[p * page + i] = static_cast<uint8_t>(random());
        long error = ReadAll(image);
        EXPECT_TRUE(error == 0 || error == 3343) << "page " << p << ": " << error;
      }
    }
  }
}

}  // namespace
