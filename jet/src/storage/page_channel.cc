// The page channel (see page_channel.h).
#include "page_channel.h"

#include "page_codec.h"

namespace jet::storage {

PageChannel::PageChannel(std::unique_ptr<PageSource> source, uint32_t page_size)
    : source_(std::move(source)), page_size_(page_size) {
  uint64_t pages = source_->size() / page_size_;
  if (pages > 0xFFFFFFu) pages = 0xFFFFFFu;  // page numbers are 24-bit in row pointers
  page_count_ = static_cast<uint32_t>(pages);
  slots_.reserve(kCacheSlots);
}

void PageChannel::set_page_key(uint32_t key) {
  page_key_ = key;
  Invalidate();
}

void PageChannel::Invalidate() {
  slots_.clear();
  hand_ = 0;
}

PageChannel::Slot* PageChannel::Find(uint32_t number) {
  for (Slot& s : slots_)
    if (s.page && s.number == number) return &s;
  return nullptr;
}

PageChannel::Slot& PageChannel::Victim() {
  if (slots_.size() < kCacheSlots) return slots_.emplace_back();
  // The clock hand passes over pages used since it last came by (clearing
  // their mark) and takes the first that was not.
  while (true) {
    Slot& s = slots_[hand_];
    hand_ = (hand_ + 1) % slots_.size();
    if (!s.used) return s;
    s.used = false;
  }
}

PageRef PageChannel::Page(uint32_t number) {
  if (number >= page_count_) Corrupt();
  if (Slot* s = Find(number)) {
    s->used = true;
    return s->page;
  }
  // A miss reads the pages after it too, in one read: scans walk pages in
  // ascending order, and one larger read costs about what one page does.
  uint32_t run = 1;
  while (run < kReadAhead && number + run < page_count_ && !Find(number + run)) ++run;
  block_.resize(static_cast<size_t>(run) * page_size_);
  size_t got = source_->Read(static_cast<uint64_t>(number) * page_size_, block_.data(), block_.size());
  if (got < page_size_) Corrupt();
  run = static_cast<uint32_t>(got / page_size_);
  PageRef wanted;
  for (uint32_t i = 0; i < run; ++i) {
    Slot& slot = Victim();
    // Reuse the evicted page's buffer when no one holds it any more.
    std::shared_ptr<PageBuffer> page;
    if (slot.page && slot.page.use_count() == 1)
      page = std::const_pointer_cast<PageBuffer>(slot.page);
    else
      page = std::make_shared<PageBuffer>(page_size_);
    std::copy(block_.begin() + static_cast<size_t>(i) * page_size_,
              block_.begin() + static_cast<size_t>(i + 1) * page_size_, page->begin());
    DecodePage(page_key_, number + i, page->data(), page_size_);
    slot.number = number + i;
    // The wanted page is marked used, so the pages read ahead with it can
    // never evict it.
    slot.used = i == 0;
    slot.page = std::move(page);
    if (i == 0) wanted = slot.page;
  }
  return wanted;
}

PageRef PageChannel::Page(uint32_t number, PageType type) {
  PageRef page = Page(number);
  if ((*page)[0] != static_cast<uint8_t>(type)) Corrupt();
  return page;
}

void PageChannel::WritePage(uint32_t number, const PageBuffer& page) {
  if (page.size() != page_size_ || number > page_count_) tv::Raise(tv::err::kUnrecognizedFormat);
  PageBuffer encoded = page;
  EncodePage(page_key_, number, encoded.data(), page_size_);
  source_->Write(static_cast<uint64_t>(number) * page_size_, encoded.data(), page_size_);
  if (number == page_count_) ++page_count_;
  for (Slot& s : slots_)
    if (s.page && s.number == number) s.page = std::make_shared<PageBuffer>(page);
}

void PageChannel::Truncate(uint32_t page_count, uint64_t byte_size) {
  source_->Truncate(byte_size);
  page_count_ = page_count;
  Invalidate();
}

}  // namespace jet::storage
