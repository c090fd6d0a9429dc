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

}  // namespace sentence_bank
