/*
 * Makes a new folder under the system's temporary directory, writes one database into it from a
 * JSON description, and removes the folder with its contents on destruction.
 */
#include "fixture.h"

#include <random>
#include <system_error>

#include "make/description.h"
#include "make/writer.h"
#include "platform/error/error.h"

namespace jet::testing {

TempDatabase::TempDatabase(const std::string& json, const std::u16string& password, const std::string& name) {
  std::random_device rd;
  for (int attempt = 0;; ++attempt) {
    folder_ = std::filesystem::temp_directory_path() / ("jet_dao_" + std::to_string(rd()) + std::to_string(attempt));
    std::error_code ec;
    // create_directory returns false for a name already taken, so the loop tries another.
    if (std::filesystem::create_directory(folder_, ec)) break;
    if (attempt > 100) throw std::runtime_error("no temporary folder");
  }
  file_ = folder_ / name;
  make::MakeOptions options;
  options.password = password;
  make::WriteDatabase(make::ParseDescription(json), options, tv::ToUtf8(file_.u16string()), false);
}

TempDatabase::~TempDatabase() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

}  // namespace jet::testing
