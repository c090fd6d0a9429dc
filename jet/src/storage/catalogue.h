// The catalogue: the rows of MSysObjects, whose table definition is always on
// page 2. Each row names an object (table, query, relationship, ...), its
// kind and flags, and for a table the page of its definition (the low 24
// bits of Id).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "page_channel.h"

namespace jet::storage {

struct CatalogueEntry {
  static constexpr int16_t kLocalTable = 1;
  static constexpr uint32_t kSystemFlags = 0x80000002u;  // system or hidden system object

  std::u16string name;
  int32_t id = 0;
  int32_t parent_id = 0;
  int16_t type = 0;
  uint32_t flags = 0;

  uint32_t definition_page() const { return static_cast<uint32_t>(id) & 0x00FFFFFFu; }
  bool user_table() const { return type == kLocalTable && (flags & kSystemFlags) == 0; }
};

struct Catalogue {
  static constexpr uint32_t kDefinitionPage = 2;

  std::vector<CatalogueEntry> entries;  // in storage order

  static Catalogue Read(PageChannel& channel, bool jet4, uint16_t code_page);
};

// Case-insensitive equality of object names, as Jet compares them.
bool SameName(std::u16string_view a, std::u16string_view b);

}  // namespace jet::storage
