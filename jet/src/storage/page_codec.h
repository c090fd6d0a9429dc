// Page encoding: the RC4 stream cipher that Jet applies to the header block
// of page 0 (with a fixed key) and, in files with a non-zero page key, to
// every later page (with the page key XOR the page number as key).
//
// Sits between the page source and the page channel: the channel hands every
// page it reads through DecodePage, and the writer through EncodePage (RC4 is
// its own inverse, so both are the same operation).
#pragma once

#include <cstddef>
#include <cstdint>

namespace jet::storage {

class Rc4 {
 public:
  Rc4(const uint8_t* key, size_t key_length);
  // XORs `length` bytes in place with the key stream.
  void Apply(uint8_t* data, size_t length);

 private:
  uint8_t s_[256];
  uint8_t i_ = 0, j_ = 0;
};

// The fixed RC4 key of the header block on page 0.
inline constexpr uint8_t kHeaderKey[4] = {0xC7, 0xDA, 0x39, 0x6B};

// Decodes (or encodes) page `number` in place with the file's page key.
// Page 0 and files whose page key is 0 are stored as they are.
void DecodePage(uint32_t page_key, uint32_t number, uint8_t* page, size_t page_size);
inline void EncodePage(uint32_t page_key, uint32_t number, uint8_t* page, size_t page_size) {
  DecodePage(page_key, number, page, page_size);
}

}  // namespace jet::storage
