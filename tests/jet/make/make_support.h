// Helpers for the tests of new files: a temporary folder, building a file from
// a description text, and running the two independent readers (mdbtools and
// mdb-reader) where the platform has them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "make/description.h"
#include "make/writer.h"

namespace jet::make::test {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("jetmake-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Builds `json` into `path` with a fixed creation date.
inline void Make(const std::string& json, const std::string& path, const std::u16string& password = u"") {
  MakeOptions o;
  o.password = password;
  o.creation_date = 45000.5;  // 2023-03-15 12:00
  WriteDatabase(ParseDescription(json), o, path, true);
}

struct Output {
  int status = -1;
  std::string text;
};

inline std::string SourceDir() {
  const char* src = std::getenv("TV_SOURCE_DIR");
  return src ? src : TV_SOURCE_ROOT;
}

inline std::string Script() { return SourceDir() + "/tests/jet/oracle/mdb_reader_export.js"; }

inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

#ifdef _WIN32
// The readers are Linux programs: under Wine the comparisons are skipped.
inline Output RunCommand(const std::string&) { return Output{}; }
#define TV_REQUIRE_ORACLES() GTEST_SKIP() << "mdbtools and mdb-reader run natively only"
#else
inline Output RunCommand(const std::string& command) {
  Output out;
  std::FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.text.append(buf, n);
  int rc = pclose(p);
  out.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

// Both readers are there (mdbtools' mdb-export and node with mdb-reader).
inline bool HaveOracles() {
  static const bool have = RunCommand("command -v mdb-export").status == 0 && RunCommand("command -v node").status == 0 &&
                           std::filesystem::exists(Script());
  return have;
}

#define TV_REQUIRE_ORACLES() \
  if (!::jet::make::test::HaveOracles()) GTEST_SKIP() << "mdbtools or node with mdb-reader not installed"
#endif

inline const char* kExportFlags = "-0 NULL -b hex -D '%Y-%m-%d %H:%M:%S' -T '%Y-%m-%d %H:%M:%S'";

inline Output MdbExport(const std::string& file, const std::string& table) {
  return RunCommand(std::string("mdb-export ") + kExportFlags + " " + Quote(file) + " " + Quote(table));
}
inline Output MdbReaderExport(const std::string& file, const std::string& table) {
  return RunCommand("node " + Quote(Script()) + " " + Quote(file) + " " + Quote(table));
}
inline Output MdbCount(const std::string& file, const std::string& table) {
  return RunCommand("mdb-count " + Quote(file) + " " + Quote(table));
}
inline Output MdbReaderCount(const std::string& file, const std::string& table) {
  return RunCommand("node " + Quote(Script()) + " " + Quote(file) + " --count " + Quote(table));
}
// mdbtools prints an empty text as NULL; mdb-reader prints "". Maps the latter
// to the former so that both outputs can be compared.
inline std::string EmptyAsNull(std::string csv) {
  std::string out;
  for (size_t i = 0; i < csv.size();) {
    bool at_field_start = i == 0 || csv[i - 1] == ',' || csv[i - 1] == '\n';
    if (at_field_start && csv.compare(i, 2, "\"\"") == 0 &&
        (i + 2 == csv.size() || csv[i + 2] == ',' || csv[i + 2] == '\n')) {
      out += "NULL";
      i += 2;
    } else {
      out += csv[i++];
    }
  }
  return out;
}

// "" when both texts are equal, else the first line where they differ (cut
// short), so that a failing comparison of big exports stays readable.
inline std::string Difference(const std::string& got, const std::string& want) {
  if (got == want) return "";
  size_t line = 1, start = 0;
  size_t i = 0;
  for (; i < got.size() && i < want.size() && got[i] == want[i]; ++i)
    if (got[i] == '\n') {
      ++line;
      start = i + 1;
    }
  auto cut = [&](const std::string& s) {
    size_t from = start + (i - start > 40 ? i - start - 40 : 0);
    return s.substr(from, 120);
  };
  return "line " + std::to_string(line) + ", offset " + std::to_string(i - start) + ": got [" + cut(got) +
         "] want [" + cut(want) + "]";
}

}  // namespace jet::make::test
