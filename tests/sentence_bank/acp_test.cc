// The profile values in a double-byte ANSI code page: the directory is cut at
// the last "\" character, never at the second byte of a double-byte character
// that happens to be 0x5C. Runs with the Chinese code page 936 (CTest starts
// this program with a zh_CN locale, which Wine turns into its ANSI code page).
#include "tests/sentence_bank/support/fixture.h"

namespace sbtest {
namespace {

using sentence_bank::state;

// "乗" is 0x81 0x5C in code page 936.
constexpr wchar_t kTrailBackslash[] = L"乗";

TEST_F(WindowTest, CutsTheDirectoryAtTheLastBackslashCharacter) {
  if (GetACP() != 936) GTEST_SKIP() << "needs the ANSI code page 936, this process has " << GetACP();
  ASSERT_EQ(ToAnsi(kTrailBackslash), "\x81\x5c");

  std::wstring data_dir = dir.path() + L"数据" + kTrailBackslash + L"\\";
  std::wstring help_dir = dir.path() + L"帮助\\";
  ASSERT_TRUE(CreateDirectoryW(data_dir.c_str(), nullptr));
  MakeDatabase(StandardDb());
  ASSERT_TRUE(MoveFileW((dir.path() + L"sentence.dat").c_str(), (data_dir + L"sentence.dat").c_str()));
  // A value whose file part ends in that character: cut by bytes, the
  // directory would take it in and the file would not be found.
  profile.Set(ToAnsi(data_dir + kTrailBackslash), ToAnsi(help_dir + L"Help" + kTrailBackslash));

  Open();
  EXPECT_EQ(boxes->Take(), std::vector<Box>{});
  EXPECT_EQ(state().load_status, 0);
  EXPECT_EQ(state().data_dir, U16(data_dir));
  EXPECT_EQ(state().help_dir, U16(help_dir));
}

}  // namespace
}  // namespace sbtest
