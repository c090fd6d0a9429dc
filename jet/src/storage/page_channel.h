// The page channel: numbered, decoded pages of a database image, through a
// small bounded cache.
//
// Everything above the channel (header, catalogue, table definitions, data
// and long-value pages, usage maps) asks it for pages by number and never
// touches the source directly. Memory stays bounded however large the file
// is: at most kCacheSlots pages are held, replaced by the clock algorithm
// (an approximation of least recently used first out). A
// page handed out (PageRef) stays valid while the caller holds it, even after
// the cache has dropped it.
//
// The page count is the number of whole pages in the image; a trailing
// partial page is ignored. Asking for a page beyond the count raises 3343.
//
// Not thread-safe: one File is used from one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "byte_view.h"
#include "page_source.h"

namespace jet::storage {

// A decoded page; shared, so a page in use outlives its cache slot.
using PageBuffer = std::vector<uint8_t>;
using PageRef = std::shared_ptr<const PageBuffer>;

inline ByteView View(const PageRef& page) { return ByteView(page->data(), page->size()); }

// Page types (first byte of each page).
enum class PageType : uint8_t {
  Header = 0x00,
  Data = 0x01,
  TableDefinition = 0x02,
  IndexNode = 0x03,
  IndexLeaf = 0x04,
  UsageMap = 0x05,
};

class PageChannel {
 public:
  static constexpr size_t kCacheSlots = 64;
  static constexpr uint32_t kReadAhead = 8;  // pages read at once on a miss

  PageChannel(std::unique_ptr<PageSource> source, uint32_t page_size);

  uint32_t page_size() const { return page_size_; }
  uint32_t page_count() const { return page_count_; }
  bool read_only() const { return source_->read_only(); }
  PageSource& source() { return *source_; }

  // Set once the header is read; pages read from then on are decoded with it.
  void set_page_key(uint32_t key);
  uint32_t page_key() const { return page_key_; }

  // The decoded page `number`; 3343 when it lies beyond the image.
  PageRef Page(uint32_t number);
  // Page `number`, checked to be of `type` (3343 otherwise).
  PageRef Page(uint32_t number, PageType type);

  // Writes a whole decoded page (encoding it as the file does) and updates
  // the cache. A page number equal to page_count() appends a page.
  void WritePage(uint32_t number, const PageBuffer& page);
  // Drops every cached page (after a failed write, for instance).
  void Invalidate();
  // Cuts the image back to `byte_size` bytes holding `page_count` pages (the
  // insert undoing the pages it appended).
  void Truncate(uint32_t page_count, uint64_t byte_size);

 private:
  struct Slot {
    uint32_t number = 0;
    bool used = false;  // asked for since the clock hand last passed
    PageRef page;
  };

  std::unique_ptr<PageSource> source_;
  uint32_t page_size_;
  uint32_t page_count_;
  uint32_t page_key_ = 0;
  size_t hand_ = 0;  // the clock hand of the replacement
  std::vector<Slot> slots_;
  std::vector<uint8_t> block_;  // the raw bytes of one read

  Slot* Find(uint32_t number);
  Slot& Victim();  // a free slot, or the least recently used one
};

}  // namespace jet::storage
