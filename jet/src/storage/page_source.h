// The bottom of the storage layer: raw bytes of a database image.
//
// A PageSource is either an open operating-system file (opened with Jet's
// sharing rules: shared or exclusive, read-write or read-only) or an image in
// memory (used by the fuzz harness and by tests that build damaged files).
// The page channel above it reads whole pages through Read; nothing here
// knows about pages, encoding or structures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace jet::storage {

class PageSource {
 public:
  virtual ~PageSource() = default;
  // Size of the image in bytes (as it was when opened).
  virtual uint64_t size() const = 0;
  // Reads up to `length` bytes at `offset`; returns how many were read
  // (fewer only at the end of the image). Raises 3343 on an I/O failure.
  virtual size_t Read(uint64_t offset, void* buffer, size_t length) = 0;
  // Writes `length` bytes at `offset` (3027 when opened read-only, 3026 when
  // the disk is full). The insert uses this; reading never does.
  virtual void Write(uint64_t offset, const void* buffer, size_t length) = 0;
  // Cuts the image back to `size` bytes (the insert undoing appended pages).
  virtual void Truncate(uint64_t size) = 0;
  // Makes written bytes durable (no-op for memory images).
  virtual void Flush() = 0;
  virtual bool read_only() const = 0;
};

// Opens a file with Jet's open semantics:
//  3024 the file does not exist, 3044 its directory does not exist,
//  3045 it is held exclusively elsewhere, or `exclusive` was asked and it is
//       open elsewhere (Windows: sharing modes; elsewhere: flock),
//  3343 it is not a regular file.
// A file that cannot be written (attribute, permission, read-only medium) is
// opened read-only, as is any file when `read_only` is asked.
std::unique_ptr<PageSource> OpenFileSource(const std::u16string& path, bool exclusive, bool read_only);

// An image held in memory; writes change the held copy (unless read_only).
std::unique_ptr<PageSource> MemorySource(std::vector<uint8_t> image, bool read_only = true);

}  // namespace jet::storage
