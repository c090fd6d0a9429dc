/*
 * Extracts the password from a connect string and zeroes a secret in place when its holder is
 * done.
 */
#include "dao/connect.h"

#include "sql/collation.h"

namespace jet::dao {

std::u16string PasswordFromConnect(std::u16string_view connect) {
  size_t pos = 0;
  while (pos <= connect.size()) {
    size_t end = connect.find(u';', pos);
    if (end == std::u16string_view::npos) end = connect.size();
    std::u16string_view part = connect.substr(pos, end - pos);
    size_t eq = part.find(u'=');
    if (eq != std::u16string_view::npos) {
      std::u16string_view key = part.substr(0, eq);
      while (!key.empty() && (key.front() == u' ' || key.front() == u'\t')) key.remove_prefix(1);
      while (!key.empty() && (key.back() == u' ' || key.back() == u'\t')) key.remove_suffix(1);
      // The first pwd wins, even an empty one, and its value stays untrimmed: ";pwd=a=b" gives
      // "a=b".
      if (sql::TextEqual(key, u"pwd")) return std::u16string(part.substr(eq + 1));
    }
    pos = end + 1;
  }
  return std::u16string();
}

void Wipe(std::u16string& secret) {
  // Volatile keeps the compiler from dropping writes to characters that clear() then abandons.
  volatile char16_t* p = secret.data();
  for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
  secret.clear();
}

}  // namespace jet::dao
