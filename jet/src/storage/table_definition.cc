// Table definitions (see table_definition.h).
#include "table_definition.h"

#include <algorithm>
#include <unordered_set>

#include "text_codec.h"

namespace jet::storage {
namespace {

// Turns a chain of definition pages into one TableDefinition by joining them in a buffer and
// parsing it front to back. These two tables hold the offsets and entry sizes that differ between
// Jet 3 and Jet 4, and For picks one for the whole parse. After the header a single running offset
// passes through the real index entries, columns, column names, index definitions, logical indexes
// and their names, so these steps must keep their order. Bad chains, counts and index references
// end in Corrupt.
constexpr TableDefinitionLayout kJet3{12, 16, 20, 21, 23, 25, 27, 31, 35, 39, 43, 8, 18, 39, 20};
constexpr TableDefinitionLayout kJet4{16, 20, 40, 41, 43, 45, 47, 51, 55, 59, 63, 12, 25, 52, 28};

constexpr size_t kNextPage = 4;
constexpr size_t kContinuationStart = 8;
constexpr size_t kIndexColumnSlots = 10;
// 255 columns with the longest names and 32 indexes take about 12 pages; a
// longer chain is damage (and would hold memory for nothing).
constexpr size_t kMaxPages = 64;

// Reads a name at `*offset` and moves past it.
std::u16string ReadName(ByteView d, size_t* offset, bool jet4, uint16_t code_page) {
  if (jet4) {
    uint16_t len = d.U16(*offset);
    // The length counts bytes, not characters. A length of 10 at offset 100 covers bytes 102 to
    // 111, and the next name starts at 112.
    ByteView bytes = d.Sub(*offset + 2, len);
    *offset += 2u + len;
    return DecodeJet4Text(bytes);
  }
  uint8_t len = d.U8(*offset);
  ByteView bytes = d.Sub(*offset + 1, len);
  *offset += 1u + len;
  return DecodeCodePage(bytes, code_page);
}

}  // namespace

const TableDefinitionLayout& TableDefinitionLayout::For(bool jet4) { return jet4 ? kJet4 : kJet3; }

TableDefinition TableDefinition::Read(PageChannel& channel, uint32_t page, bool jet4, uint16_t code_page) {
  const TableDefinitionLayout& L = TableDefinitionLayout::For(jet4);
  TableDefinition t;
  t.jet4 = jet4;
  t.first_page = page;

  // Join the definition pages.
  std::vector<uint8_t> joined;
  std::unordered_set<uint32_t> seen;
  for (uint32_t p = page; p != 0;) {
    // A page seen twice means the chain loops. The current page is already counted, so 64 pages
    // pass and the 65th fails.
    if (!seen.insert(p).second || seen.size() > kMaxPages) Corrupt();
    PageRef def = channel.Page(p, PageType::TableDefinition);
    // The first page is kept whole because the header offsets count from its start. Later pages
    // lose their first 8 bytes, so an entry split across two pages becomes contiguous.
    const size_t from = p == page ? 0 : kContinuationStart;
    joined.insert(joined.end(), def->begin() + from, def->end());
    t.pages.push_back(p);
    p = View(def).U32(kNextPage);
  }
  ByteView d(joined.data(), joined.size());

  t.row_count = d.U32(L.row_count);
  t.autonumber = d.U32(L.autonumber);
  t.table_type = d.U8(L.table_type);
  t.max_columns = d.U16(L.max_columns);
  t.variable_columns = d.U16(L.variable_columns);
  const uint16_t column_count = d.U16(L.column_count);
  const uint32_t index_count = d.U32(L.index_count);
  const uint32_t real_index_count = d.U32(L.real_index_count);
  t.used_pages = RowPointer::FromRaw(d.U32(L.used_pages));
  t.free_pages = RowPointer::FromRaw(d.U32(L.free_pages));
  // Jet allows at most 255 columns and 32 indexes per table; more is damage.
  if (column_count == 0 || column_count > 256 || index_count > 1024 || real_index_count > 1024) Corrupt();

  size_t off = L.header_end;
  t.real_indexes.resize(real_index_count);
  for (uint32_t i = 0; i < real_index_count; ++i) {
    // An offset into the joined bytes, not into the page or the file.
    t.real_indexes[i].entry_offset = off;
    t.real_indexes[i].row_count = d.U32(off + 4);
    off += L.real_index_entry;
  }

  t.columns.resize(column_count);
  for (uint16_t i = 0; i < column_count; ++i) {
    ColumnDefinition& c = t.columns[i];
    ByteView e = d.Sub(off, L.column_entry);
    c.entry_offset = off;
    uint8_t type = e.U8(0);
    c.column.type = static_cast<ColumnType>(type);
    if (jet4) {
      c.number = e.U16(5);
      c.variable_index = e.U16(7);
      c.sort_order = e.U16(11);
      // Precision and scale come from the same two bytes as the sort order above.
      c.column.precision = e.U8(11);
      c.column.scale = e.U8(12);
      c.flags = e.U8(15);
      c.compressed_unicode = e.U8(16) & 0x01;
      c.fixed_offset = e.U16(21);
      c.length = e.U16(23);
    } else {
      c.number = e.U16(1);
      c.variable_index = e.U16(3);
      c.sort_order = e.U16(9);
      c.code_page = e.U16(11);
      c.column.precision = e.U8(11);
      c.column.scale = e.U8(12);
      c.flags = e.U8(13);
      c.fixed_offset = e.U16(14);
      c.length = e.U16(16);
    }
    c.column.max_length = c.length;
    c.column.autonumber = c.flags & (ColumnFlags::kAutoLong | ColumnFlags::kAutoGuid);
    off += L.column_entry;
  }
  // Names follow the last column entry in entry order, so they must be read before the sort below,
  // or they would land on the wrong columns.
  for (ColumnDefinition& c : t.columns) c.column.name = ReadName(d, &off, jet4, code_page);

  for (uint32_t i = 0; i < real_index_count; ++i) {
    ByteView e = d.Sub(off, L.real_index_definition);
    size_t p = jet4 ? 4 : 0;
    RealIndex& r = t.real_indexes[i];
    // p advances over unused slots too, so after ten slots it stands at 34 in Jet 4 and 30 in Jet
    // 3, where the usage map pointer begins.
    for (size_t k = 0; k < kIndexColumnSlots; ++k, p += 3) {
      uint16_t number = e.U16(p);
      if (number == 0xFFFF) continue;
      r.columns.push_back(IndexColumn{number, e.U8(p + 2) == 0x01});
    }
    r.usage_map = RowPointer::FromRaw(e.U32(p));
    r.first_page = e.U32(p + 4);
    r.flags = e.U8(jet4 ? p + 12 : p + 8);  // Jet 4: 4 unknown bytes before the flags
    off += L.real_index_definition;
  }

  t.indexes.resize(index_count);
  for (uint32_t i = 0; i < index_count; ++i) {
    ByteView e = d.Sub(off, L.logical_index);
    size_t p = jet4 ? 4 : 0;
    LogicalIndex& x = t.indexes[i];
    x.number = e.U32(p);
    x.real_index = e.U32(p + 4);
    x.related_table_type = e.U8(p + 8);
    x.related_index = e.I32(p + 9);
    x.related_table_page = e.U32(p + 13);
    x.cascade_updates = e.U8(p + 17) != 0;
    x.cascade_deletes = e.U8(p + 18) != 0;
    x.type = e.U8(p + 19);
    // Keeps real_index usable as a subscript of real_indexes: with 3 real indexes, 0 to 2 pass.
    // Two logical indexes may name the same real one.
    if (x.real_index >= real_index_count) Corrupt();
    off += L.logical_index;
  }
  for (LogicalIndex& x : t.indexes) x.name = ReadName(d, &off, jet4, code_page);

  // Column order is the order of column numbers.
  std::stable_sort(t.columns.begin(), t.columns.end(),
                   [](const ColumnDefinition& a, const ColumnDefinition& b) { return a.number < b.number; });
  t.table.row_count = t.row_count;
  // Copied after the sort, so a position means the same column in both lists.
  for (const ColumnDefinition& c : t.columns) t.table.columns.push_back(c.column);
  return t;
}

}  // namespace jet::storage
