// Databases for the engine's tests, written by jetmake's writer from a JSON
// description into a temporary folder that goes away with the fixture.
#pragma once

#include <filesystem>
#include <string>

namespace jet::testing {

class TempDatabase {
 public:
  // Writes `json` (jetmake's description format) as `name` in a new folder.
  TempDatabase(const std::string& json, const std::u16string& password, const std::string& name);
  ~TempDatabase();
  TempDatabase(const TempDatabase&) = delete;
  TempDatabase& operator=(const TempDatabase&) = delete;

  std::u16string path() const { return file_.u16string(); }
  const std::filesystem::path& file() const { return file_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_, file_;
};

}  // namespace jet::testing
