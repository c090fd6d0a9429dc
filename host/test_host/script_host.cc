// Wine's script host, started by the test host as an automation client of its
// own.
#include <fstream>

#include "host/test_host/test_host.h"

namespace test_host {

ScriptRun RunVbScript(const std::string& script, BoxWatcher* boxes, DWORD timeout_ms) {
  ScriptRun run;
  wchar_t dir[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, dir);
  static LONG serial = 0;
  // The process id keeps test programs that run at the same time apart, and the interlocked
  // counter keeps the calls within one process apart.
  const std::wstring file = std::wstring(dir) + L"tv_test_host_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
                            std::to_wstring(InterlockedIncrement(&serial)) + L".vbs";
  {
    // The block closes the stream before cscript starts, so the script is fully on disk and no
    // longer held open.
    std::ofstream out(file.c_str(), std::ios::binary);
    out << script;
  }
  SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!CreatePipe(&read, &write, &sa, 0)) return run;
  // The pipe was made with inheritable ends; the child should inherit its write end but not this
  // one.
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = write;
  si.hStdError = write;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi = {};
  std::wstring command = L"cscript.exe //nologo \"" + file + L"\"";
  // Started suspended, so that the watcher already has the process id when the script shows its
  // first box.
  if (CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr, &si, &pi)) {
    if (boxes) boxes->Watch(pi.dwProcessId);
    ResumeThread(pi.hThread);
    // The child has its own copy; null tells the clean-up below that this one is closed.
    CloseHandle(write);
    write = nullptr;
    const ULONGLONG end = GetTickCount64() + timeout_ms;
    auto drain = [&] {
      DWORD available = 0;
      // ReadFile on an empty pipe would block and defeat the timeout, so only what is already
      // there is read.
      while (PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        char buffer[4096];
        DWORD n = 0;
        if (!ReadFile(read, buffer, sizeof(buffer) < available ? sizeof(buffer) : available, &n, nullptr) || n == 0)
          break;
        run.output.append(buffer, n);
      }
    };
    bool finished = false;
    while (!finished && GetTickCount64() < end) {
      finished = WaitForSingleObject(pi.hProcess, 20) == WAIT_OBJECT_0;
      // Emptied after each wait of at most 20 ms, or a script that fills the pipe would block and
      // never finish.
      drain();
    }
    if (finished) {
      GetExitCodeProcess(pi.hProcess, &run.exit_code);
    } else {
      TerminateProcess(pi.hProcess, 0xFFFFFFFF);
      WaitForSingleObject(pi.hProcess, 5000);
      run.exit_code = 0xFFFFFFFF;
    }
    drain();
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  if (write) CloseHandle(write);
  CloseHandle(read);
  DeleteFileW(file.c_str());
  return run;
}

}  // namespace test_host
