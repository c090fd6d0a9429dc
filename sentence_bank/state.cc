/*
 * Keeps one browser state and one database engine per thread, and turns text into SQL literals.
 */
#include "sentence_bank/state.h"

namespace sentence_bank {

State& state() {
  static thread_local State s;
  return s;
}

jet::DBEngine& engine() {
  static thread_local jet::DBEngine e;
  return e;
}

std::u16string SqlText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + 2);
  out += u'\'';
  for (char16_t c : text) {
    out += c;
    if (c == u'\'') out += u'\'';
  }
  out += u'\'';
  return out;
}

// The cut comes before the quoting, so it cannot split a doubled quote.
std::u16string SqlKey(std::u16string_view key) { return SqlText(key.substr(0, kKeyLength)); }

}  // namespace sentence_bank
