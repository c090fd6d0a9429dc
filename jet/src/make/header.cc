// Header page of a Jet 4 file (see header.h).
#include "make/header.h"

#include <cmath>
#include <cstring>

#include "make/jet4_format.h"
#include "platform/error/error.h"

namespace jet::make {

void Rc4(const uint8_t* key, size_t key_size, uint8_t* data, size_t size) {
  uint8_t s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<uint8_t>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % key_size]) & 0xFF;
    std::swap(s[i], s[j]);
  }
  for (size_t n = 0, i = 0, j = 0; n < size; ++n) {
    i = (i + 1) & 0xFF;
    j = (j + s[i]) & 0xFF;
    std::swap(s[i], s[j]);
    data[n] ^= s[(s[i] + s[j]) & 0xFF];
  }
}

namespace {

// The password is masked with the whole days of the creation date, repeated.
void MaskPassword(uint8_t* field, double creation_date) {
  uint8_t mask[4];
  Put32(mask, static_cast<uint32_t>(static_cast<int32_t>(std::floor(creation_date))));
  for (size_t i = 0; i < kHeaderPasswordSize; ++i) field[i] ^= mask[i % 4];
}

}  // namespace

std::vector<uint8_t> BuildHeaderPage(const HeaderFields& f) {
  if (f.password.size() > kHeaderPasswordSize / 2)
    tv::Raise(tv::err::kInvalidPropertyValue, u"\u6570\u636e\u5e93\u5bc6\u7801\u6700\u591a 20 \u4e2a\u5b57\u7b26\u3002");  // 数据库密码最多 20 个字符。
  std::vector<uint8_t> p(kPageSize, 0);
  static const char kName[] = "Standard Jet DB";
  p[0] = kHeaderPage;
  p[1] = 0x01;
  std::memcpy(&p[4], kName, sizeof kName);  // with its terminating zero
  Put32(&p[0x14], 1);                        // Jet 4
  // Fixed words Access writes at the start of the encoded block.
  static const uint8_t kBlockStart[] = {0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
                                        0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00};
  std::memcpy(&p[kHeaderEncodedOffset], kBlockStart, sizeof kBlockStart);
  Put16(&p[kHeaderCodePageOffset], f.code_page);
  Put32(&p[kHeaderPageKeyOffset], f.page_key);
  for (size_t i = 0; i < f.password.size(); ++i) Put16(&p[kHeaderPasswordOffset + 2 * i], f.password[i]);
  MaskPassword(&p[kHeaderPasswordOffset], f.creation_date);
  Put16(&p[kHeaderSortOrderOffset], f.sort_order);
  uint64_t date_bits;
  std::memcpy(&date_bits, &f.creation_date, 8);
  Put32(&p[kHeaderCreationDateOffset], static_cast<uint32_t>(date_bits));
  Put32(&p[kHeaderCreationDateOffset + 4], static_cast<uint32_t>(date_bits >> 32));
  Rc4(kHeaderKey, sizeof kHeaderKey, &p[kHeaderEncodedOffset], kHeaderEncodedSize);
  // After the encoded block: Access's engine-version word and "4.0".
  static const uint8_t kVersion[] = {0x54, 0x06, 0x00, 0x00, '4', '.', '0', 0x00};
  std::memcpy(&p[kHeaderEncodedOffset + kHeaderEncodedSize], kVersion, sizeof kVersion);
  for (size_t i = 0xE04; i + 1 < kPageSize; i += 2) p[i + 1] = 0x01;
  return p;
}

HeaderFields ReadHeaderPage(const uint8_t* page) {
  std::vector<uint8_t> p(page, page + kPageSize);
  Rc4(kHeaderKey, sizeof kHeaderKey, &p[kHeaderEncodedOffset], kHeaderEncodedSize);
  HeaderFields f;
  f.code_page = static_cast<uint16_t>(Get16(&p[kHeaderCodePageOffset]));
  f.page_key = Get32(&p[kHeaderPageKeyOffset]);
  f.sort_order = static_cast<uint16_t>(Get16(&p[kHeaderSortOrderOffset]));
  uint64_t bits = Get32(&p[kHeaderCreationDateOffset]) |
                  (static_cast<uint64_t>(Get32(&p[kHeaderCreationDateOffset + 4])) << 32);
  std::memcpy(&f.creation_date, &bits, 8);
  MaskPassword(&p[kHeaderPasswordOffset], f.creation_date);
  for (size_t i = 0; i < kHeaderPasswordSize; i += 2) {
    char16_t c = static_cast<char16_t>(Get16(&p[kHeaderPasswordOffset + i]));
    if (c == 0) break;
    f.password += c;
  }
  return f;
}

}  // namespace jet::make
