// Builds pages of a Jet 4 image in memory, for tests of the layers that read
// them (long values, rows, usage maps) on exactly the bytes a case needs.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "storage/page_channel.h"
#include "storage/page_source.h"

namespace jet_test {

constexpr size_t kPage = 4096;

inline void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline std::vector<uint8_t> Le32(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}
inline std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline std::vector<uint8_t> Bytes(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); }

// A Jet 4 data page owned by `owner` holding `rows` (row 0 at the page end).
inline std::vector<uint8_t> DataPage(uint32_t owner, const std::vector<std::vector<uint8_t>>& rows,
                                     const std::vector<uint16_t>& flags = {}) {
  std::vector<uint8_t> p(kPage, 0);
  p[0] = 0x01;
  p[1] = 0x01;
  Put32(p, 4, owner);
  Put16(p, 12, static_cast<uint16_t>(rows.size()));
  size_t end = kPage;
  for (size_t i = 0; i < rows.size(); ++i) {
    size_t start = end - rows[i].size();
    std::memcpy(p.data() + start, rows[i].data(), rows[i].size());
    uint16_t f = i < flags.size() ? flags[i] : 0;
    Put16(p, 14 + 2 * i, static_cast<uint16_t>(start | f));
    end = start;
  }
  return p;
}

// A page channel over `pages` (page 0 is whatever the caller put there).
inline jet::storage::PageChannel Channel(const std::vector<std::vector<uint8_t>>& pages) {
  std::vector<uint8_t> image;
  for (const auto& p : pages) image.insert(image.end(), p.begin(), p.end());
  return jet::storage::PageChannel(jet::storage::MemorySource(std::move(image)), kPage);
}

constexpr uint32_t kLval = 0x4C41564C;

// A 12-byte long-value field: length | kind, row pointer, 4 zero bytes.
inline std::vector<uint8_t> Field(uint32_t length_and_kind, uint32_t page, uint8_t row) {
  return Cat(Cat(Le32(length_and_kind), Le32((page << 8) | row)), Le32(0));
}

}  // namespace jet_test
