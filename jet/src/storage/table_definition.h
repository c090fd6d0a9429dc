// Table definitions (page type 0x02): a table's columns, indexes, row count,
// autonumber counter and usage maps, as read from its definition pages.
//
// A definition may span several pages: each page's bytes 4..7 name the next
// page (0 = last); the definition is the first page whole followed by every
// further page from offset 8. TableDefinition::Read joins them (a loop or a
// chain of more than 64 pages raises 3343) and parses, in this order:
//
//   header block   (offsets below, TableDefinitionLayout)
//   real-index entries      num_real_idx x (Jet 3: 8, Jet 4: 12 bytes)
//   column entries          num_cols x (Jet 3: 18, Jet 4: 25 bytes)
//   column names            Jet 3: 1-byte length + code-page text;
//                           Jet 4: 2-byte length + UTF-16 text
//   real-index definitions  num_real_idx x (Jet 3: 39, Jet 4: 52 bytes):
//                           [Jet 4: 4 unknown] 10 x (column number 2,
//                           order 1; 0xFFFF = unused), usage map 4, root
//                           page 4, [Jet 4: 4 unknown] flags 1, [Jet 4: 5]
//   logical indexes         num_idx x (Jet 3: 20, Jet 4: 28 bytes):
//                           [Jet 4: 4 unknown] number 4, real index 4,
//                           related table type 1, related index 4,
//                           related table page 4, cascade updates 1,
//                           cascade deletes 1, type 1, [Jet 4: 4 unknown]
//   logical index names     as column names
//
// Every field a writer needs is kept, together with where it lives on the
// first definition page (for the counters it must update).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "byte_view.h"
#include "jet/storage.h"
#include "page_channel.h"

namespace jet::storage {

struct TableDefinitionLayout {
  // Offsets on the first definition page.
  size_t row_count;        // 4 bytes: rows in the table
  size_t autonumber;       // 4 bytes: the last autonumber value handed out
  size_t table_type;       // 1 byte: 0x4E user table, 0x53 system table
  size_t max_columns;      // 2 bytes: columns a row may hold (deleted ones too)
  size_t variable_columns; // 2 bytes
  size_t column_count;     // 2 bytes
  size_t index_count;      // 4 bytes: logical indexes
  size_t real_index_count; // 4 bytes: physical indexes
  size_t used_pages;       // 4 bytes: row pointer to the table's usage map
  size_t free_pages;       // 4 bytes: row pointer to its free-space map
  size_t header_end;       // first real-index entry
  size_t real_index_entry; // size of one real-index entry (its row count at +4)
  size_t column_entry;     // size of one column entry
  size_t real_index_definition;
  size_t logical_index;
  static const TableDefinitionLayout& For(bool jet4);
};

// Column flags (ColumnDefinition::flags).
struct ColumnFlags {
  static constexpr uint8_t kFixed = 0x01;
  static constexpr uint8_t kNullable = 0x02;
  static constexpr uint8_t kAutoLong = 0x04;
  static constexpr uint8_t kReplication = 0x10;
  static constexpr uint8_t kAutoGuid = 0x40;
  static constexpr uint8_t kHyperlink = 0x80;
};

struct ColumnDefinition {
  Column column;            // the public view (name, type, length, ...)
  uint16_t number = 0;      // column number: its bit in a row's null mask
  uint16_t variable_index = 0;  // variable columns: entry in a row's offset table
  uint16_t fixed_offset = 0;    // fixed columns: offset in a row's fixed area
  uint16_t length = 0;      // bytes (fixed size, or the maximum for Text/Binary)
  uint8_t flags = 0;        // ColumnFlags
  bool compressed_unicode = false;  // Jet 4 text may be stored compressed
  uint16_t sort_order = 0;  // text collation (0x409 = General)
  uint16_t code_page = 0;   // Jet 3 text columns
  size_t entry_offset = 0;  // where its column entry starts in the joined definition

  bool fixed() const { return flags & ColumnFlags::kFixed; }
  bool nullable() const { return flags & ColumnFlags::kNullable; }
};

struct IndexColumn {
  uint16_t column_number = 0;  // ColumnDefinition::number
  bool ascending = true;
};

// A physical index: its key columns and where its pages are.
struct RealIndex {
  uint32_t row_count = 0;        // as the real-index entry records it
  size_t entry_offset = 0;       // that entry in the joined definition (row count at +4)
  std::vector<IndexColumn> columns;
  RowPointer usage_map;          // the index's own usage map
  uint32_t first_page = 0;       // root page of the index tree
  uint8_t flags = 0;             // 0x01 unique, 0x02 ignore nulls, 0x08 required
  bool unique() const { return flags & 0x01; }
  bool ignore_nulls() const { return flags & 0x02; }
};

// A logical index: a name and a kind over a physical index.
struct LogicalIndex {
  std::u16string name;
  uint32_t number = 0;
  uint32_t real_index = 0;       // entry of TableDefinition::real_indexes
  uint8_t type = 0;              // 1 primary key, 2 foreign key, 0 other
  uint8_t related_table_type = 0;
  int32_t related_index = -1;    // foreign keys: index number in the other table
  uint32_t related_table_page = 0;
  bool cascade_updates = false, cascade_deletes = false;
  bool primary() const { return type == 1; }
};

struct TableDefinition {
  Table table;                    // public view; columns in column order
  std::vector<ColumnDefinition> columns;  // same order as table.columns
  std::vector<RealIndex> real_indexes;
  std::vector<LogicalIndex> indexes;
  std::vector<uint32_t> pages;    // the definition pages, first one first
  uint32_t first_page = 0;        // = pages[0]; data pages name it as owner
  uint32_t row_count = 0;
  uint32_t autonumber = 0;        // last autonumber value handed out (the next is +1)
  uint8_t table_type = 0;
  uint16_t max_columns = 0;
  uint16_t variable_columns = 0;  // variable-length columns in the table
  RowPointer used_pages;          // usage map of the table's data pages
  RowPointer free_pages;          // pages of the table with free space
  bool jet4 = true;

  // Reads the definition starting at `page`; `code_page` decodes Jet 3 names.
  static TableDefinition Read(PageChannel& channel, uint32_t page, bool jet4, uint16_t code_page);
};

}  // namespace jet::storage
