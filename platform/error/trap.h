// A small runner for the windows' failure rules, so that a handler reads like
// its numbered steps instead of a try/catch around every line:
//
//   Trap trap([&](const tv::Error& e) {
//     if (e.number() == tv::err::kElementNotFound) { ...; return Trap::kNext; }
//     ShowErrorBox(e); result = -2; return Trap::kStop;
//   });
//   trap([&] { TreeView1.Nodes().Clear(); });     // step 1
//   trap([&] { rs = db.OpenRecordset(...); });    // step 2
//   if (trap.stopped()) return result;
//
// kNext goes on with the next step (the failed step is abandoned at the point
// it failed); kStop turns every later step into a no-op. Errors other than
// tv::Error are not caught.
#pragma once

#include <functional>
#include <utility>

#include "platform/error/error.h"

namespace tv {

class Trap {
 public:
  enum Action { kNext, kStop };
  using Handler = std::function<Action(const Error&)>;

  explicit Trap(Handler handler) : handler_(std::move(handler)) {}

  // Runs one step unless the trap has stopped. Returns true when the step
  // completed without a failure.
  template <typename Step>
  bool operator()(Step&& step) {
    if (stopped_) return false;
    try {
      std::forward<Step>(step)();
      return true;
    } catch (const Error& e) {
      if (handler_(e) == kStop) stopped_ = true;
      return false;
    }
  }

  bool stopped() const { return stopped_; }

 private:
  Handler handler_;
  bool stopped_ = false;
};

}  // namespace tv
