// Opening a file: missing file or folder, a file in use, read-only files.
#include <gtest/gtest.h>

#include "jet/storage.h"
#include "sample_files.h"

namespace {

using jet::storage::File;
using jet::storage::OpenOptions;
using namespace jet_test;

// Opens files under different sharing, permission and content conditions and compares the error
// number that results. OpenError reduces an attempt to a number: 0 when the open succeeds,
// otherwise the number carried by the tv::Error. The File it opens is a discarded temporary,
// closed again before the function returns, so a probe never blocks the next one. The tests work
// inside a TempDir, which leaves the samples themselves untouched when a copy is locked or loses
// its write permission.
long OpenError(const fs::path& path, const OpenOptions& options = {}) {
  try {
    File::Open(U16(path), options);
  } catch (const tv::Error& e) {
    return e.number();
  }
  return 0;
}

OpenOptions Options(bool exclusive, bool read_only) {
  OpenOptions o;
  o.exclusive = exclusive;
  o.read_only = read_only;
  return o;
}

TEST(Open, MissingFileOrFolder) {
  TempDir dir;
  EXPECT_EQ(OpenError(dir.path() / "nothere.mdb"), 3024);
  // A missing folder, at one level or at two, has its own number, distinct from a missing file in
  // a folder that exists.
  EXPECT_EQ(OpenError(dir.path() / "no-folder" / "x.mdb"), 3044);
  EXPECT_EQ(OpenError(dir.path() / "no-folder" / "deeper" / "x.mdb"), 3044);
  EXPECT_EQ(OpenError(fs::path()), 3024);
}

TEST(Open, FileInUse) {
  TempDir dir;
  fs::path file = dir.Copy("mdbreader-V2000_no-password.mdb");
  struct Case {
    bool first_exclusive, second_exclusive;
    long second_error;
  } cases[] = {
      {false, false, 0},     // shared and shared
      {true, false, 3045},   // held exclusively: a shared open fails
      {true, true, 3045},    // held exclusively: an exclusive open fails
      {false, true, 3045},   // held shared: an exclusive open fails
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first_exclusive) + std::to_string(c.second_exclusive));
    auto first = File::Open(U16(file), Options(c.first_exclusive, false));
    EXPECT_EQ(OpenError(file, Options(c.second_exclusive, false)), c.second_error);
    // Asking for read-only does not change the outcome: it neither gets past an exclusive holder
    // nor lets an exclusive open join a shared one.
    EXPECT_EQ(OpenError(file, Options(c.second_exclusive, true)), c.second_error);
    // The first holder must be gone before the exclusive open below, which would otherwise fail
    // with 3045.
    first.reset();
    // Closed: the file is free again.
    EXPECT_EQ(OpenError(file, Options(true, false)), 0);
  }
}

TEST(Open, ReadOnly) {
  TempDir dir;
  fs::path file = dir.Copy("mdbreader-V2000_no-password.mdb");
  auto writable = File::Open(U16(file), Options(false, false));
  EXPECT_FALSE(writable->read_only());
  writable.reset();
  auto asked = File::Open(U16(file), Options(false, true));
  EXPECT_TRUE(asked->read_only());
  asked.reset();

  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::replace);
  // Read-only is not requested here; the missing write permission alone must make the open fall
  // back to it instead of failing.
  auto attribute = File::Open(U16(file), Options(false, false));
  EXPECT_TRUE(attribute->read_only());
  const auto* t = attribute->FindTable(u"Table1");
  ASSERT_NE(t, nullptr);
  std::vector<jet::Value> row;
  // Reading still works, and the row just read serves as input for the insert, so the refusal
  // cannot come from a row of the wrong shape.
  EXPECT_TRUE(attribute->Scan(*t)->Next(row));
  try {
    attribute->InsertRow(*t, row);
    // Reached only when InsertRow throws nothing; without it a successful insert would pass
    // unnoticed.
    ADD_FAILURE() << "insert into a read-only file";
  } catch (const tv::Error& e) {
    EXPECT_EQ(e.number(), 3027);
  }
}

TEST(Open, NotAJetFile) {
  TempDir dir;
  auto sample = ReadBytes(SamplesDir() / "mdbreader-V2000_no-password.mdb");
  // The cuts leave 1000, 4096 and 8292 (4096 * 2 + 100) bytes: part of page 0, exactly page 0, and
  // 100 bytes into the third page.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"text", std::vector<uint8_t>(5000, 'x')},
      {"header only", std::vector<uint8_t>(sample.begin(), sample.begin() + 4096)},
      {"cut in page 0", std::vector<uint8_t>(sample.begin(), sample.begin() + 1000)},
      {"cut in the catalogue", std::vector<uint8_t>(sample.begin(), sample.begin() + 4096 * 2 + 100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = dir.path() / (std::string(c.name) + ".mdb");
    WriteBytes(file, c.bytes);
    EXPECT_EQ(OpenError(file), 3343);
  }
  EXPECT_EQ(OpenError(dir.path()), 3343);  // a folder
}

}  // namespace
