// The writer of new Jet 4 files (4096-byte pages) from a Description: header
// page, global usage map, the system catalogue MSysObjects and the other
// system tables Jet keeps (MSysACEs, MSysQueries, MSysRelationships), then per
// table its definition, usage maps, data pages, long-value pages and index
// pages with real entries in key order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "make/description.h"

namespace jet::make {

struct MakeOptions {
  std::u16string password;     // database password; empty for none (at most 20 characters)
  double creation_date = -1;   // days since 1899-12-30; negative: now
};

// The whole file image. Raises DescriptionError (duplicate key in a unique
// index, Null in a primary key, a table definition too large for one page)
// or tv::Error from the value codecs.
std::vector<uint8_t> BuildDatabase(const Description& description, const MakeOptions& options);

// Builds and writes the file (path in UTF-8); refuses to overwrite nothing
// silently: an existing file is replaced only when `replace`.
void WriteDatabase(const Description& description, const MakeOptions& options, const std::string& path,
                   bool replace);

}  // namespace jet::make
