// The header page (page 0) of a new Jet 4 file: format name and version, the
// RC4-encoded block with code page, page-encoding key, the database password
// (UCS-2, masked with the creation date) and the sort order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jet::make {

struct HeaderFields {
  uint16_t code_page = 1252;
  uint16_t sort_order = 0x0409;  // General
  uint32_t page_key = 0;         // 0: pages are not RC4-encoded
  double creation_date = 0;      // days since 1899-12-30
  std::u16string password;       // empty: no password; at most 20 characters
};

std::vector<uint8_t> BuildHeaderPage(const HeaderFields& fields);

// Decodes what BuildHeaderPage wrote (also Access's own Jet 4 headers).
HeaderFields ReadHeaderPage(const uint8_t* page);

}  // namespace jet::make
