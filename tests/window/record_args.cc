// Stands in for the compiled-help viewer in the tests: the test registers it
// for ".chm", and it writes the command line it was started with and the
// show command it was given to "opened.txt" beside itself.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring out(self);
  out = out.substr(0, out.find_last_of(L'\\') + 1) + L"opened.txt";
  std::wstring line = GetCommandLineW();
  line += L"\nshow=" + std::to_wstring(show) + L"\n";
  std::wstring tmp = out + L".tmp";
  HANDLE f = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(f, line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(f);
  MoveFileExW(tmp.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING);
  return 0;
}
