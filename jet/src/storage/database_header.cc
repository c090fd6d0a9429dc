// The database header on page 0 (see database_header.h).
#include "database_header.h"

#include <cmath>
#include <cstring>

#include "page_codec.h"
#include "text_codec.h"

namespace jet::storage {
namespace {

// Bytes 0..0x13: page type 0, then "Standard Jet DB" with its terminating NUL.
constexpr char kMagic[] = "Standard Jet DB";

// The version byte lies before the encoded block, so the format is known before anything is
// decoded. The 2048-byte minimum covers the fixed offsets read here, and the NUL of kMagic is
// compared too, so a longer name does not pass.
JetVersion VersionOf(ByteView first) {
  if (first.size() < 2048) Corrupt();
  if (first.U8(0) != 0 || std::memcmp(first.data() + 4, kMagic, sizeof kMagic) != 0) Corrupt();
  switch (first.U8(HeaderLayout::kVersion)) {
    case 0:
      return JetVersion::Jet3;
    case 1:
      return JetVersion::Jet4;
    default:
      Corrupt();  // Jet 5 (ACE) and later are other formats
  }
}

}  // namespace

uint32_t DatabaseHeader::PageSizeOf(ByteView first) { return VersionOf(first) == JetVersion::Jet4 ? 4096 : 2048; }

DatabaseHeader DatabaseHeader::Parse(ByteView page0) {
  DatabaseHeader h;
  h.version_ = VersionOf(page0);
  // VersionOf vouches for 2048 bytes only; a Jet 4 page needs 4096.
  if (page0.size() < h.page_size()) Corrupt();
  h.decoded_.assign(page0.data(), page0.data() + h.page_size());
  size_t n = h.jet4() ? HeaderLayout::kEncodedLengthJet4 : HeaderLayout::kEncodedLengthJet3;
  Rc4 rc4(kHeaderKey, sizeof kHeaderKey);
  // RC4 is symmetric, so applying the key stream decodes the copy in place. The fields read below
  // all lie inside this block.
  rc4.Apply(h.decoded_.data() + HeaderLayout::kEncodedStart, n);

  ByteView d(h.decoded_.data(), h.decoded_.size());
  h.code_page_ = d.U16(HeaderLayout::kCodePage);
  h.page_key_ = d.U32(HeaderLayout::kPageKey);
  h.sort_order_ = d.U16(h.jet4() ? HeaderLayout::kSortOrderJet4 : HeaderLayout::kSortOrderJet3);

  if (h.jet4()) {
    uint8_t field[HeaderLayout::kPasswordLengthJet4];
    std::memcpy(field, d.data() + HeaderLayout::kPassword, sizeof field);
    double created = d.F64(HeaderLayout::kCreationDateJet4);
    uint32_t mask = 0;
    // Casting a double outside the int32 range is undefined, so such a date leaves the mask at 0
    // and the field unchanged.
    if (std::isfinite(created) && created > -2147483648.0 && created < 2147483648.0)
      mask = static_cast<uint32_t>(static_cast<int32_t>(created));
    // A date of 36526.5 gives 36526 = 0x8EAE: bytes 0 and 1 are XOR-ed with AE and 8E, bytes 2 and
    // 3 with 0, and byte 4 with AE again.
    for (size_t i = 0; i < sizeof field; ++i) field[i] ^= static_cast<uint8_t>(mask >> (8 * (i % 4)));
    for (size_t i = 0; i + 1 < sizeof field; i += 2) {
      char16_t c = static_cast<char16_t>(field[i] | (field[i + 1] << 8));
      if (c == 0) break;
      h.password_ += c;
    }
  } else {
    const uint8_t* field = d.data() + HeaderLayout::kPassword;
    size_t len = 0;
    while (len < HeaderLayout::kPasswordLengthJet3 && field[len] != 0) ++len;
    h.password_ = DecodeCodePage(ByteView(field, len), h.code_page_);
  }
  return h;
}

bool DatabaseHeader::Accepts(const std::u16string& given) const {
  if (password_.empty()) return true;
  // Constant-time over the stored length, so timing tells nothing of it.
  unsigned diff = given.size() == password_.size() ? 0u : 1u;
  // A missing character counts as 0, and the length bit set above rejects longer text that merely
  // starts with the password.
  for (size_t i = 0; i < password_.size(); ++i) {
    char16_t g = i < given.size() ? given[i] : 0;
    diff |= static_cast<unsigned>(g ^ password_[i]);
  }
  return diff == 0;
}

}  // namespace jet::storage
