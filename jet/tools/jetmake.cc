// jetmake: writes a new Jet 4 database file (as Access 2000-2003 writes it)
// from a JSON description of its tables, indexes and rows. The database
// password comes only from the environment variable named by --password-env,
// so it stays out of description files and process lists.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "make/description.h"
#include "make/writer.h"
#include "platform/error/error.h"

namespace {

const char kUsage[] =
    "usage: jetmake [--password-env VAR] DESCRIPTION.json OUTPUT.mdb\n"
    "  Writes a new Jet 4 file from DESCRIPTION.json (replacing OUTPUT.mdb).\n"
    "  --password-env VAR  take the database password from environment variable VAR\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* password_env = nullptr;
  const char* input = nullptr;
  const char* output = nullptr;
  // Options and file names may come in any order; the first plain argument is the description, the
  // second the output, and a third is a usage error. A name with a single dash, such as "-x",
  // counts as a file name.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--password-env") == 0) {
      // Takes the next argument whatever it looks like, so "--password-env --help" names a
      // variable "--help" and prints no help.
      if (++i >= argc) return Usage();
      password_env = argv[i];
    } else if (std::strncmp(argv[i], "--", 2) == 0) {
      std::fprintf(stderr, "jetmake: unknown option %s\n", argv[i]);
      return Usage();
    } else if (!input) {
      input = argv[i];
    } else if (!output) {
      output = argv[i];
    } else {
      return Usage();
    }
  }
  if (!input || !output) return Usage();

  jet::make::MakeOptions options;
  if (password_env) {
    const char* value = std::getenv(password_env);
    // An unset variable stops the run, so a misspelt name cannot silently produce a file without
    // the intended password. A variable that is set but empty passes this test.
    if (!value) {
      std::fprintf(stderr, "jetmake: environment variable %s is not set\n", password_env);
      return 1;
    }
    options.password = tv::FromUtf8(value);
  }
  // Binary mode hands the parser the file's bytes without newline translation.
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "jetmake: cannot read %s\n", input);
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    // Parsing finishes before the writer is called, so a malformed description leaves an existing
    // output file as it was.
    jet::make::Description d = jet::make::ParseDescription(text.str());
    jet::make::WriteDatabase(d, options, output, true);
  } catch (const jet::make::DescriptionError& e) {
    std::fprintf(stderr, "jetmake: %s: %s\n", input, e.what());
    return 1;
  } catch (const tv::Error& e) {
    std::fprintf(stderr, "jetmake: %s: %s (%ld)\n", input, tv::ToUtf8(e.description()).c_str(), e.number());
    return 1;
  }
  return 0;
}
