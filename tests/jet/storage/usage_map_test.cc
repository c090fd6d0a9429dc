// Usage maps: a table's data pages found through an inline map (from any
// first page) and through a reference map of usage-map pages, and maps that
// point at the wrong kind of page refused.
#include <gtest/gtest.h>

#include "image_builder.h"
#include "sample_files.h"
#include "storage/data_page.h"
#include "storage/jet_file.h"
#include "storage/usage_map.h"

namespace {

using namespace jet_test;
using jet::storage::JetFile;

// The sample "npmmdb-fruit.mdb" with table Fruit grown by `extra_pages` data
// pages (copies of its rows) and its usage map rewritten as a reference map.
struct Grown {
  std::vector<uint8_t> image;
  uint32_t rows = 0;
  size_t map_row_at = 0;  // the map row's offset in the image
};

Grown GrowFruit(size_t extra_pages, bool inline_map_shifted = false) {
  Grown g;
  g.image = ReadBytes(SamplesDir() / "npmmdb-fruit.mdb");
  JetFile db(jet::storage::MemorySource(g.image), u"");
  const auto* def = db.FindDefinition(u"Fruit");
  auto& channel = db.channel();
  auto map = jet::storage::UsageMap::Read(channel, def->used_pages, true);
  std::vector<std::vector<uint8_t>> rows;
  std::vector<uint32_t> pages;
  for (auto p = map.NextPage(channel, 0); p; p = map.NextPage(channel, *p + 1)) {
    pages.push_back(*p);
    jet::storage::DataPage page(channel.Page(*p), true);
    if (page.owner() != def->first_page) continue;
    for (uint16_t i = 0; i < page.row_count(); ++i) {
      auto slot = page.Slot(i);
      if (slot.deleted() || slot.overflow()) continue;
      auto b = page.Bytes(slot);
      rows.emplace_back(b.data(), b.data() + b.size());
    }
  }
  g.rows = def->row_count;
  const uint32_t first_new = static_cast<uint32_t>(g.image.size() / kPage);
  for (size_t k = 0; k < extra_pages; ++k) {
    std::vector<std::vector<uint8_t>> chunk(rows.begin(), rows.begin() + 10);
    auto page = DataPage(def->first_page, chunk);
    g.image.insert(g.image.end(), page.begin(), page.end());
    pages.push_back(first_new + static_cast<uint32_t>(k));
    g.rows += 10;
  }
  g.map_row_at = map.location().page * kPage + map.row_offset();
  if (inline_map_shifted) {
    // The same pages, described from first page 16 on.
    EXPECT_GE(pages.front(), 16u);
    g.image[g.map_row_at] = 0;
    Put32(g.image, g.map_row_at + 1, 16);
    std::fill(g.image.begin() + g.map_row_at + 5, g.image.begin() + g.map_row_at + map.row_length(), 0);
    for (uint32_t p : pages) g.image[g.map_row_at + 5 + (p - 16) / 8] |= static_cast<uint8_t>(1u << ((p - 16) % 8));
  } else {
    // One usage-map page after the new data pages; a second block unused.
    const uint32_t map_page = static_cast<uint32_t>(g.image.size() / kPage);
    std::vector<uint8_t> bits(kPage, 0);
    bits[0] = 0x05;
    bits[1] = 0x01;
    for (uint32_t p : pages) bits[4 + p / 8] |= static_cast<uint8_t>(1u << (p % 8));
    g.image.insert(g.image.end(), bits.begin(), bits.end());
    std::fill(g.image.begin() + g.map_row_at, g.image.begin() + g.map_row_at + map.row_length(), 0);
    g.image[g.map_row_at] = 1;
    Put32(g.image, g.map_row_at + 1, map_page);
  }
  Put32(g.image, def->first_page * kPage + 16, g.rows);
  return g;
}

long CountRows(const std::vector<uint8_t>& image, uint32_t* rows, uint32_t* recorded) {
  try {
    JetFile db(jet::storage::MemorySource(image), u"");
    const auto* t = db.FindTable(u"Fruit");
    auto cursor = db.Scan(*t);
    std::vector<jet::Value> row;
    *rows = 0;
    while (cursor->Next(row)) {
      EXPECT_FALSE(row[0].IsNull());
      ++*rows;
    }
    *recorded = t->row_count;
  } catch (const tv::Error& e) {
    return e.number();
  }
  return 0;
}

TEST(UsageMap, ReferenceAndInlineMaps) {
  for (bool shifted : {false, true}) {
    SCOPED_TRACE(shifted ? "inline map from page 16" : "reference map");
    Grown g = GrowFruit(shifted ? 3 : 60, shifted);
    uint32_t rows = 0, recorded = 0;
    ASSERT_EQ(CountRows(g.image, &rows, &recorded), 0);
    EXPECT_EQ(rows, recorded);
    EXPECT_EQ(rows, g.rows);
  }
}

TEST(UsageMap, RefusesMapsToWrongPages) {
  struct Case {
    const char* name;
    uint32_t map_page;
  } cases[] = {
      {"a data page as map page", 1},
      {"a map page beyond the file", 0xFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Grown g = GrowFruit(2);
    Put32(g.image, g.map_row_at + 1, c.map_page);
    uint32_t rows = 0, recorded = 0;
    EXPECT_EQ(CountRows(g.image, &rows, &recorded), 3343);
  }
  // A file cut short: its map, or a page its map marks, is missing.
  Grown g = GrowFruit(2);
  g.image.resize(g.image.size() - kPage);  // the usage-map page itself is gone
  uint32_t rows = 0, recorded = 0;
  EXPECT_EQ(CountRows(g.image, &rows, &recorded), 3343);
  Grown h = GrowFruit(2);
  const size_t pages = h.image.size() / kPage;
  h.image[(pages - 1) * kPage + 4 + (pages + 10) / 8] |= static_cast<uint8_t>(1u << ((pages + 10) % 8));
  EXPECT_EQ(CountRows(h.image, &rows, &recorded), 3343);  // marks a page the file lacks
}

}  // namespace
