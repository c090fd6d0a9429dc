// A small JSON reader for jetmake's table descriptions: objects (members kept
// in file order), arrays, strings (UTF-8, \u escapes with surrogate pairs),
// numbers (kept with their source text so decimals stay exact), true, false
// and null. Errors name the line and column.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jet::make {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Json {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::string text;  // String: UTF-8 contents; Number: the literal as written
  std::vector<Json> items;                            // Array
  std::vector<std::pair<std::string, Json>> members;  // Object, in file order

  bool is_null() const { return kind == Kind::Null; }
  // The member of an object by name, or nullptr.
  const Json* Find(std::string_view name) const;
};

// Parses one JSON document (trailing blanks allowed). Raises JsonError.
Json ParseJson(std::string_view source);

}  // namespace jet::make
