// tvsetpass [--machine] [--clear]
//
// Stores the database password setting that both browsers use to open their
// data files: for the current user, or with --machine for every user of this
// computer. The password is read from standard input (one line), never from
// the command line, so it stays out of process lists and shell histories; at
// a console it is typed without echo. --clear removes the setting of the scope.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/error/error.h"
#include "platform/settings/settings.h"

namespace {

constexpr char kUsage[] =
    "usage: tvsetpass [--machine] [--clear]\n"
    "  Reads the database password (one line) from standard input and stores it\n"
    "  for the current user, or with --machine for all users of this computer.\n"
    "  --clear removes the setting instead.\n";

// Messages go to standard error: UTF-16 to a console, UTF-8 to a pipe or file.
void Err(const std::string& text) {
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  DWORD written = 0;
  DWORD mode = 0;
  if (GetConsoleMode(err, &mode)) {
    std::u16string wide = tv::FromUtf8(text);
    WriteConsoleW(err, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    WriteFile(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }
}

// One line from standard input without its line end; false when the input
// ended before any character or could not be read.
bool ReadLine(std::string* line) {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  bool console = GetConsoleMode(in, &mode) != 0;
  if (console) {
    Err("Database password: ");
    SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
  }
  bool any = false;
  for (;;) {
    char c = 0;
    DWORD got = 0;
    if (!ReadFile(in, &c, 1, &got, nullptr) || got == 0) break;
    any = true;
    if (c == '\n') break;
    line->push_back(c);
  }
  if (console) {
    SetConsoleMode(in, mode);
    Err("\n");
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return any;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  settings::Scope scope = settings::Scope::kUser;
  bool clear = false;
  for (int i = 1; i < argc; ++i) {
    std::wstring a = argv[i];
    if (a == L"--machine") {
      scope = settings::Scope::kMachine;
    } else if (a == L"--clear") {
      clear = true;
    } else if (a == L"--help" || a == L"-h" || a == L"/?") {
      Err(kUsage);
      return 0;
    } else {
      Err(std::string("tvsetpass: unknown argument (the password is read from standard input)\n") + kUsage);
      return 2;
    }
  }
  std::string password;
  int rc = 0;
  try {
    if (clear) {
      settings::SetDatabasePassword(std::nullopt, scope);
    } else if (!ReadLine(&password) || password.empty()) {
      Err("tvsetpass: no password on standard input (use --clear to remove the setting)\n");
      rc = 2;
    } else {
      settings::SetDatabasePassword(password, scope);
    }
  } catch (const tv::Error& e) {
    // The description never contains the password.
    Err("tvsetpass: " + tv::ToUtf8(e.description()) + " (" + std::to_string(e.number()) + ")\n");
    rc = 1;
  }
  SecureZeroMemory(password.data(), password.size());
  return rc;
}
