// Adding one entry to an index tree of a Jet 4 file, through a PagePlan.
//
// Index pages (0x03 node, 0x04 leaf): header with owner, previous, next and
// tail page and a shared-prefix length, a bitmap of entry ends at 27, entries
// from 0x1E0. A leaf entry is key + row pointer (3-byte page, 1-byte row, big
// endian); a node entry is the last entry of its child page followed by the
// child's page number (4 bytes, big endian). Entries sort by their bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "byte_view.h"
#include "insert_plan.h"

namespace jet::storage {

struct IndexTarget {
  uint32_t root = 0;         // root page (leaf or node)
  uint32_t owner = 0;        // the table's definition page
  RowPointer usage_map;      // the index's usage map (new pages are added)
  bool unique = false;
};

// Inserts `key` pointing at `row` in key order; splits full pages. Raises
// 3022 for a key the unique index holds already (before any change is
// planned); 3251 for a tree shape it cannot update. Returns the root page
// (a new one when the old root was split).
uint32_t InsertIndexEntry(PagePlan& plan, const IndexTarget& index, const std::vector<uint8_t>& key, RowPointer row);

}  // namespace jet::storage
