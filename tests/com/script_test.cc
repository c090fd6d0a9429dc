// Wine's script host as an automation client of its own: CreateObject by
// ProgID and calls by name (it cannot bind events).
#include <fstream>

#include "tests/com/fixture.h"

namespace {

struct ScriptRun {
  DWORD exit_code = 0;
  std::string output;
};

// Runs a VBScript with cscript (of the test's own bitness) and returns its
// exit code and what it printed.
ScriptRun RunScript(const std::string& script) {
  wchar_t dir[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, dir);
  const std::wstring file = std::wstring(dir) + L"tv_com_test_" + std::to_wstring(GetCurrentProcessId()) + L".vbs";
  {
    std::ofstream out(file.c_str(), std::ios::binary);
    out << script;
  }
  SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  CreatePipe(&read, &write, &sa, 0);
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = write;
  si.hStdError = write;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi = {};
  std::wstring command = L"cscript.exe //nologo \"" + file + L"\"";
  ScriptRun run;
  run.exit_code = 0xFFFFFFFF;
  if (CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    CloseHandle(write);
    write = nullptr;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(read, buffer, sizeof(buffer), &n, nullptr) && n > 0) run.output.append(buffer, n);
    WaitForSingleObject(pi.hProcess, 60000);
    GetExitCodeProcess(pi.hProcess, &run.exit_code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  if (write) CloseHandle(write);
  CloseHandle(read);
  DeleteFileW(file.c_str());
  return run;
}

TEST_F(ComTest, ScriptHostCreatesTheClassAndCallsItByName) {
  const ScriptRun run = RunScript(
      "Set o = CreateObject(\"tv_com_test_dll.tv_com_test\")\r\n"
      "WScript.Echo \"echo=\" & o.Echo(\"from script\")\r\n"
      "o.Quote \"nobody listens\"\r\n"
      "On Error Resume Next\r\n"
      "o.Fail 3024\r\n"
      "WScript.Echo \"error=\" & Err.Number & \" source=\" & Err.Source\r\n"
      "WScript.Quit 7\r\n");
  EXPECT_EQ(run.exit_code, 7u) << run.output;
  EXPECT_NE(run.output.find("echo=from script"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("error=3024 source=tv_com_test_dll.tv_com_test"), std::string::npos) << run.output;
}

}  // namespace
