// The insert of one row plans every page change in memory first (PagePlan),
// then writes them all at once: new pages appended at the end of the file
// first, then the changed pages in place. A failure while planning writes
// nothing; a failure while writing (disk full) cuts the file back to its old
// length and puts back the pages already overwritten, so the file stays byte
// for byte as it was.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "byte_view.h"
#include "page_channel.h"

namespace jet::storage {

class PagePlan {
 public:
  explicit PagePlan(PageChannel& channel) : channel_(channel), first_new_(channel.page_count()) {}

  PageChannel& channel() { return channel_; }
  // The page as the plan has it (changed, new or as in the file).
  const PageBuffer& Get(uint32_t number);
  // The page for changing (a copy of the file's page on first use).
  PageBuffer& Edit(uint32_t number);
  // A new zeroed page after the end of the file; its number.
  uint32_t Append();
  // The plan holds its own image of the page (changed or new).
  bool Holds(uint32_t number) const { return number >= first_new_ || changed_.count(number) > 0; }
  uint32_t page_count() const { return first_new_ + static_cast<uint32_t>(appended_.size()); }
  const std::vector<uint32_t> new_pages() const;

  // Writes the plan (see above). Raises the write's error after undoing it.
  void Commit();

 private:
  PageChannel& channel_;
  uint32_t first_new_;
  std::map<uint32_t, PageBuffer> changed_;
  std::deque<PageBuffer> appended_;  // a deque keeps references to its pages valid
};

// Little-endian fields of a page image the plan holds. Unchecked: the caller
// keeps `at` inside the page.
inline uint32_t U16(const PageBuffer& p, size_t at) { return p[at] | (p[at + 1] << 8); }
inline uint32_t U32(const PageBuffer& p, size_t at) { return U16(p, at) | (U16(p, at + 2) << 16); }
inline void Put16(PageBuffer& p, size_t at, uint32_t v) {
  p[at] = static_cast<uint8_t>(v);
  p[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(PageBuffer& p, size_t at, uint32_t v) {
  Put16(p, at, v);
  Put16(p, at + 2, v >> 16);
}

// Sets or clears the bit of `page` in the usage map row at `where`, through
// the plan. A reference map gains a map page when the block has none. Raises
// 3251 when an inline map cannot reach the page.
void SetUsageBit(PagePlan& plan, RowPointer where, uint32_t page, bool on);

}  // namespace jet::storage
