// The Access-made sample files the storage tests read (in place, from the
// folder in TV_JET_SAMPLES), and helpers to copy one into a temporary folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/error/error.h"

namespace jet_test {

namespace fs = std::filesystem;

inline fs::path SamplesDir() {
  const char* dir = std::getenv("TV_JET_SAMPLES");
  return fs::path(dir ? dir : "");
}

inline std::u16string U16(const fs::path& p) {
  auto s = p.u16string();
  return std::u16string(s.begin(), s.end());
}

// Every *.mdb in the samples folder, sorted by name.
inline std::vector<fs::path> SampleFiles() {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(SamplesDir(), ec))
    if (e.path().extension() == ".mdb") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The password of a sample (its name says whether it has one).
inline std::u16string SamplePassword(const fs::path& file) {
  return file.filename().string().find("with-password") != std::string::npos ? u"password" : u"";
}

inline std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::random_device random;
    do {
      path_ = fs::temp_directory_path() / ("jet-storage-test-" + std::to_string(random()) + std::to_string(random()));
    } while (!fs::create_directories(path_));
  }
  ~TempDir() {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(path_, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  // Copies a sample into the folder and returns the copy's path.
  fs::path Copy(const std::string& sample) const {
    fs::path to = path_ / sample;
    fs::copy_file(SamplesDir() / sample, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    return to;
  }

 private:
  fs::path path_;
};

}  // namespace jet_test
