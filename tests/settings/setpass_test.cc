// tvsetpass: reads the password from standard input, stores it in the scope
// asked for, clears it, and refuses a password on the command line.
#include <string>

#include "registry_fixture.h"

namespace settings_test {
namespace {

using settings::DatabasePassword;
using settings::Scope;
using settings::SetDatabasePassword;

// The exit code starts at a value none of the cases expects, so a run that never started can't
// pass for a success or for a refusal.
struct ToolRun {
  DWORD exit_code = 0xFFFFFFFF;
  std::string err;  // what the tool wrote to standard error
};

// Turns the Unix path of the build into one on drive Z:, so /out/a.exe becomes Z:\out\a.exe. Each
// char is widened on its own, which holds for ASCII paths.
std::wstring ToolPath() {
  std::string unix_path = TV_SETPASS_EXE;
  std::wstring path = L"Z:";
  for (char c : unix_path) path += (c == '/') ? L'\\' : static_cast<wchar_t>(c);
  return path;
}

// Runs tvsetpass with the arguments, feeding `input` to its standard input.
ToolRun RunTool(const std::wstring& args, const std::string& input) {
  ToolRun run;
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  HANDLE in_read = nullptr, in_write = nullptr, err_read = nullptr, err_write = nullptr;
  if (!CreatePipe(&in_read, &in_write, &sa, 0) || !CreatePipe(&err_read, &err_write, &sa, 1 << 16)) {
    ADD_FAILURE() << "CreatePipe";
    return run;
  }
  // The test's own ends must not be inherited: a child holding a copy of in_write would keep its
  // own standard input open and never read to the end.
  SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in_read;
  si.hStdOutput = err_write;
  si.hStdError = err_write;
  // CreateProcessW may write into the command line, so it gets a mutable buffer. The quotes keep a
  // path with spaces in one piece.
  std::wstring command = L"\"" + ToolPath() + L"\" " + args;
  PROCESS_INFORMATION pi = {};
  BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                                &si, &pi);
  // The child has its own copies by now. While err_write stayed open here, the read loop below
  // would never see the end of the pipe.
  CloseHandle(in_read);
  CloseHandle(err_write);
  if (!started) {
    ADD_FAILURE() << "CreateProcess failed: " << GetLastError();
    CloseHandle(in_write);
    CloseHandle(err_read);
    return run;
  }
  DWORD written = 0;
  if (!input.empty()) WriteFile(in_write, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
  // Closing the pipe is the end of input for the tool; the cases without a line end and with empty
  // input depend on it.
  CloseHandle(in_write);
  char buf[512];
  DWORD got = 0;
  while (ReadFile(err_read, buf, sizeof buf, &got, nullptr) && got > 0) run.err.append(buf, got);
  CloseHandle(err_read);
  // The output is drained before this wait, so a full pipe can't hold the tool up. After 60
  // seconds a tool still running gives STILL_ACTIVE (259), which fails the checks.
  WaitForSingleObject(pi.hProcess, 60000);
  GetExitCodeProcess(pi.hProcess, &run.exit_code);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  return run;
}

class SetPassTest : public SettingTest {};

TEST_F(SetPassTest, StoresWhatStandardInputHolds) {
  struct Case {
    const char* name;
    const wchar_t* args;
    std::string input;
    Scope scope;
    std::string stored;
  };
  const Case cases[] = {
      {"user, line with LF", L"", "Qx7#mP2!vL9@tR\n", Scope::kUser, "Qx7#mP2!vL9@tR"},
      {"user, line with CRLF", L"", "Qx7#mP2!vL9@tR\r\n", Scope::kUser, "Qx7#mP2!vL9@tR"},
      {"user, no line end", L"", "no-newline", Scope::kUser, "no-newline"},
      {"only the first line", L"", "first line\nsecond\n", Scope::kUser, "first line"},
      {"machine", L"--machine", "M4ch1ne-wide\n", Scope::kMachine, "M4ch1ne-wide"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the value of the case before has to go, or the check of the
    // other scope would find it.
    ClearBoth();
    ToolRun run = RunTool(c.args, c.input);
    EXPECT_EQ(run.exit_code, 0u) << run.err;
    EXPECT_EQ(DatabasePassword(), c.stored);
    DWORD type = 0;
    std::vector<BYTE> bytes;
    EXPECT_TRUE(ReadRaw(c.scope, &type, &bytes));
    // DatabasePassword() answers from either scope; only the raw reads show that the tool wrote to
    // the right one.
    EXPECT_FALSE(ReadRaw(c.scope == Scope::kUser ? Scope::kMachine : Scope::kUser, &type, &bytes));
  }
}

TEST_F(SetPassTest, ClearRemovesOnlyItsScope) {
  SetDatabasePassword("user-secret", Scope::kUser);
  SetDatabasePassword("machine-secret", Scope::kMachine);
  // The user's setting goes first: the machine's can show through only once the user's is gone.
  EXPECT_EQ(RunTool(L"--clear", "").exit_code, 0u);
  EXPECT_EQ(DatabasePassword(), "machine-secret");
  EXPECT_EQ(RunTool(L"--machine --clear", "").exit_code, 0u);
  EXPECT_EQ(DatabasePassword(), std::nullopt);
}

// Nothing is stored when the tool refuses; its messages never echo the input.
TEST_F(SetPassTest, RefusesAndStoresNothing) {
  struct Case {
    const char* name;
    const wchar_t* args;
    std::string input;
    DWORD exit_code;
  };
  const Case cases[] = {
      {"password on the command line", L"Qx7#mP2!vL9@tR", "", 2},
      {"unknown option", L"--user", "Qx7#mP2!vL9@tR\n", 2},
      {"empty input", L"", "", 2},
      {"empty line", L"", "\n", 2},
      {"ill-formed password", L"", "semi;colon-secret\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolRun run = RunTool(c.args, c.input);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
    EXPECT_FALSE(run.err.empty());
    // Both fragments come from the inputs above, "secret" from the ill-formed one and "vL9@tR"
    // from the other.
    EXPECT_EQ(run.err.find("secret"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("vL9@tR"), std::string::npos) << run.err;
    EXPECT_EQ(DatabasePassword(), std::nullopt);
  }
}

}  // namespace
}  // namespace settings_test
