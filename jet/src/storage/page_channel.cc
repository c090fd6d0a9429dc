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

void PageChannel::Invalidate() { slots_.clear(); }

PageRef PageChannel::Page(uint32_t number) {
  if (number >= page_count_) Corrupt();
  ++clock_;
  for (Slot& s : slots_) {
    if (s.page && s.number == number) {
      s.last_use = clock_;
      return s.page;
    }
  }
  auto page = std::make_shared<PageBuffer>(page_size_);
  if (source_->Read(static_cast<uint64_t>(number) * page_size_, page->data(), page_size_) != page_size_) Corrupt();
  DecodePage(page_key_, number, page->data(), page_size_);
  Slot* slot = nullptr;
  if (slots_.size() < kCacheSlots) {
    slots_.emplace_back();
    slot = &slots_.back();
  } else {
    slot = &slots_[0];
    for (Slot& s : slots_)
      if (s.last_use < slot->last_use) slot = &s;
  }
  slot->number = number;
  slot->last_use = clock_;
  slot->page = page;
  return page;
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
