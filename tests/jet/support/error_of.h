// The error number a call raises (tv::Error), 0 when it returns normally.
#pragma once

#include "platform/error/error.h"

namespace jet::testing {

template <typename F>
long ErrorOf(F f) {
  try {
    f();
  } catch (const tv::Error& e) {
    return e.number();
  }
  return 0;
}

}  // namespace jet::testing
