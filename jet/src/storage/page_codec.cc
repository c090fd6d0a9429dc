// RC4 and the page encoding built on it (see page_codec.h).
#include "page_codec.h"

#include <utility>

namespace jet::storage {

// Scrambles a 256-byte table with the key, then XORs page bytes with the stream drawn from it, so
// a second run with the same key restores the input. The key must not be empty, because its length
// is a divisor.
Rc4::Rc4(const uint8_t* key, size_t key_length) {
  for (int k = 0; k < 256; ++k) s_[k] = static_cast<uint8_t>(k);
  uint8_t j = 0;
  for (int k = 0; k < 256; ++k) {
    j = static_cast<uint8_t>(j + s_[k] + key[k % key_length]);
    std::swap(s_[k], s_[j]);
  }
}

void Rc4::Apply(uint8_t* data, size_t length) {
  uint8_t i = i_, j = j_;
  for (size_t n = 0; n < length; ++n) {
    i = static_cast<uint8_t>(i + 1);
    j = static_cast<uint8_t>(j + s_[i]);
    std::swap(s_[i], s_[j]);
    data[n] ^= s_[static_cast<uint8_t>(s_[i] + s_[j])];
  }
  i_ = i;
  j_ = j;
}

void DecodePage(uint32_t page_key, uint32_t number, uint8_t* page, size_t page_size) {
  if (page_key == 0 || number == 0) return;
  uint32_t k = page_key ^ number;
  // The mixed key is laid out low byte first: page key 0x01020304 and page 5 give 0x01020301,
  // stored as 01 03 02 01.
  const uint8_t key[4] = {static_cast<uint8_t>(k), static_cast<uint8_t>(k >> 8), static_cast<uint8_t>(k >> 16),
                          static_cast<uint8_t>(k >> 24)};
  Rc4 rc4(key, sizeof key);
  rc4.Apply(page, page_size);
}

}  // namespace jet::storage
