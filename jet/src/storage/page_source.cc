// Page sources: an operating-system file with Jet's sharing rules, or an image
// in memory. Portable: Windows builds use the C runtime's share-mode open
// (_wsopen_s), other systems open(2) with flock(2) for the sharing rules.
#include "page_source.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/error/error.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace jet::storage {
namespace {

namespace fs = std::filesystem;

fs::path ToPath(const std::u16string& path) {
#ifdef _WIN32
  return fs::path(std::wstring(path.begin(), path.end()));
#else
  return fs::path(tv::ToUtf8(path));
#endif
}

// Classifies a path that could not be opened: 3044 when its directory is
// missing, 3024 when only the file is.
[[noreturn]] void RaiseMissing(const fs::path& p) {
  std::error_code ec;
  fs::path dir = p.parent_path();
  if (!dir.empty() && !fs::is_directory(dir, ec)) tv::Raise(tv::err::kPathNotValid);
  tv::Raise(tv::err::kFileNotFound);
}

class FileSource : public PageSource {
 public:
  FileSource(int fd, bool read_only, uint64_t size) : fd_(fd), read_only_(read_only), size_(size) {}
  ~FileSource() override {
#ifdef _WIN32
    _close(fd_);
#else
    ::close(fd_);  // also releases the flock
#endif
  }

  uint64_t size() const override { return size_; }
  bool read_only() const override { return read_only_; }

  size_t Read(uint64_t offset, void* buffer, size_t length) override {
    if (offset >= size_) return 0;
    if (length > size_ - offset) length = static_cast<size_t>(size_ - offset);
    size_t done = 0;
    auto* out = static_cast<uint8_t*>(buffer);
#ifdef _WIN32
    if (_lseeki64(fd_, static_cast<__int64>(offset), SEEK_SET) < 0) tv::Raise(tv::err::kUnrecognizedFormat);
    while (done < length) {
      int n = _read(fd_, out + done, static_cast<unsigned>(length - done));
      if (n < 0) tv::Raise(tv::err::kUnrecognizedFormat);
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
#else
    while (done < length) {
      ssize_t n = ::pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        tv::Raise(tv::err::kUnrecognizedFormat);
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
#endif
    return done;
  }

  void Write(uint64_t offset, const void* buffer, size_t length) override {
    if (read_only_) tv::Raise(tv::err::kCannotUpdate);
    const auto* in = static_cast<const uint8_t*>(buffer);
    size_t done = 0;
#ifdef _WIN32
    if (_lseeki64(fd_, static_cast<__int64>(offset), SEEK_SET) < 0) tv::Raise(tv::err::kDiskFull);
    while (done < length) {
      int n = _write(fd_, in + done, static_cast<unsigned>(length - done));
      if (n <= 0) tv::Raise(errno == ENOSPC ? tv::err::kDiskFull : tv::err::kCannotUpdate);
      done += static_cast<size_t>(n);
    }
#else
    while (done < length) {
      ssize_t n = ::pwrite(fd_, in + done, length - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) tv::Raise(errno == ENOSPC ? tv::err::kDiskFull : tv::err::kCannotUpdate);
      done += static_cast<size_t>(n);
    }
#endif
    if (offset + length > size_) size_ = offset + length;
  }

  void Truncate(uint64_t size) override {
    if (read_only_) tv::Raise(tv::err::kCannotUpdate);
#ifdef _WIN32
    if (_chsize_s(fd_, static_cast<__int64>(size)) != 0) tv::Raise(tv::err::kCannotUpdate);
#else
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) tv::Raise(tv::err::kCannotUpdate);
#endif
    size_ = size;
  }

  void Flush() override {
#ifdef _WIN32
    if (_commit(fd_) != 0) tv::Raise(tv::err::kDiskFull);
#else
    if (::fsync(fd_) != 0 && errno != EINVAL) tv::Raise(tv::err::kDiskFull);
#endif
  }

 private:
  int fd_;
  bool read_only_;
  uint64_t size_;
};

class MemoryImage : public PageSource {
 public:
  MemoryImage(std::vector<uint8_t> image, bool read_only) : image_(std::move(image)), read_only_(read_only) {}
  uint64_t size() const override { return image_.size(); }
  bool read_only() const override { return read_only_; }
  size_t Read(uint64_t offset, void* buffer, size_t length) override {
    if (offset >= image_.size()) return 0;
    size_t n = std::min<uint64_t>(length, image_.size() - offset);
    std::memcpy(buffer, image_.data() + offset, n);
    return n;
  }
  void Write(uint64_t offset, const void* buffer, size_t length) override {
    if (read_only_) tv::Raise(tv::err::kCannotUpdate);
    if (offset + length > image_.size()) image_.resize(static_cast<size_t>(offset + length));
    std::memcpy(image_.data() + offset, buffer, length);
  }
  void Truncate(uint64_t size) override {
    if (read_only_) tv::Raise(tv::err::kCannotUpdate);
    image_.resize(static_cast<size_t>(size));
  }
  void Flush() override {}

 private:
  std::vector<uint8_t> image_;
  bool read_only_;
};

}  // namespace

#ifdef _WIN32

std::unique_ptr<PageSource> OpenFileSource(const std::u16string& path, bool exclusive, bool read_only) {
  fs::path p = ToPath(path);
  if (path.empty()) tv::Raise(tv::err::kFileNotFound);
  std::wstring wide(path.begin(), path.end());
  std::error_code ec;
  auto status = fs::status(p, ec);
  if (!fs::exists(status)) RaiseMissing(p);
  if (!fs::is_regular_file(status)) tv::Raise(tv::err::kUnrecognizedFormat);
  // Exclusive: nobody else may open it; shared: others may read and write,
  // and an exclusive holder makes this open fail with a sharing violation.
  int share = exclusive ? _SH_DENYRW : _SH_DENYNO;
  int fd = -1;
  // A file with the read-only attribute opens read-only, whoever asks.
  struct _stat64 st {};
  bool ro = read_only || (_wstat64(wide.c_str(), &st) == 0 && (st.st_mode & _S_IWRITE) == 0);
  if (!ro) {
    errno_t e = _wsopen_s(&fd, wide.c_str(), _O_RDWR | _O_BINARY | _O_NOINHERIT, share, _S_IREAD | _S_IWRITE);
    if (e != 0) {
      fd = -1;
      if (e == ENOENT) RaiseMissing(p);
      // EACCES is both "read-only file" and "sharing violation": retry for
      // reading, which fails again only for the sharing violation.
      if (e != EACCES && e != EROFS) tv::Raise(tv::err::kFileInUse);
      ro = true;
    }
  }
  if (fd < 0) {
    errno_t e = _wsopen_s(&fd, wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, share, _S_IREAD);
    if (e != 0) {
      if (e == ENOENT) RaiseMissing(p);
      tv::Raise(tv::err::kFileInUse);
    }
  }
  __int64 size = _lseeki64(fd, 0, SEEK_END);
  if (size < 0) {
    _close(fd);
    tv::Raise(tv::err::kUnrecognizedFormat);
  }
  return std::make_unique<FileSource>(fd, ro, static_cast<uint64_t>(size));
}

#else

std::unique_ptr<PageSource> OpenFileSource(const std::u16string& path, bool exclusive, bool read_only) {
  if (path.empty()) tv::Raise(tv::err::kFileNotFound);
  fs::path p = ToPath(path);
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) RaiseMissing(p);
    tv::Raise(tv::err::kFileInUse);
  }
  if (!S_ISREG(st.st_mode)) tv::Raise(tv::err::kUnrecognizedFormat);
  // A file without any write permission bit is a read-only file even for a
  // user whom the system would let write it.
  bool ro = read_only || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  int fd = -1;
  if (!ro) {
    fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) RaiseMissing(p);
      if (errno != EACCES && errno != EROFS && errno != EPERM) tv::Raise(tv::err::kFileInUse);
      ro = true;
    }
  }
  if (fd < 0) {
    fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) RaiseMissing(p);
      tv::Raise(tv::err::kFileInUse);
    }
  }
  // Shared opens hold a shared lock, an exclusive open the exclusive one:
  // either conflicts with an exclusive holder, and exclusive with anyone.
  if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    ::close(fd);
    tv::Raise(tv::err::kFileInUse);
  }
  off_t size = ::lseek(fd, 0, SEEK_END);
  if (size < 0) {
    ::close(fd);
    tv::Raise(tv::err::kUnrecognizedFormat);
  }
  return std::make_unique<FileSource>(fd, ro, static_cast<uint64_t>(size));
}

#endif

std::unique_ptr<PageSource> MemorySource(std::vector<uint8_t> image, bool read_only) {
  return std::make_unique<MemoryImage>(std::move(image), read_only);
}

}  // namespace jet::storage
