// Bounds-checked little-endian reads over a byte range of a page or a row.
//
// Every structure of the file is read through a ByteView, so that an offset
// or a length taken from the file can never reach outside the bytes that were
// actually read: a read out of range raises 3343 (the file is corrupt).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/error/error.h"

namespace jet::storage {

// Raises 3343: the file is not a Jet file or is damaged.
[[noreturn]] inline void Corrupt() { tv::Raise(tv::err::kUnrecognizedFormat); }

class ByteView {
 public:
  ByteView() = default;
  ByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // True when [offset, offset + length) lies inside the view.
  bool Contains(size_t offset, size_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }
  // The sub-range [offset, offset + length); 3343 when it does not fit.
  ByteView Sub(size_t offset, size_t length) const {
    if (!Contains(offset, length)) Corrupt();
    return ByteView(data_ + offset, length);
  }
  ByteView From(size_t offset) const {
    if (offset > size_) Corrupt();
    return ByteView(data_ + offset, size_ - offset);
  }

  uint8_t U8(size_t offset) const {
    Check(offset, 1);
    return data_[offset];
  }
  uint16_t U16(size_t offset) const {
    Check(offset, 2);
    return static_cast<uint16_t>(data_[offset] | (data_[offset + 1] << 8));
  }
  uint32_t U24(size_t offset) const {
    Check(offset, 3);
    return data_[offset] | (data_[offset + 1] << 8) | (static_cast<uint32_t>(data_[offset + 2]) << 16);
  }
  uint32_t U32(size_t offset) const {
    Check(offset, 4);
    return data_[offset] | (data_[offset + 1] << 8) | (static_cast<uint32_t>(data_[offset + 2]) << 16) |
           (static_cast<uint32_t>(data_[offset + 3]) << 24);
  }
  uint64_t U64(size_t offset) const {
    Check(offset, 8);
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | data_[offset + i];
    return v;
  }
  int16_t I16(size_t offset) const { return static_cast<int16_t>(U16(offset)); }
  int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
  int64_t I64(size_t offset) const { return static_cast<int64_t>(U64(offset)); }
  float F32(size_t offset) const {
    uint32_t bits = U32(offset);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  double F64(size_t offset) const {
    uint64_t bits = U64(offset);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }

 private:
  void Check(size_t offset, size_t length) const {
    if (!Contains(offset, length)) Corrupt();
  }

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// A page or row pointer as the file stores it: the row number in the low
// byte, the page number in the upper three bytes.
struct RowPointer {
  uint32_t page = 0;
  uint8_t row = 0;

  static RowPointer FromRaw(uint32_t raw) { return RowPointer{raw >> 8, static_cast<uint8_t>(raw & 0xFF)}; }
  uint32_t raw() const { return (page << 8) | row; }
  bool IsNull() const { return page == 0 && row == 0; }
};

}  // namespace jet::storage
