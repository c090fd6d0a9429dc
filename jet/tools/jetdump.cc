// jetdump: prints a table of a Jet database (or every user table) as CSV, in
// the form mdb-export prints by default.
//
//   jetdump [--password-env VAR] FILE [TABLE]
//
// The password, when the file has one, is taken from the environment
// variable VAR, never from the command line. Without TABLE every user table
// is printed, each after a line "== <name> ==". Exit status: 0 done, 1 the
// engine raised an error (its number on stderr), 2 wrong usage.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "csv_export.h"
#include "jet/storage.h"
#include "platform/error/error.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

class StdoutOutput : public jet::tools::CsvOutput {
 public:
  void Write(const char* data, size_t size) override {
    if (size && std::fwrite(data, 1, size, stdout) != size) failed_ = true;
  }
  bool failed() const { return failed_; }

 private:
  bool failed_ = false;
};

int Usage() {
  std::fputs("usage: jetdump [--password-env VAR] FILE [TABLE]\n", stderr);
  return 2;
}

int Run(const std::vector<std::u16string>& args) {
  std::u16string password, file, table;
  bool have_file = false, have_table = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == u"--password-env") {
      if (++i >= args.size()) return Usage();
      std::string var = tv::ToUtf8(args[i]);
#ifdef _WIN32
      std::wstring wvar(args[i].begin(), args[i].end());
      const wchar_t* value = _wgetenv(wvar.c_str());
      if (value) password.assign(value, value + wcslen(value));
#else
      const char* value = std::getenv(var.c_str());
      if (value) password = tv::FromUtf8(value);
#endif
    } else if (!have_file) {
      file = args[i];
      have_file = true;
    } else if (!have_table) {
      table = args[i];
      have_table = true;
    } else {
      return Usage();
    }
  }
  if (!have_file) return Usage();

  StdoutOutput out;
  try {
    jet::storage::OpenOptions options;
    options.read_only = true;
    options.password = password;
    auto db = jet::storage::File::Open(file, options);
    if (have_table) {
      const jet::storage::Table* t = db->FindTable(table);
      if (!t) tv::Raise(tv::err::kNoSuchTable);
      jet::tools::ExportCsv(*db, *t, out);
    } else {
      for (const std::u16string& name : db->TableNames()) {
        std::string line = "== " + tv::ToUtf8(name) + " ==\n";
        out.Write(line.data(), line.size());
        jet::tools::ExportCsv(*db, *db->FindTable(name), out);
      }
    }
  } catch (const tv::Error& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "jetdump: error %ld: %s\n", e.number(), tv::ToUtf8(e.description()).c_str());
    return 1;
  }
  if (std::fflush(stdout) != 0 || out.failed()) {
    std::fputs("jetdump: cannot write the output\n", stderr);
    return 1;
  }
  return 0;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i], argv[i] + wcslen(argv[i]));
  return Run(args);
}
#else
int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(tv::FromUtf8(argv[i]));
  return Run(args);
}
#endif
