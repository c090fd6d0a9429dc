// Lays out a new Jet 4 file page by page (see writer.h). Pages are built in
// memory and numbered in allocation order: 0 header, 1 global usage map,
// 2 the MSysObjects definition (Jet looks for it there), then each table.
#include "make/writer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "make/header.h"
#include "make/jet4_format.h"
#include "make/row_codec.h"
#include "make/sort_key.h"
#include "platform/error/error.h"

namespace jet::make {

using storage::Column;
using storage::ColumnType;

namespace {

using Page = std::vector<uint8_t>;

[[noreturn]] void Fail(const std::string& what) { throw DescriptionError(what); }

// Index flags in the table definition.
constexpr uint8_t kIndexUnique = 0x01;
constexpr uint8_t kIndexIgnoreNulls = 0x02;
constexpr uint8_t kIndexRequired = 0x08;
constexpr uint8_t kIndexAlways = 0x80;  // set on every index Jet 4 writes

// Catalogue facts.
constexpr int32_t kContainerRoot = 0x0F000000;
// Fixed ids of the catalogue's own rows. A table's row uses the page number of its definition as
// Id instead; row pointers leave 24 bits for a page number, so those Ids stay below these values.
constexpr int32_t kTablesId = 0x0F000001;
constexpr int32_t kDatabasesId = 0x0F000002;
constexpr int32_t kRelationshipsId = 0x0F000003;
constexpr int32_t kMSysDbId = 0x10000000;
constexpr uint32_t kSystemObject = 0x80000000u;
constexpr int16_t kTypeTable = 1, kTypeDatabase = 2, kTypeContainer = 3;

// columns holds zero-based positions in TableDef::columns, in key order, so {1, 2} in MSysObjects
// sorts by ParentId and then Name. primary is kept apart from flags: it drives the Null check in
// BuildIndex and a separate byte of the definition.
struct IndexDef {
  std::u16string name;
  std::vector<size_t> columns;
  uint8_t flags = kIndexAlways;
  bool primary = false;
};

struct TableDef {
  std::u16string name;
  bool system = false;
  std::vector<Column> columns;
  std::vector<IndexDef> indexes;
  std::vector<std::vector<Value>> rows;
};

Column Col(const char16_t* name, ColumnType type, uint16_t length = 0) {
  Column c;
  c.name = name;
  c.type = type;
  // A length of 0 means the type's own size, which StoredLength works out from the type set above.
  // Lengths are in bytes, so a Text of 510 holds 255 UTF-16 units.
  c.max_length = length ? length : StoredLength(c);
  if (type == ColumnType::Boolean) c.max_length = 1;
  return c;
}

// Rows of data-type pages (data, LVAL, usage maps), placed from the page end.
struct RowPage {
  uint32_t number = 0;
  uint32_t owner = 0;
  std::vector<Page> rows;
  size_t free = kPageSize - kDataHeaderSize;
  bool Fits(size_t len) const { return rows.size() < kMaxRowsPerDataPage && free >= len + 2; }
  // Returns the row's number on the page. Nothing is checked here: free is unsigned and would wrap
  // on a row that is too long, so ask Fits first or start with an empty page.
  uint8_t Add(Page row) {
    free -= row.size() + 2;
    rows.push_back(std::move(row));
    return static_cast<uint8_t>(rows.size() - 1);
  }
};

// Owns the pages of the file under construction; an index in pages_ is the page's number in the
// file. Pages are only appended, so a number can be written into other pages before its own page
// has content.
class FileBuilder {
 public:
  uint32_t Allocate() {
    pages_.emplace_back(kPageSize, 0);
    return static_cast<uint32_t>(pages_.size() - 1);
  }
  // The reference lasts only until the next Allocate, which may move the vector's elements. Keep
  // page numbers across allocations and call At again.
  Page& At(uint32_t n) { return pages_[n]; }
  size_t count() const { return pages_.size(); }
  std::vector<Page>& pages() { return pages_; }

  // Rows grow down from the page end while their offsets grow up behind the header. Rows of 100
  // and 50 bytes land at 3996 and 3946, and slots 0 and 1 hold those offsets.
  void Store(const RowPage& rp) {
    Page& p = At(rp.number);
    std::fill(p.begin(), p.end(), 0);
    p[0] = kDataPage;
    p[1] = 0x01;
    Put16(&p[2], static_cast<uint32_t>(rp.free));
    Put32(&p[4], rp.owner);
    Put16(&p[kDataRowCountOffset], static_cast<uint32_t>(rp.rows.size()));
    size_t end = kPageSize;
    for (size_t i = 0; i < rp.rows.size(); ++i) {
      end -= rp.rows[i].size();
      std::memcpy(&p[end], rp.rows[i].data(), rp.rows[i].size());
      Put16(&p[kDataHeaderSize + 2 * i], static_cast<uint32_t>(end));
    }
  }

 private:
  std::vector<Page> pages_;
};

// A usage map row over `pages`: inline when they fit one 512-page window,
// else a reference map whose bitmap pages are allocated here. With
// `free_beyond`, pages from `free_beyond` on (not yet in the file) are marked too,
// as the global map of free pages does.
Page UsageMapRow(FileBuilder& fb, const std::set<uint32_t>& pages, uint32_t free_beyond = 0) {
  Page row(kUsageMapRowSize, 0);
  uint32_t lo = pages.empty() ? 0 : *pages.begin();
  uint32_t hi = pages.empty() ? 0 : *pages.rbegin();
  if (free_beyond) hi = std::max(hi, free_beyond);
  // The window starts at page 0 while the highest page is below 512, else at the lowest page
  // rounded down to a multiple of 8. Pages 603 and 610 give start 600, and page 610 sets bit 2 of
  // byte 6. Pages 5 and 600 lie too far apart for one window and take the reference map.
  uint32_t start = hi < kInlineMapPages ? 0 : lo / 8 * 8;
  if (free_beyond == 0 ? hi - start < kInlineMapPages : free_beyond < kInlineMapPages) {
    row[0] = 0x00;
    Put32(&row[1], start);
    for (uint32_t pg : pages) row[5 + (pg - start) / 8] |= static_cast<uint8_t>(1u << ((pg - start) % 8));
    if (free_beyond)
      for (uint32_t pg = free_beyond; pg < kInlineMapPages; ++pg) row[5 + pg / 8] |= static_cast<uint8_t>(1u << (pg % 8));
    return row;
  }
  row[0] = 0x01;
  uint32_t last = free_beyond ? free_beyond : hi;
  // One slot per bitmap page, from page 0 up to the last page covered, even where a stretch
  // between has nothing marked. Later slots stay 0. The limit is checked before the first
  // allocation and keeps the writes below inside the row.
  size_t slots = last / kReferenceMapPages + 1;
  if (slots > kReferenceMapSlots) Fail("the file is too large for a usage map");
  for (size_t s = 0; s < slots; ++s) {
    uint32_t n = fb.Allocate();
    Page& p = fb.At(n);
    p[0] = kUsageMapPage;
    p[1] = 0x01;
    uint32_t base = static_cast<uint32_t>(s * kReferenceMapPages);
    for (uint32_t pg : pages)
      if (pg >= base && pg < base + kReferenceMapPages)
        p[4 + (pg - base) / 8] |= static_cast<uint8_t>(1u << ((pg - base) % 8));
    if (free_beyond)
      for (uint32_t pg = std::max(base, free_beyond); pg < base + kReferenceMapPages; ++pg)
        p[4 + (pg - base) / 8] |= static_cast<uint8_t>(1u << ((pg - base) % 8));
    Put32(&row[1 + 4 * s], n);
  }
  return row;
}

// One index entry: key bytes and the row it points at.
struct Entry {
  std::vector<uint8_t> key;
  uint32_t page;
  uint8_t row;
  bool has_null;  // a key with a Null part never collides in a unique index
  // Compares key bytes as unsigned values, then page and row. The tie-break gives equal keys a
  // fixed order, and equal keys end up side by side, which the duplicate check in BuildIndex
  // relies on.
  bool operator<(const Entry& o) const {
    if (key != o.key) return key < o.key;
    if (page != o.page) return page < o.page;
    return row < o.row;
  }
};

// The page goes in as three bytes, high byte first, so the byte order of entries agrees with
// operator<. Page 0x1234, row 5 appends 00 12 34 05.
std::vector<uint8_t> EntryBytes(const Entry& e) {
  std::vector<uint8_t> b = e.key;
  b.push_back(static_cast<uint8_t>(e.page >> 16));
  b.push_back(static_cast<uint8_t>(e.page >> 8));
  b.push_back(static_cast<uint8_t>(e.page));
  b.push_back(e.row);
  return b;
}

// Writes one table through the shared FileBuilder, packing rows in memory before they reach their
// pages. An object serves one Build call, since layout_, data_pages_ and indexes_ are filled by
// appending and never reset.
class TableWriter {
 public:
  TableWriter(FileBuilder& fb, const TableDef& t, uint32_t tdef_page) : fb_(fb), t_(t), tdef_(tdef_page) {}

  // Writes everything but the definition page, which Finish writes.
  void Build() {
    // The order of these steps matters: encoding needs the layout, indexes need the place of each
    // row, usage maps need the final page sets, and the definition needs index roots and map rows.
    // The map page is only reserved here; WriteUsageMaps fills it.
    umap_page_ = fb_.Allocate();
    Layout();
    // A long-value column gets its entry even if no row has a value in it, because the usage maps
    // and the definition walk lv_ and not the columns.
    for (size_t i = 0; i < t_.columns.size(); ++i)
      if (IsLongValue(t_.columns[i].type)) lv_.emplace(i, LongValueColumn{});
    // A copy, because t_ is const and autonumbers are filled in. BuildIndex must get this copy
    // too, or an index on the autonumber column would see Null where the data page holds a number.
    std::vector<std::vector<Value>> rows = t_.rows;
    AssignAutonumbers(rows);
    std::vector<std::pair<uint32_t, uint8_t>> where;
    where.reserve(rows.size());
    // where[r] is the page and row of rows[r], and BuildIndex relies on the two staying parallel.
    // Pages are stored only after the last row is placed, as the newest page can take more rows
    // until then.
    for (auto& r : rows) where.push_back(PlaceRow(r));
    for (const RowPage& rp : data_pages_) fb_.Store(rp);
    for (auto& lv : lv_)
      for (const RowPage& rp : lv.second.pages) fb_.Store(rp);
    for (const IndexDef& ix : t_.indexes) indexes_.push_back(BuildIndex(ix, rows, where));
    row_count_ = static_cast<uint32_t>(rows.size());
    WriteUsageMaps();
    WriteDefinition();
  }

 private:
  struct LongValueColumn {
    std::deque<RowPage> pages;  // a deque keeps placed rows' pages in place
  };
  struct BuiltIndex {
    uint32_t root = 0;
    std::set<uint32_t> pages;
    uint8_t umap_row = 0;
  };

  // Fixed columns get byte offsets and variable ones running indexes, counted separately. For
  // Long, Text, Long, Text the Longs sit at offsets 0 and 4 and the Texts have var_index 0 and 1.
  // layout_ stays parallel to t_.columns.
  void Layout() {
    uint16_t fixed = 0, var = 0;
    for (size_t i = 0; i < t_.columns.size(); ++i) {
      ColumnLayout c;
      c.def = t_.columns[i];
      c.number = static_cast<uint16_t>(i);
      c.fixed = !IsVariable(c.def.type);
      if (c.fixed) {
        c.fixed_offset = c.def.type == ColumnType::Boolean ? 0 : fixed;
        fixed = static_cast<uint16_t>(fixed + FixedSize(c.def.type));
      } else {
        c.var_index = var++;
      }
      c.compressed = !t_.system && (c.def.type == ColumnType::Text || c.def.type == ColumnType::Memo);
      layout_.push_back(c);
    }
  }

  // Fills Null autonumbers in row order with one more than the largest number met so far: Null, 5,
  // Null becomes 1, 5, 6. The count starts at 0, so negative numbers in the rows do not lower it.
  // The final value goes into the definition.
  void AssignAutonumbers(std::vector<std::vector<Value>>& rows) {
    for (size_t i = 0; i < t_.columns.size(); ++i) {
      if (!t_.columns[i].autonumber) continue;
      int64_t last = 0;
      for (auto& r : rows) {
        if (r[i].IsNull()) {
          // Tested before the increment, so 2147483647 can still be handed out but nothing beyond
          // it, which a Long could not hold.
          if (last >= 0x7FFFFFFF) Fail("table \"" + tv::ToUtf8(t_.name) + "\": the autonumber is exhausted");
          r[i] = Value::Integer(Value::Type::Long, ++last);
        } else {
          last = std::max(last, r[i].integer());
        }
      }
      autonumber_ = static_cast<uint32_t>(last);
    }
  }

  // Returns the value's address, the page number shifted left by 8 plus the row number: row 2 of
  // page 20 gives 0x1402. chunks must not be empty. The first pass places blank rows of the right
  // size; the second fills them once the addresses they refer to are known.
  uint32_t StoreLongValue(size_t column, const std::vector<std::vector<uint8_t>>& chunks) {
    LongValueColumn& lv = lv_[column];
    const bool chain = chunks.size() > 1 || chunks[0].size() > kMaxLongValueRow;
    // These pointers survive later push_backs because a deque does not move its elements when it
    // grows at the end. The rows inside a page can move, so a row is looked up again by its
    // number.
    std::vector<std::pair<RowPage*, uint8_t>> placed;
    for (const auto& chunk : chunks) {
      size_t len = chunk.size() + (chain ? 4 : 0);
      // A chain's rows each start a fresh page, as Jet writes them.
      if (lv.pages.empty() || chain || !lv.pages.back().Fits(len)) {
        RowPage rp;
        rp.number = fb_.Allocate();
        rp.owner = kLongValueOwner;
        lv.pages.push_back(std::move(rp));
      }
      RowPage& rp = lv.pages.back();
      placed.emplace_back(&rp, rp.Add(Page(len, 0)));
    }
    for (size_t i = 0; i < chunks.size(); ++i) {
      Page& row = placed[i].first->rows[placed[i].second];
      size_t at = 0;
      if (chain) {
        // A chained row begins with the address of the next one, and 0 ends the chain. No row can
        // have address 0, since page 0 is the header.
        uint32_t next = i + 1 < chunks.size() ? (placed[i + 1].first->number << 8) | placed[i + 1].second : 0;
        Put32(row.data(), next);
        at = 4;
      }
      std::memcpy(row.data() + at, chunks[i].data(), chunks[i].size());
    }
    return (placed[0].first->number << 8) | placed[0].second;
  }

  // Encoding runs first and may allocate long-value pages through the callback, so a new data page
  // is numbered after the long values of the row that opens it. Only the newest data page is tried
  // for room.
  std::pair<uint32_t, uint8_t> PlaceRow(const std::vector<Value>& values) {
    Page row = EncodeRow(layout_, values, [this](size_t column, const std::vector<std::vector<uint8_t>>& chunks) {
      return StoreLongValue(column, chunks);
    });
    if (data_pages_.empty() || !data_pages_.back().Fits(row.size())) {
      RowPage rp;
      rp.number = fb_.Allocate();
      rp.owner = tdef_;
      data_pages_.push_back(std::move(rp));
    }
    RowPage& rp = data_pages_.back();
    return {rp.number, rp.Add(std::move(row))};
  }

  BuiltIndex BuildIndex(const IndexDef& ix, const std::vector<std::vector<Value>>& rows,
                        const std::vector<std::pair<uint32_t, uint8_t>>& where) {
    std::vector<Entry> entries;
    entries.reserve(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      Entry e{{}, where[r].first, where[r].second, false};
      bool has_null = false;
      for (size_t c : ix.columns) {
        has_null = has_null || rows[r][c].IsNull();
        try {
          AppendKey(t_.columns[c].type, rows[r][c], e.key);
        } catch (const tv::Error& err) {
          Fail("table \"" + tv::ToUtf8(t_.name) + "\", row " + std::to_string(r + 1) + ": index \"" +
               tv::ToUtf8(ix.name) + "\", column \"" + tv::ToUtf8(t_.columns[c].name) + "\": " +
               tv::ToUtf8(err.description()) + " (" + std::to_string(err.number()) + ")");
        }
      }
      // Tested here because the duplicate check below passes over keys with a Null part.
      if (has_null && ix.primary)
        Fail("table \"" + tv::ToUtf8(t_.name) + "\", row " + std::to_string(r + 1) + ": the primary key \"" +
             tv::ToUtf8(ix.name) + "\" cannot hold Null");
      e.has_null = has_null;
      entries.push_back(std::move(e));
    }
    std::sort(entries.begin(), entries.end());
    if (ix.flags & kIndexUnique) {
      for (size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].key != entries[i - 1].key || entries[i].has_null) continue;
        Fail("table \"" + tv::ToUtf8(t_.name) + "\": duplicate key in the unique index \"" + tv::ToUtf8(ix.name) +
             "\"");
      }
    }
    BuiltIndex out;
    // Leaves, then node levels until one page is left: a node entry is the
    // last entry of its child followed by the child's page number.
    std::vector<std::vector<uint8_t>> level;
    for (const Entry& e : entries) level.push_back(EntryBytes(e));
    bool leaf = true;
    for (;;) {
      // Packs entries in order, opening a new group when the next one would not fit. Starting with
      // one empty group means an index without rows still gets a page: an empty leaf as its root.
      std::vector<std::vector<std::vector<uint8_t>>> groups(1);
      size_t used = 0;
      for (auto& b : level) {
        if (used + b.size() > kIndexEntrySpace && !groups.back().empty()) {
          groups.emplace_back();
          used = 0;
        }
        used += b.size();
        groups.back().push_back(std::move(b));
      }
      std::vector<uint32_t> numbers;
      // The level's pages are all numbered before one is filled, because a page names its right
      // neighbour and a reference from At would not outlive another Allocate.
      for (size_t g = 0; g < groups.size(); ++g) numbers.push_back(fb_.Allocate());
      std::vector<std::vector<uint8_t>> parents;
      for (size_t g = 0; g < groups.size(); ++g) {
        Page& p = fb_.At(numbers[g]);
        p[0] = leaf ? kIndexLeafPage : kIndexNodePage;
        p[1] = 0x01;
        Put32(&p[4], tdef_);
        Put32(&p[kIndexPrevOffset], g > 0 ? numbers[g - 1] : 0);
        Put32(&p[kIndexNextOffset], g + 1 < groups.size() ? numbers[g + 1] : 0);
        size_t at = 0;
        for (const auto& b : groups[g]) {
          std::memcpy(&p[kIndexEntriesOffset + at], b.data(), b.size());
          at += b.size();
          // Marks where each entry ends, counted from the start of the entry area: entries of 9
          // and 10 bytes set bits 9 and 19. Entries vary in length and carry no length of their
          // own.
          p[kIndexMaskOffset + at / 8] |= static_cast<uint8_t>(1u << (at % 8));
        }
        Put16(&p[2], static_cast<uint32_t>(kIndexEntrySpace - at));
        out.pages.insert(numbers[g]);
        if (groups.size() > 1) {
          std::vector<uint8_t> parent = groups[g].back();
          if (!leaf) parent.resize(parent.size() - 4);  // drop the child pointer of the copied entry
          // The child's page number goes in high byte first, as in EntryBytes. A 20-byte leaf
          // entry becomes 24 bytes in its parent and stays 24 at higher levels, since the old
          // pointer is dropped first.
          for (int k = 3; k >= 0; --k) parent.push_back(static_cast<uint8_t>(numbers[g] >> (8 * k)));
          parents.push_back(std::move(parent));
        }
      }
      if (groups.size() == 1) {
        out.root = numbers[0];
        break;
      }
      level = std::move(parents);
      leaf = false;
    }
    return out;
  }

  // Runs once the data, long-value and index pages exist, and before WriteDefinition, which reads
  // the row numbers set here. Row 0 maps the data pages and row 1 those with at least 64 bytes
  // free; then come one row per index and two per long-value column. With two indexes and one
  // Memo, the Memo has rows 4 and 5.
  void WriteUsageMaps() {
    RowPage um;
    um.number = umap_page_;
    um.owner = 0;
    std::set<uint32_t> owned, with_room;
    for (const RowPage& rp : data_pages_) {
      owned.insert(rp.number);
      if (rp.free >= 64) with_room.insert(rp.number);
    }
    std::vector<Page> rows;
    rows.push_back(UsageMapRow(fb_, owned));
    rows.push_back(UsageMapRow(fb_, with_room));
    for (BuiltIndex& bi : indexes_) {
      bi.umap_row = static_cast<uint8_t>(rows.size());
      rows.push_back(UsageMapRow(fb_, bi.pages));
    }
    for (auto& lv : lv_) {
      std::set<uint32_t> lv_owned, lv_room;
      for (const RowPage& rp : lv.second.pages) {
        lv_owned.insert(rp.number);
        if (rp.free >= 64) lv_room.insert(rp.number);
      }
      lv_umap_row_[lv.first] = static_cast<uint8_t>(rows.size());
      rows.push_back(UsageMapRow(fb_, lv_owned));
      rows.push_back(UsageMapRow(fb_, lv_room));
    }
    for (Page& r : rows) {
      // A table's map rows share its one map page, so running out of room there is an error and
      // does not open a second page.
      if (!um.Fits(r.size())) Fail("table \"" + tv::ToUtf8(t_.name) + "\" has too many indexes and long-value columns");
      um.Add(std::move(r));
    }
    fb_.Store(um);
  }

  // Appends the sections in a fixed order: counts, index row counts, columns, column names, real
  // indexes, logical indexes, index names, long-value maps. Names carry no number and are matched
  // by position, so each list must keep the order of layout_ or t_.indexes.
  void WriteDefinition() {
    std::vector<uint8_t> d(8, 0);
    d[0] = kTableDefPage;
    d[1] = 0x01;
    Append32(d, 0);  // length, set below
    Append32(d, kTdefMagic);
    Append32(d, row_count_);
    Append32(d, autonumber_);
    d.push_back(0x01);  // autonumbers enabled
    d.insert(d.end(), 15, 0);
    d.push_back(t_.system ? 0x53 : 0x4E);
    uint16_t num_var = 0;
    for (const auto& c : layout_) num_var = static_cast<uint16_t>(num_var + (c.fixed ? 0 : 1));
    Append16(d, static_cast<uint32_t>(layout_.size()));
    Append16(d, num_var);
    Append16(d, static_cast<uint32_t>(layout_.size()));
    Append32(d, static_cast<uint32_t>(t_.indexes.size()));  // logical indexes
    Append32(d, static_cast<uint32_t>(t_.indexes.size()));  // real indexes
    // Row pointers, with the page above the low byte and the row in it. With the maps on page 4
    // these two are 0x400 and 0x401.
    Append32(d, umap_page_ << 8 | 0);                        // owned pages: row 0
    Append32(d, umap_page_ << 8 | 1);                        // pages with room: row 1
    for (size_t i = 0; i < t_.indexes.size(); ++i) {
      Append32(d, 0);
      Append32(d, row_count_);
      Append32(d, 0);
    }
    for (const ColumnLayout& c : layout_) {
      d.push_back(static_cast<uint8_t>(c.def.type));
      Append32(d, kTdefMagic);
      Append16(d, c.number);
      Append16(d, c.var_index);
      Append16(d, c.number);
      // Numeric puts precision and scale in the two bytes that hold the sort order for other
      // types, so column entries stay equal in size.
      if (c.def.type == ColumnType::Numeric) {
        d.push_back(c.def.precision);
        d.push_back(c.def.scale);
      } else {
        Append16(d, 0x0409);  // General sort order
      }
      Append16(d, 0);
      // 0x01 is added for a fixed column only. A fixed autonumber column in a described table
      // comes to 0x03 | 0x04 = 0x07.
      uint8_t flags = c.fixed ? 0x03 : 0x02;
      if (t_.system) flags |= 0x10;
      if (c.def.autonumber) flags |= 0x04;
      d.push_back(flags);
      d.push_back(c.compressed ? 0x01 : 0x00);
      Append32(d, 0);
      Append16(d, c.fixed ? c.fixed_offset : 0);
      Append16(d, StoredLength(c.def));
    }
    auto name = [&](const std::u16string& n) {
      Append16(d, static_cast<uint32_t>(n.size() * 2));
      for (char16_t ch : n) Append16(d, ch);
    };
    for (const ColumnLayout& c : layout_) name(c.def.name);
    for (size_t i = 0; i < t_.indexes.size(); ++i) {
      const IndexDef& ix = t_.indexes[i];
      Append32(d, kIndexMagic);
      for (size_t k = 0; k < 10; ++k) {
        if (k < ix.columns.size()) {
          Append16(d, static_cast<uint32_t>(ix.columns[k]));
          d.push_back(0x01);  // ascending
        } else {
          Append16(d, 0xFFFF);
          d.push_back(0x00);
        }
      }
      Append32(d, umap_page_ << 8 | indexes_[i].umap_row);
      Append32(d, indexes_[i].root);
      Append32(d, 0);
      d.push_back(ix.flags);
      d.insert(d.end(), 5, 0);
    }
    // Logical and real indexes are one to one here, both numbered by position in t_.indexes.
    for (size_t i = 0; i < t_.indexes.size(); ++i) {
      Append32(d, kTdefMagic);
      Append32(d, static_cast<uint32_t>(i));  // index number
      Append32(d, static_cast<uint32_t>(i));  // its real index
      d.push_back(0);                         // no related table
      Append32(d, 0xFFFFFFFF);
      Append32(d, 0);
      d.push_back(0x04);
      d.push_back(0x04);
      d.push_back(t_.indexes[i].primary ? 0x01 : 0x00);
      Append32(d, 0);
    }
    for (const IndexDef& ix : t_.indexes) name(ix.name);
    for (const auto& lv : lv_) {
      Append16(d, layout_[lv.first].number);
      // WriteUsageMaps pushes a column's two maps one after the other, owned pages first, so the
      // map of pages with room is row r + 1.
      uint8_t r = lv_umap_row_.at(lv.first);
      Append32(d, umap_page_ << 8 | r);
      Append32(d, umap_page_ << 8 | (r + 1));
    }
    Append16(d, 0xFFFF);
    if (d.size() > kPageSize) Fail("table \"" + tv::ToUtf8(t_.name) + "\": its definition does not fit one page");
    Put32(&d[8], static_cast<uint32_t>(d.size()));
    Put16(&d[2], static_cast<uint32_t>(kPageSize - d.size() - 8));
    Page& p = fb_.At(tdef_);
    std::fill(p.begin(), p.end(), 0);
    std::memcpy(p.data(), d.data(), d.size());
  }

  FileBuilder& fb_;
  // Borrowed: the TableDef must outlive the writer.
  const TableDef& t_;
  uint32_t tdef_;
  uint32_t umap_page_ = 0;
  uint32_t row_count_ = 0;
  uint32_t autonumber_ = 0;
  std::vector<ColumnLayout> layout_;
  std::deque<RowPage> data_pages_;
  std::map<size_t, LongValueColumn> lv_;
  std::map<size_t, uint8_t> lv_umap_row_;
  std::vector<BuiltIndex> indexes_;
};

// CatalogueRow fills cells by these positions and the indexes name columns by them, so a change to
// the order or number of columns must be carried into both.
TableDef SystemObjects() {
  TableDef t;
  t.name = u"MSysObjects";
  t.system = true;
  t.columns = {Col(u"Id", ColumnType::Long),
               Col(u"ParentId", ColumnType::Long),
               Col(u"Name", ColumnType::Text, 510),
               Col(u"Type", ColumnType::Integer),
               Col(u"DateCreate", ColumnType::DateTime),
               Col(u"DateUpdate", ColumnType::DateTime),
               Col(u"Owner", ColumnType::Binary, 510),
               Col(u"Flags", ColumnType::Long),
               Col(u"Database", ColumnType::Memo),
               Col(u"Connect", ColumnType::Memo),
               Col(u"ForeignName", ColumnType::Text, 510),
               Col(u"RmtInfoShort", ColumnType::Binary, 510),
               Col(u"RmtInfoLong", ColumnType::Ole),
               Col(u"Lv", ColumnType::Ole),
               Col(u"LvProp", ColumnType::Ole),
               Col(u"LvModule", ColumnType::Ole),
               Col(u"LvExtra", ColumnType::Ole)};
  t.indexes = {{u"ParentIdName", {1, 2}, kIndexAlways | kIndexUnique, false},
               {u"Id", {0}, kIndexAlways | kIndexUnique, true}};
  return t;
}

// These tables are written without rows. Index columns are positions again: 4 and 6 in
// MSysRelationships are szObject and szReferencedObject.
std::vector<TableDef> OtherSystemTables() {
  TableDef aces;
  aces.name = u"MSysACEs";
  aces.system = true;
  aces.columns = {Col(u"ObjectId", ColumnType::Long), Col(u"SID", ColumnType::Binary, 510),
                  Col(u"ACM", ColumnType::Long), Col(u"FInheritable", ColumnType::Boolean)};
  aces.indexes = {{u"ObjectId", {0}, kIndexAlways | kIndexRequired, false}};
  TableDef queries;
  queries.name = u"MSysQueries";
  queries.system = true;
  queries.columns = {Col(u"ObjectId", ColumnType::Long),      Col(u"Attribute", ColumnType::Byte),
                     Col(u"Order", ColumnType::Binary, 510),  Col(u"Name1", ColumnType::Text, 510),
                     Col(u"Name2", ColumnType::Text, 510),    Col(u"Expression", ColumnType::Memo),
                     Col(u"Flag", ColumnType::Integer),       Col(u"LvExtra", ColumnType::Long)};
  queries.indexes = {{u"ObjectIdAttribute", {0, 1}, kIndexAlways | kIndexUnique, false}};
  TableDef rel;
  rel.name = u"MSysRelationships";
  rel.system = true;
  rel.columns = {Col(u"szRelationship", ColumnType::Text, 510),     Col(u"grbit", ColumnType::Long),
                 Col(u"ccolumn", ColumnType::Long),                 Col(u"icolumn", ColumnType::Long),
                 Col(u"szObject", ColumnType::Text, 510),           Col(u"szColumn", ColumnType::Text, 510),
                 Col(u"szReferencedObject", ColumnType::Text, 510), Col(u"szReferencedColumn", ColumnType::Text, 510)};
  rel.indexes = {{u"szRelationship", {0}, kIndexAlways | kIndexIgnoreNulls, false},
                 {u"szObject", {4}, kIndexAlways | kIndexIgnoreNulls, false},
                 {u"szReferencedObject", {6}, kIndexAlways | kIndexIgnoreNulls, false}};
  return {aces, queries, rel};
}

std::vector<Value> CatalogueRow(int32_t id, int32_t parent, const std::u16string& name, int16_t type, double date,
                                uint32_t flags) {
  // One cell for each of the 17 columns in SystemObjects. Cells not set below, such as Owner and
  // LvProp, keep a default Value.
  std::vector<Value> r(17);
  r[0] = Value::Integer(Value::Type::Long, id);
  r[1] = Value::Integer(Value::Type::Long, parent);
  r[2] = Value::Text(name);
  r[3] = Value::Integer(Value::Type::Integer, type);
  r[4] = Value::Real(Value::Type::DateTime, date);
  r[5] = Value::Real(Value::Type::DateTime, date);
  r[7] = Value::Integer(Value::Type::Long, static_cast<int32_t>(flags));
  return r;
}

// Noon on 1970-01-01 is 43200 seconds and gives 25569.5. The clock counts from the UTC epoch and
// no time zone is applied.
double Now() {
  using namespace std::chrono;
  double secs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 1000.0;
  return 25569.0 + secs / 86400.0;  // 1970-01-01 is day 25569
}

}  // namespace

std::vector<uint8_t> BuildDatabase(const Description& description, const MakeOptions& options) {
  const double date = options.creation_date >= 0 ? options.creation_date : Now();
  FileBuilder fb;
  fb.Allocate();                          // 0: header
  fb.Allocate();                          // 1: global usage map
  uint32_t catalogue_page = fb.Allocate();  // 2: MSysObjects

  std::vector<TableDef> tables = OtherSystemTables();
  for (const TableDescription& s : description.tables) {
    TableDef t;
    t.name = s.name;
    t.columns = s.columns;
    t.rows = s.rows;
    for (const IndexDescription& is : s.indexes) {
      IndexDef ix{is.name, is.columns, kIndexAlways, is.primary};
      if (is.unique) ix.flags |= kIndexUnique;
      if (is.primary) ix.flags |= kIndexRequired;
      t.indexes.push_back(ix);
    }
    tables.push_back(std::move(t));
  }
  TableDef catalogue = SystemObjects();
  catalogue.rows.push_back(CatalogueRow(kTablesId, kContainerRoot, u"Tables", kTypeContainer, date, kSystemObject));
  catalogue.rows.push_back(
      CatalogueRow(kDatabasesId, kContainerRoot, u"Databases", kTypeContainer, date, kSystemObject));
  catalogue.rows.push_back(
      CatalogueRow(kRelationshipsId, kContainerRoot, u"Relationships", kTypeContainer, date, kSystemObject));
  catalogue.rows.push_back(CatalogueRow(kMSysDbId, kDatabasesId, u"MSysDb", kTypeDatabase, date, kSystemObject));
  catalogue.rows.push_back(CatalogueRow(static_cast<int32_t>(catalogue_page), kTablesId, catalogue.name, kTypeTable,
                                        date, kSystemObject));
  // The system tables come first and are empty, so their pages are fixed: MSysACEs takes 3 to 5
  // (definition, maps, index leaf), MSysQueries 6 to 8 and MSysRelationships 9 to 13. The first
  // described table has its definition on page 14, and 14 is its catalogue Id.
  for (const TableDef& t : tables) {
    uint32_t tdef = fb.Allocate();
    TableWriter(fb, t, tdef).Build();
    catalogue.rows.push_back(CatalogueRow(static_cast<int32_t>(tdef), kTablesId, t.name, kTypeTable, date,
                                          t.system ? kSystemObject : 0));
  }
  // The catalogue is built last because its rows hold the definition pages of the other tables;
  // its own page was reserved at the start.
  TableWriter(fb, catalogue, catalogue_page).Build();

  // Page 1: the map of free pages (none inside the file, all beyond it).
  RowPage global;
  global.number = 1;
  global.owner = 1;
  size_t before = fb.count();
  Page free_map = UsageMapRow(fb, {}, static_cast<uint32_t>(fb.count()));
  if (fb.count() != before) {
    // The map's own bitmap pages grew the file: mark from the new end.
    for (size_t n = before; n < fb.count(); ++n) {
      Page& p = fb.At(static_cast<uint32_t>(n));
      uint32_t base = 0;
      // Finds the range that bitmap page n covers through the slot that names it. The loop after
      // this clears only the added pages within that range, as they may straddle two ranges.
      for (size_t s = 0; s < kReferenceMapSlots; ++s)
        if (Get32(&free_map[1 + 4 * s]) == n) base = static_cast<uint32_t>(s * kReferenceMapPages);
      for (uint32_t pg = static_cast<uint32_t>(before); pg < fb.count(); ++pg)
        if (pg >= base && pg < base + kReferenceMapPages)
          p[4 + (pg - base) / 8] &= static_cast<uint8_t>(~(1u << ((pg - base) % 8)));
    }
  }
  global.Add(std::move(free_map));
  Page second(kUsageMapRowSize, 0);
  global.Add(std::move(second));
  fb.Store(global);

  HeaderFields h;
  h.code_page = description.code_page;
  h.creation_date = date;
  h.password = options.password;
  // Replaces the whole page vector, so the result must be a full page long; otherwise later pages
  // would not start at their number times 4096 in the image.
  fb.At(0) = BuildHeaderPage(h);

  std::vector<uint8_t> image;
  image.reserve(fb.count() * kPageSize);
  for (const Page& p : fb.pages()) image.insert(image.end(), p.begin(), p.end());
  return image;
}

void WriteDatabase(const Description& description, const MakeOptions& options, const std::string& path,
                   bool replace) {
  // Built before the disk is touched, so an error in the description leaves no file behind.
  std::vector<uint8_t> image = BuildDatabase(description, options);
  if (!replace) {
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      std::fclose(f);
      Fail("the file " + path + " exists already");
    }
  }
  // Writing beside the target means a failed write leaves an existing file as it was.
  std::string temp = path + ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) Fail("cannot create " + temp);
  bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
  // Closing flushes buffered data and can fail after a good fwrite. fclose stands first in the
  // expression so that it runs in either case.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::remove(temp.c_str());
    Fail("cannot write " + temp + " (disk full?)");
  }
  // On Windows rename fails if the target exists, so the old file is removed first. The result is
  // ignored because there may be none.
  std::remove(path.c_str());
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    Fail("cannot rename " + temp + " to " + path);
  }
}

}  // namespace jet::make
