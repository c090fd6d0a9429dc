// The pages jetmake writes, read directly: table definition, usage maps, data
// pages, index leaves and nodes, long values.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "make/jet4_format.h"
#include "make/row_codec.h"
#include "make/sort_key.h"
#include "make_support.h"

namespace jet::make::test {
namespace {

struct Image {
  std::vector<uint8_t> bytes;
  size_t pages() const { return bytes.size() / kPageSize; }
  // at() checks only the first byte of the page, so a page number past the end throws, while reads
  // beyond the page's own end go unchecked.
  const uint8_t* page(uint32_t n) const { return &bytes.at(n * kPageSize); }
  // The one user table's definition page.
  uint32_t UserTable() const {
    // Byte 40 tells the user table from other definition pages. A result of 0 means none was
    // found, which is unambiguous because page 0 is the header.
    for (uint32_t n = 3; n < pages(); ++n)
      if (page(n)[0] == kTableDefPage && page(n)[40] == 0x4E) return n;
    return 0;
  }
  // Row `row` of data page `pg`.
  std::vector<uint8_t> Row(uint32_t pg, unsigned row) const {
    // Rows are packed from the page end downwards, and the two-byte slots after the header hold
    // their start offsets in the low 13 bits. Row 0 ends at the page end, any later row where the
    // one before it starts: with starts 4000 and 3900, row 1 is bytes 3900 to 3999. The row number
    // is not checked against the page's row count.
    const uint8_t* p = page(pg);
    uint32_t start = Get16(p + kDataHeaderSize + 2 * row) & 0x1FFF;
    uint32_t end = row == 0 ? kPageSize : Get16(p + kDataHeaderSize + 2 * (row - 1)) & 0x1FFF;
    return std::vector<uint8_t>(p + start, p + end);
  }
  // Pages listed by a usage map row.
  std::set<uint32_t> MapPages(uint32_t pointer) const {
    // The pointer holds the page in its upper bits and the row in the lowest byte, so 1 << 8 is
    // row 0 of page 1.
    std::vector<uint8_t> r = Row(pointer >> 8, pointer & 0xFF);
    std::set<uint32_t> out;
    if (r[0] == 0) {
      // Inline form: the first page number in bytes 1 to 4, then one bit per page, lowest bit
      // first. With start 0, bit 2 of r[6] is i = 10 and stands for page 10.
      uint32_t start = Get32(&r[1]);
      for (size_t i = 0; i < (r.size() - 5) * 8; ++i)
        if (r[5 + i / 8] >> (i % 8) & 1) out.insert(start + static_cast<uint32_t>(i));
    } else {
      // Reference form: each slot names a separate map page that covers kReferenceMapPages pages,
      // with its bits after a four-byte header. A zero slot has no map page and adds nothing.
      for (size_t s = 0; s < kReferenceMapSlots; ++s) {
        uint32_t mp = Get32(&r[1 + 4 * s]);
        if (!mp) continue;
        for (size_t i = 0; i < (kPageSize - 4) * 8; ++i)
          if (page(mp)[4 + i / 8] >> (i % 8) & 1) out.insert(static_cast<uint32_t>(s * kReferenceMapPages + i));
      }
    }
    return out;
  }
};

Image Build(const std::string& json) {
  MakeOptions o;
  o.creation_date = 45000;
  return Image{BuildDatabase(ParseDescription(json), o)};
}

// Multiplying by the prime 7919 visits every id once as long as rows is not a multiple of it. For
// 5000 rows the ids run 0, 2919, 838 and so on, so the index order cannot come from the insertion
// order. The product fits an int up to about 271,000 rows.
std::string BigTable(int rows) {
  std::ostringstream json;
  json << R"({"tables":[{"name":"big","columns":[{"name":"id","type":"long"},{"name":"k","type":"text","size":7}],)"
       << R"("indexes":[{"name":"PrimaryKey","columns":["id"],"primary":true},{"name":"k","columns":["k"]}],"rows":[)";
  for (int i = 0; i < rows; ++i) {
    int id = (i * 7919) % rows;  // every id once, not in order
    char k[16];
    // Only 97 different texts exist, so each repeats about 51 times over 5000 rows and gives the
    // second index duplicate keys. All have seven characters, which keeps their index keys equally
    // long.
    std::snprintf(k, sizeof k, "B%06d", id % 97);
    json << (i ? "," : "") << "[" << id << ",\"" << k << "\"]";
  }
  json << "]}]}";
  return json.str();
}

TEST(JetmakeLayout, DefinitionCountsRowsAndUsageMapsListTheDataPages) {
  constexpr int kRows = 5000;
  Image img = Build(BigTable(kRows));
  uint32_t tdef = img.UserTable();
  ASSERT_NE(tdef, 0u);
  const uint8_t* t = img.page(tdef);
  EXPECT_EQ(Get32(t + kTdefRowCountOffset), static_cast<uint32_t>(kRows));
  std::set<uint32_t> data;
  size_t rows_on_pages = 0;
  for (uint32_t n = 0; n < img.pages(); ++n) {
    const uint8_t* p = img.page(n);
    // Bytes 4 to 7 of a data page name the definition page of its owner, which leaves out data
    // pages of other tables.
    if (p[0] == kDataPage && Get32(p + 4) == tdef) {
      data.insert(n);
      rows_on_pages += Get16(p + kDataRowCountOffset);
      // Free space is what the header says.
      size_t rows = Get16(p + kDataRowCountOffset);
      // The last row starts lowest on the page, so the free space lies between the end of the slot
      // array and this offset. The index rows - 1 needs at least one row on the page.
      uint32_t last = Get16(p + kDataHeaderSize + 2 * (rows - 1));
      EXPECT_EQ(Get16(p + 2), last - kDataHeaderSize - 2 * rows) << n;
    }
  }
  EXPECT_GT(data.size(), 20u);
  EXPECT_EQ(rows_on_pages, static_cast<size_t>(kRows));
  // The map must match the scan exactly: a missing page and a surplus page both fail.
  EXPECT_EQ(img.MapPages(Get32(t + 55)), data);
  // The global map of page 1 marks no page of the file as free.
  std::set<uint32_t> free = img.MapPages(1u << 8);
  EXPECT_EQ(free.count(0), 0u);
  // A set is ordered, so its first element is the lowest free page. Either the map is empty or
  // that page is the first one past the end of the file.
  EXPECT_EQ(free.lower_bound(0) == free.end() ? img.pages() : *free.begin(), img.pages());
}

// Walks an index from its root to the leaves and along them: the entries in
// key order, as (key, page, row).
struct IndexEntry {
  std::vector<uint8_t> key;
  uint32_t page;
  uint8_t row;
};

// Goes down by the first child at each level, then follows the next links until 0. Works only for
// an index whose keys all have key_size bytes, and returns the number of levels through the last
// parameter.
std::vector<IndexEntry> Leaves(const Image& img, uint32_t root, size_t key_size, int& levels) {
  uint32_t pg = root;
  levels = 1;
  while (img.page(pg)[0] == kIndexNodePage) {
    const uint8_t* p = img.page(pg);
    // The first entry's child pointer (last four bytes of the first entry).
    uint32_t end = 0;
    while (!(p[kIndexMaskOffset + end / 8] >> (end % 8) & 1)) ++end;
    const uint8_t* c = p + kIndexEntriesOffset + end - 4;
    // The child page number is stored with its most significant byte first.
    pg = (c[0] << 24) | (c[1] << 16) | (c[2] << 8) | c[3];
    ++levels;
  }
  std::vector<IndexEntry> out;
  uint32_t prev = 0;
  while (pg) {
    const uint8_t* p = img.page(pg);
    EXPECT_EQ(p[0], kIndexLeafPage);
    // The leftmost leaf must have 0 as its previous page, and each later leaf must point back to
    // the one just left.
    EXPECT_EQ(Get32(p + kIndexPrevOffset), prev);
    size_t start = 0;
    // A set bit marks the offset where one entry ends and the next begins; the first entry's start
    // at 0 has no bit. With 5-byte keys the bits are 9, 18, 27 and so on, the key plus three bytes
    // of page and one of row.
    for (size_t bit = 1; bit < (kIndexEntriesOffset - kIndexMaskOffset) * 8; ++bit) {
      if (!(p[kIndexMaskOffset + bit / 8] >> (bit % 8) & 1)) continue;
      const uint8_t* e = p + kIndexEntriesOffset + start;
      EXPECT_EQ(bit - start, key_size + 4);
      IndexEntry ie{std::vector<uint8_t>(e, e + key_size), static_cast<uint32_t>((e[key_size] << 16) | (e[key_size + 1] << 8) | e[key_size + 2]),
                    e[key_size + 3]};
      out.push_back(ie);
      start = bit;
    }
    // After the loop start is the end of the last entry, so the rest of the entry space must be
    // the free count in the header.
    EXPECT_EQ(Get16(p + 2), kIndexEntrySpace - start);
    prev = pg;
    pg = Get32(p + kIndexNextOffset);
  }
  return out;
}

TEST(JetmakeLayout, IndexEntriesAreInKeyOrderAndPointAtTheirRows) {
  constexpr int kRows = 5000;
  Image img = Build(BigTable(kRows));
  uint32_t tdef = img.UserTable();
  const uint8_t* t = img.page(tdef);
  size_t real = Get32(t + 51), cols = Get16(t + 45);
  // Skips 63 fixed bytes, 12 for each index and 25 for each column: 63 + 24 + 50 = 137 for this
  // table. The loop then steps over the column names, each with a two-byte length in front. The
  // index records that follow are 52 bytes long, with the root page at offset 38.
  size_t pos = 63 + 12 * real + 25 * cols;
  for (size_t c = 0; c < cols; ++c) pos += 2 + Get16(t + pos);
  uint32_t pk_root = Get32(t + pos + 38), k_root = Get32(t + pos + 52 + 38);
  int levels = 0;
  std::vector<IndexEntry> pk = Leaves(img, pk_root, 5, levels);
  EXPECT_EQ(levels, 2);  // 5000 entries of 9 bytes need a node page over the leaves
  ASSERT_EQ(pk.size(), static_cast<size_t>(kRows));
  for (int i = 0; i < kRows; ++i) {
    // The ids are 0 to 4999, each once, so the entry at position i must hold the key of i and lead
    // to the row whose id is i.
    std::vector<uint8_t> key;
    AppendKey(storage::ColumnType::Long, Value::Integer(Value::Type::Long, i), key);
    ASSERT_EQ(pk[i].key, key) << i;
    std::vector<uint8_t> row = img.Row(pk[i].page, pk[i].row);
    ASSERT_EQ(static_cast<int32_t>(Get32(&row[2])), i);
  }
  // Each seven-character text gives a key of 10 bytes. The call overwrites levels, which is not
  // checked for this index.
  std::vector<IndexEntry> k = Leaves(img, k_root, 1 + 7 + 2, levels);
  ASSERT_EQ(k.size(), static_cast<size_t>(kRows));
  for (size_t i = 1; i < k.size(); ++i) {
    ASSERT_LE(k[i - 1].key, k[i].key);
    if (k[i - 1].key == k[i].key) {
      // Equal keys must be ordered by row position. Page and row combine into one number: page 30
      // row 5 is 7685, below page 31 row 0 at 7936.
      ASSERT_LT(k[i - 1].page * 256 + k[i - 1].row, k[i].page * 256 + k[i].row);
    }
  }
}

TEST(JetmakeLayout, LongValuesInlineInOneRowOrChainedBySize) {
  storage::Column memo;
  memo.name = u"m";
  memo.type = storage::ColumnType::Memo;
  ColumnLayout c;
  c.def = memo;
  // Lets Latin text take one byte per character after a two-byte mark, while the Chinese character
  // stays at two bytes. That is why the inline limit of 64 bytes falls at 62 and at 32 characters.
  c.compressed = true;
  struct Case {
    size_t chars;
    char16_t ch;
    // A chained chunk gives up 4 of its 4076 bytes to the link, so 6000 characters, 12000 bytes,
    // need three chunks of at most 4072.
    size_t chunks;  // 0: inline
    uint8_t type;
  } cases[] = {
      {62, u'a', 0, kLongValueInline},   // 64 bytes compressed
      {63, u'a', 1, kLongValueSingle},   // 65
      {32, u'\u5b57', 0, kLongValueInline},
      {33, u'\u5b57', 1, kLongValueSingle},
      {2038, u'\u5b57', 1, kLongValueSingle},  // 4076 bytes: one LVAL row
      {2039, u'\u5b57', 2, kLongValueChain},
      {6000, u'\u5b57', 3, kLongValueChain},
  };
  for (const Case& cs : cases) {
    // Fresh for each case: an inline value must not reach the callback, so the list stays empty
    // and matches 0 chunks.
    std::vector<std::vector<uint8_t>> got;
    std::vector<uint8_t> row = EncodeRow({c}, {Value::Text(std::u16string(cs.chars, cs.ch))},
                                         [&](size_t, const std::vector<std::vector<uint8_t>>& chunks) {
                                           got = chunks;
                                           return 0x1234u;
                                         });
    EXPECT_EQ(got.size(), cs.chunks) << cs.chars;
    // Row: column count, then the 12-byte field at offset 2.
    EXPECT_EQ(row[2 + 3], cs.type) << cs.chars;
    size_t total = 0;
    for (auto& g : got) {
      EXPECT_LE(g.size() + (cs.type == kLongValueChain ? 4 : 0), kMaxLongValueRow);
      total += g.size();
    }
    if (cs.chunks) {
      // The low three bytes of the field hold the full length and the fourth the type, so the
      // chunks together must add up to that length.
      EXPECT_EQ(total, Get24(&row[2])) << cs.chars;
    }
  }
}

}  // namespace
}  // namespace jet::make::test
