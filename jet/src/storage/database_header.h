// The database header on page 0: format version, page size, code page, sort
// order, page key and the database password.
//
// The block from offset 0x18 (126 bytes in Jet 3, 128 in Jet 4) is stored
// RC4-encoded with a fixed key; DatabaseHeader::Parse decodes a copy of it.
// The password field (0x42: 20 bytes of code-page text in Jet 3, 40 bytes of
// UTF-16 in Jet 4) is in Jet 4 additionally XOR-ed with the integer part of
// the creation date (a double at 0x72), four bytes repeating. The password
// never leaves this object except through Accepts().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "byte_view.h"

namespace jet::storage {

enum class JetVersion : uint8_t { Jet3 = 3, Jet4 = 4 };

struct HeaderLayout {
  static constexpr size_t kVersion = 0x14;
  static constexpr size_t kEncodedStart = 0x18;
  static constexpr size_t kEncodedLengthJet3 = 126;
  static constexpr size_t kEncodedLengthJet4 = 128;
  static constexpr size_t kSortOrderJet3 = 0x3A;  // 2 bytes
  static constexpr size_t kCodePage = 0x3C;       // 2 bytes
  static constexpr size_t kPageKey = 0x3E;        // 4 bytes
  static constexpr size_t kPassword = 0x42;
  static constexpr size_t kPasswordLengthJet3 = 20;
  static constexpr size_t kPasswordLengthJet4 = 40;
  static constexpr size_t kSortOrderJet4 = 0x6E;  // 2 bytes (+2 version)
  static constexpr size_t kCreationDateJet4 = 0x72;  // double
};

class DatabaseHeader {
 public:
  // Parses the first bytes of the file (at least 2048; a Jet 4 file needs
  // 4096). 3343 when they are no Jet 3 or Jet 4 header.
  static DatabaseHeader Parse(ByteView page0);

  // The page size a file with these first bytes uses, from the version byte;
  // 3343 when the bytes are no Jet 3/4 header.
  static uint32_t PageSizeOf(ByteView first_bytes);

  JetVersion version() const { return version_; }
  bool jet4() const { return version_ == JetVersion::Jet4; }
  uint32_t page_size() const { return jet4() ? 4096u : 2048u; }
  uint16_t code_page() const { return code_page_; }
  uint16_t sort_order() const { return sort_order_; }
  uint32_t page_key() const { return page_key_; }
  bool has_password() const { return !password_.empty(); }
  // True when `given` opens the file: any text for an unprotected file, the
  // stored password in full (case-sensitive) for a protected one.
  bool Accepts(const std::u16string& given) const;

  // The whole decoded page 0 (for a writer that must re-encode it).
  const std::vector<uint8_t>& decoded() const { return decoded_; }

 private:
  JetVersion version_ = JetVersion::Jet4;
  uint16_t code_page_ = 0;
  uint16_t sort_order_ = 0;
  uint32_t page_key_ = 0;
  std::u16string password_;
  std::vector<uint8_t> decoded_;
};

}  // namespace jet::storage
