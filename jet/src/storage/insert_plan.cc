// Page plan of the insert and usage-map bits (see insert_plan.h).
#include "insert_plan.h"

#include <algorithm>

#include "platform/error/error.h"

namespace jet::storage {

namespace {

// Keeps private images of the pages an insert looks up, changes or adds, so that nothing reaches
// the file until the end. Numbers from first_new_ up index the appended pages, lower ones the
// copies in changed_. SetUsageBit works only through Edit and Append, so its marks belong to the
// same plan and can still be dropped. Commit comes last: it writes both sets through the channel
// and, on an error, uses the saved originals and the old length to go back.
[[noreturn]] void CannotUpdate(const char16_t* what) { tv::Raise(tv::err::kOperationNotSupported, what); }


}  // namespace

const PageBuffer& PagePlan::Get(uint32_t number) {
  if (number >= first_new_) {
    if (number - first_new_ >= appended_.size()) tv::Raise(tv::err::kUnrecognizedFormat);
    return appended_[number - first_new_];
  }
  auto it = changed_.find(number);
  if (it != changed_.end()) return it->second;
  // A read takes a copy too, so the reference stays valid until Commit, whatever the channel's
  // cache does meanwhile.
  return Edit(number);
}

PageBuffer& PagePlan::Edit(uint32_t number) {
  if (number >= first_new_) {
    if (number - first_new_ >= appended_.size()) tv::Raise(tv::err::kUnrecognizedFormat);
    return appended_[number - first_new_];
  }
  auto it = changed_.find(number);
  if (it == changed_.end()) it = changed_.emplace(number, *channel_.Page(number)).first;
  return it->second;
}

uint32_t PagePlan::Append() {
  appended_.emplace_back(channel_.page_size(), 0);
  return page_count() - 1;
}

const std::vector<uint32_t> PagePlan::new_pages() const {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < appended_.size(); ++i) out.push_back(first_new_ + i);
  return out;
}

void PagePlan::Commit() {
  // Only pages that differ from the file are written back.
  std::vector<std::pair<uint32_t, PageBuffer>> originals;
  for (auto it = changed_.begin(); it != changed_.end();) {
    PageRef now = channel_.Page(it->first);
    // Copies made only for reading, or changed back, are equal to the file's page and drop out
    // here.
    if (*now == it->second) {
      it = changed_.erase(it);
    } else {
      // Filled in the order of changed_, so the first `written` originals match the pages
      // overwritten below.
      originals.emplace_back(it->first, *now);
      ++it;
    }
  }
  const uint64_t old_size = channel_.source().size();
  const uint32_t old_count = first_new_;
  size_t written = 0;
  try {
    // WritePage takes no number beyond the current page count, so new pages go in ascending order,
    // each extending the file by one.
    for (size_t i = 0; i < appended_.size(); ++i) channel_.WritePage(first_new_ + static_cast<uint32_t>(i), appended_[i]);
    for (auto& c : changed_) {
      channel_.WritePage(c.first, c.second);
      ++written;
    }
    channel_.source().Flush();
  } catch (const tv::Error&) {
    // Put back what was overwritten and drop the new pages.
    try {
      for (size_t i = 0; i < written && i < originals.size(); ++i) channel_.WritePage(originals[i].first, originals[i].second);
    } catch (const tv::Error&) {
    }
    try {
      channel_.Truncate(old_count, old_size);
    } catch (const tv::Error&) {
    }
    // Truncate clears the cache only when it succeeds; this covers the case where it threw.
    channel_.Invalidate();
    throw;
  }
}

void SetUsageBit(PagePlan& plan, RowPointer where, uint32_t page, bool on) {
  PageBuffer& p = plan.Edit(where.page);
  const size_t ps = p.size();
  const uint16_t rows = static_cast<uint16_t>(U16(p, 12));
  if (where.row >= rows) tv::Raise(tv::err::kUnrecognizedFormat);
  // Rows fill the page from its end downwards, so a row ends where the one before it starts and
  // row 0 ends at the page size. The mask drops the flag bits above the 13-bit offset.
  size_t start = U16(p, 14 + 2 * where.row) & 0x1FFF;
  size_t end = where.row == 0 ? ps : (U16(p, 14 + 2 * (where.row - 1)) & 0x1FFF);
  if (start >= end || end > ps) tv::Raise(tv::err::kUnrecognizedFormat);
  auto set = [on](uint8_t& byte, uint32_t bit) {
    if (on) byte = static_cast<uint8_t>(byte | (1u << bit));
    else byte = static_cast<uint8_t>(byte & ~(1u << bit));
  };
  if (p[start] == 0) {
    if (end - start < 5) tv::Raise(tv::err::kUnrecognizedFormat);
    uint32_t first = U32(p, start + 1);
    // An inline row is a zero byte, the first page number, then one bit per page. A 69-byte row
    // has 64 * 8 = 512 bits, so with first = 0 it reaches pages 0 to 511.
    uint64_t bits = static_cast<uint64_t>(end - start - 5) * 8;
    if (page < first || page - first >= bits) {
      if (!on) return;  // outside the map: nothing marked there anyway
      // The inline window cannot reach the page: the row becomes a reference
      // map (as Jet does for a growing table), its marks moved to map pages.
      std::vector<uint32_t> marked;
      for (uint64_t k = 0; k < bits; ++k)
        if (p[start + 5 + k / 8] >> (k % 8) & 1) marked.push_back(first + static_cast<uint32_t>(k));
      const uint32_t per_page = static_cast<uint32_t>((ps - 4) * 8);
      const size_t slots = (end - start - 1) / 4;
      // All marks are checked before the row is cleared, so a refusal leaves it as it was.
      if (page / per_page >= slots) CannotUpdate(u"\u8868\u7684\u9875\u9762\u56fe\u65e0\u6cd5\u8bb0\u5f55\u65b0\u9875\u3002");  // 表的页面图无法记录新页。
      for (uint32_t m : marked)
        if (m / per_page >= slots) CannotUpdate(u"\u8868\u7684\u9875\u9762\u56fe\u65e0\u6cd5\u8bb0\u5f55\u65b0\u9875\u3002");
      std::fill(p.begin() + static_cast<long>(start), p.begin() + static_cast<long>(end), 0);
      p[start] = 1;
      // The type byte is now 1, so these calls take the reference branch below and cannot convert
      // again.
      for (uint32_t m : marked) SetUsageBit(plan, where, m, true);
      SetUsageBit(plan, where, page, true);
      return;
    }
    uint32_t k = page - first;
    set(p[start + 5 + k / 8], k % 8);
    return;
  }
  if (p[start] != 1) tv::Raise(tv::err::kUnrecognizedFormat);
  const uint32_t per_page = static_cast<uint32_t>((ps - 4) * 8);
  // With 4096-byte pages a map page covers 4092 * 8 = 32736 pages: page 40000 is in slot 1, bit
  // 7264, which is byte 912 of the map page.
  size_t slot = page / per_page;
  size_t slots = (end - start - 1) / 4;
  if (slot >= slots) {
    if (!on) return;
    CannotUpdate(u"\u8868\u7684\u9875\u9762\u56fe\u65e0\u6cd5\u8bb0\u5f55\u65b0\u9875\u3002");
  }
  uint32_t map_page = U32(p, start + 1 + 4 * slot);
  // A zero slot means that none of its pages are marked, so clearing needs no map page.
  if (map_page == 0) {
    if (!on) return;
    map_page = plan.Append();
    PageBuffer& m = plan.Edit(map_page);
    m[0] = 0x05;
    m[1] = 0x01;
    Put32(plan.Edit(where.page), start + 1 + 4 * slot, map_page);
  }
  PageBuffer& m = plan.Edit(map_page);
  uint32_t k = page % per_page;
  set(m[4 + k / 8], k % 8);
}

}  // namespace jet::storage
