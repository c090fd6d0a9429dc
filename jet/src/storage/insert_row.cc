// Adding one row to a table of a Jet 4 file (File::InsertRow).
//
// Everything is planned in memory first (insert_plan.h): the row goes on a
// data page of the table with room, else on a new page; long values too big
// for the row go on LVAL pages; every index of the table gets its entry in
// key order (insert_index.h); the table definition's row count, autonumber
// counter and index row counts go up; new pages are marked in the table's,
// the index's or the long-value column's usage maps and taken off the
// global map of free pages. Only then is anything written. Jet 3 files are
// refused (3251).
#include <algorithm>
#include <cstring>
#include <optional>
#include <random>

#include "insert_index.h"
#include "insert_plan.h"
#include "jet_file.h"
#include "make/jet4_format.h"
#include "make/row_codec.h"
#include "make/sort_key.h"
#include "platform/error/error.h"
#include "usage_map.h"

namespace jet::storage {

namespace {

constexpr size_t kDataHeader = 14;  // Jet 4: row count at 12, offsets from 14
constexpr size_t kMaxRows = 255;
constexpr long kNullInIndex = 3058;


// A random GUID (version 4), as Jet gives a replication ID column.
std::vector<uint8_t> NewGuid() {
  static std::random_device rd;
  std::vector<uint8_t> g(16);
  for (size_t i = 0; i < 16; i += 4) {
    uint32_t r = rd();
    for (int k = 0; k < 4; ++k) g[i + k] = static_cast<uint8_t>(r >> (8 * k));
  }
  g[7] = static_cast<uint8_t>((g[7] & 0x0F) | 0x40);  // stored little-endian: version in Data3's high byte
  g[8] = static_cast<uint8_t>((g[8] & 0x3F) | 0x80);
  return g;
}

[[noreturn]] void Refuse(const std::u16string& why) { tv::Raise(tv::err::kOperationNotSupported, why); }

// Where a byte of the joined definition lives: (page index, offset).
std::pair<size_t, size_t> DefinitionSpot(size_t offset, size_t page_size) {
  if (offset < page_size) return {0, offset};
  const size_t body = page_size - 8;
  return {1 + (offset - page_size) / body, 8 + (offset - page_size) % body};
}

// The parts of the definition the reader does not keep: where each real
// index definition starts, and the usage maps of the long-value columns.
struct DefinitionExtras {
  std::vector<size_t> real_index_definition;  // offset in the joined definition
  struct LongValueMaps {
    RowPointer owned, free;
  };
  std::vector<std::pair<uint16_t, LongValueMaps>> long_value_maps;  // by column number
};

DefinitionExtras ReadExtras(PagePlan& plan, const TableDefinition& def) {
  std::vector<uint8_t> d;
  for (size_t i = 0; i < def.pages.size(); ++i) {
    const PageBuffer& p = plan.Get(def.pages[i]);
    d.insert(d.end(), p.begin() + (i == 0 ? 0 : 8), p.end());
  }
  auto need = [&](size_t end) {
    if (end > d.size()) tv::Raise(tv::err::kUnrecognizedFormat);
  };
  DefinitionExtras x;
  const TableDefinitionLayout& L = TableDefinitionLayout::For(true);
  size_t off = L.header_end + def.real_indexes.size() * L.real_index_entry + def.columns.size() * L.column_entry;
  for (size_t i = 0; i < def.columns.size(); ++i) {
    need(off + 2);
    off += 2 + (d[off] | (d[off + 1] << 8));
  }
  for (size_t i = 0; i < def.real_indexes.size(); ++i) {
    x.real_index_definition.push_back(off);
    off += L.real_index_definition;
  }
  off += def.indexes.size() * L.logical_index;
  for (size_t i = 0; i < def.indexes.size(); ++i) {
    need(off + 2);
    off += 2 + (d[off] | (d[off + 1] << 8));
  }
  for (;;) {
    need(off + 2);
    uint16_t col = static_cast<uint16_t>(d[off] | (d[off + 1] << 8));
    if (col == 0xFFFF) break;
    need(off + 10);
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (d[at + 3] << 24)); };
    x.long_value_maps.push_back({col, {RowPointer::FromRaw(u32(off + 2)), RowPointer::FromRaw(u32(off + 6))}});
    off += 10;
  }
  return x;
}

// Rows of a data page and its room.
struct PageRoom {
  size_t rows = 0;
  size_t lowest = 0;  // first byte of the lowest row (page size when empty)
  size_t free() const { return lowest - (kDataHeader + 2 * rows); }
};

PageRoom RoomOf(const PageBuffer& p) {
  PageRoom r;
  r.rows = U16(p, 12);
  r.lowest = p.size();
  if (kDataHeader + 2 * r.rows > p.size()) tv::Raise(tv::err::kUnrecognizedFormat);
  for (size_t i = 0; i < r.rows; ++i) r.lowest = std::min<size_t>(r.lowest, U16(p, kDataHeader + 2 * i) & 0x1FFF);
  if (r.lowest < kDataHeader + 2 * r.rows) tv::Raise(tv::err::kUnrecognizedFormat);
  return r;
}

// Puts `row` on data page `pg` (which has room); its row number.
uint8_t AddRow(PageBuffer& p, const std::vector<uint8_t>& row) {
  PageRoom r = RoomOf(p);
  size_t start = r.lowest - row.size();
  std::memcpy(p.data() + start, row.data(), row.size());
  Put16(p, kDataHeader + 2 * r.rows, static_cast<uint32_t>(start));
  Put16(p, 12, static_cast<uint32_t>(r.rows + 1));
  Put16(p, 2, static_cast<uint32_t>(start - (kDataHeader + 2 * (r.rows + 1))));
  return static_cast<uint8_t>(r.rows);
}

uint32_t NewDataPage(PagePlan& plan, uint32_t owner) {
  uint32_t n = plan.Append();
  PageBuffer& p = plan.Edit(n);
  p[0] = 0x01;
  p[1] = 0x01;
  Put16(p, 2, static_cast<uint32_t>(p.size() - kDataHeader));
  Put32(p, 4, owner);
  return n;
}

// A data page of the map at `map` with room for `len` bytes, if any.
std::optional<uint32_t> PageWithRoom(PagePlan& plan, RowPointer map, uint32_t owner, size_t len) {
  if (map.IsNull()) return std::nullopt;
  PageChannel& ch = plan.channel();
  UsageMap m = UsageMap::Read(ch, map, true);
  for (std::optional<uint32_t> pg = m.NextPage(ch, 0); pg; pg = m.NextPage(ch, *pg + 1)) {
    // Pages the plan does not hold are looked at in place, not copied.
    PageRef held = plan.Holds(*pg) ? nullptr : ch.Page(*pg);
    const PageBuffer& p = held ? *held : plan.Get(*pg);
    if (p[0] != 0x01 || U32(p, 4) != owner) continue;
    PageRoom r = RoomOf(p);
    if (r.rows < kMaxRows && r.free() >= len + 2) return *pg;
  }
  return std::nullopt;
}

}  // namespace

void JetFile::InsertRow(const Table& table, const std::vector<Value>& values) {
  TableDefinition& def = Definition(table);
  if (read_only()) tv::Raise(tv::err::kCannotUpdate);
  if (!def.jet4)
    Refuse(u"\u6b64\u5f15\u64ce\u4e0d\u80fd\u5411 Jet 3 \u6587\u4ef6\u6dfb\u52a0\u8bb0\u5f55\u3002");  // 此引擎不能向 Jet 3 文件添加记录。
  if (values.size() != def.columns.size()) tv::Raise(tv::err::kInvalidProcedureCall);
  PageChannel& ch = channel();
  PagePlan plan(ch);

  // Values in the columns' types; autonumbers from the counter (the last
  // number handed out, as Access keeps it).
  std::vector<Value> row(values.size());
  uint32_t autonumber = def.autonumber;
  for (size_t i = 0; i < def.columns.size(); ++i) {
    const ColumnDefinition& c = def.columns[i];
    if ((c.flags & ColumnFlags::kAutoGuid) && c.column.type == ColumnType::Guid && values[i].IsNull()) {
      row[i] = Value::Binary(Value::Type::Guid, NewGuid());
      continue;
    }
    if ((c.flags & ColumnFlags::kAutoLong) && c.column.type == ColumnType::Long) {
      if (values[i].IsNull()) {
        if (autonumber >= 0x7FFFFFFF) tv::Raise(tv::err::kOverflow);
        row[i] = Value::Integer(Value::Type::Long, ++autonumber);
        continue;
      }
      row[i] = make::CoerceValue(c.column, values[i]);
      if (row[i].integer() > 0 && static_cast<uint32_t>(row[i].integer()) > autonumber)
        autonumber = static_cast<uint32_t>(row[i].integer());
      continue;
    }
    row[i] = make::CoerceValue(c.column, values[i]);
  }

  DefinitionExtras extras = ReadExtras(plan, def);
  std::vector<make::ColumnLayout> layout;
  for (const ColumnDefinition& c : def.columns) {
    make::ColumnLayout l;
    l.def = c.column;
    l.number = c.number;
    l.var_index = c.variable_index;
    l.fixed_offset = c.fixed_offset;
    l.fixed = c.fixed();
    l.compressed = c.compressed_unicode;
    if (l.fixed && !make::IsVariable(c.column.type) && make::FixedSize(c.column.type) == 0 &&
        c.column.type != ColumnType::Boolean)
      Refuse(u"\u8868\u4e2d\u6709\u6b64\u5f15\u64ce\u4e0d\u80fd\u5199\u7684\u5b57\u6bb5\u3002");  // 表中有此引擎不能写的字段。
    layout.push_back(l);
  }

  // Long values: LVAL rows on a page of the column with room, else new pages.
  std::vector<uint32_t> new_lval_pages;
  auto sink = [&](size_t column, const std::vector<std::vector<uint8_t>>& chunks) -> uint32_t {
    const ColumnDefinition& c = def.columns[column];
    const DefinitionExtras::LongValueMaps* maps = nullptr;
    for (const auto& m : extras.long_value_maps)
      if (m.first == c.number) maps = &m.second;
    const bool chain = chunks.size() > 1 || chunks[0].size() > make::kMaxLongValueRow;
    std::vector<std::pair<uint32_t, uint8_t>> placed;
    for (const auto& chunk : chunks) {
      size_t len = chunk.size() + (chain ? 4 : 0);
      std::optional<uint32_t> pg;
      if (!chain && maps) pg = PageWithRoom(plan, maps->free, make::kLongValueOwner, len);
      if (!pg) {
        pg = NewDataPage(plan, make::kLongValueOwner);
        new_lval_pages.push_back(*pg);
        if (maps) {
          SetUsageBit(plan, maps->owned, *pg, true);
          SetUsageBit(plan, maps->free, *pg, true);
        }
      }
      placed.emplace_back(*pg, AddRow(plan.Edit(*pg), std::vector<uint8_t>(len, 0)));
    }
    for (size_t k = 0; k < chunks.size(); ++k) {
      PageBuffer& p = plan.Edit(placed[k].first);
      size_t at = U16(p, kDataHeader + 2 * placed[k].second);
      if (chain) {
        uint32_t next = k + 1 < chunks.size() ? (placed[k + 1].first << 8) | placed[k + 1].second : 0;
        Put32(p, at, next);
        at += 4;
      }
      std::memcpy(p.data() + at, chunks[k].data(), chunks[k].size());
    }
    return (placed[0].first << 8) | placed[0].second;
  };
  std::vector<uint8_t> bytes = make::EncodeRow(layout, row, sink);

  // The data page.
  std::optional<uint32_t> target = PageWithRoom(plan, def.free_pages, def.first_page, bytes.size());
  if (!target) target = PageWithRoom(plan, def.used_pages, def.first_page, bytes.size());
  if (!target) {
    target = NewDataPage(plan, def.first_page);
    SetUsageBit(plan, def.used_pages, *target, true);
    if (!def.free_pages.IsNull()) SetUsageBit(plan, def.free_pages, *target, true);
  }
  RowPointer where{*target, AddRow(plan.Edit(*target), bytes)};

  // Every index in key order.
  std::vector<uint32_t> roots;
  std::vector<bool> indexed;  // false: an all-Null key the index ignores
  for (size_t r = 0; r < def.real_indexes.size(); ++r) {
    const RealIndex& ix = def.real_indexes[r];
    bool primary = false;
    for (const LogicalIndex& li : def.indexes)
      if (li.real_index == r && li.primary()) primary = true;
    std::vector<uint8_t> key;
    bool has_null = false, all_null = true;
    for (const IndexColumn& ic : ix.columns) {
      size_t at = 0;
      while (at < def.columns.size() && def.columns[at].number != ic.column_number) ++at;
      if (at == def.columns.size()) tv::Raise(tv::err::kUnrecognizedFormat);
      has_null = has_null || row[at].IsNull();
      all_null = all_null && row[at].IsNull();
      make::AppendKey(def.columns[at].column.type, row[at], key, ic.ascending);
    }
    if (has_null && (primary || (ix.flags & 0x08))) tv::Raise(kNullInIndex);
    if (all_null && ix.ignore_nulls()) {
      roots.push_back(ix.first_page);
      indexed.push_back(false);
      continue;
    }
    indexed.push_back(true);
    IndexTarget t;
    t.root = ix.first_page;
    t.owner = def.first_page;
    t.usage_map = ix.usage_map;
    t.unique = ix.unique() && !has_null;
    roots.push_back(InsertIndexEntry(plan, t, key, where));
  }

  // The definition: row count, autonumber, index row counts and roots.
  const TableDefinitionLayout& L = TableDefinitionLayout::For(true);
  auto put_def = [&](size_t offset, uint32_t v) {
    auto spot = DefinitionSpot(offset, ch.page_size());
    if (spot.first >= def.pages.size()) tv::Raise(tv::err::kUnrecognizedFormat);
    Put32(plan.Edit(def.pages[spot.first]), spot.second, v);
  };
  put_def(L.row_count, def.row_count + 1);
  put_def(L.autonumber, autonumber);
  for (size_t r = 0; r < def.real_indexes.size(); ++r) {
    if (indexed[r]) put_def(def.real_indexes[r].entry_offset + 4, def.real_indexes[r].row_count + 1);
    if (roots[r] != def.real_indexes[r].first_page) put_def(extras.real_index_definition[r] + 38, roots[r]);
  }

  // New pages are no longer free.
  for (uint32_t pg : plan.new_pages()) SetUsageBit(plan, RowPointer{1, 0}, pg, false);

  plan.Commit();

  def.row_count += 1;
  def.table.row_count = def.row_count;
  def.autonumber = autonumber;
  for (size_t r = 0; r < def.real_indexes.size(); ++r) {
    if (indexed[r]) def.real_indexes[r].row_count += 1;
    def.real_indexes[r].first_page = roots[r];
  }
}

}  // namespace jet::storage
