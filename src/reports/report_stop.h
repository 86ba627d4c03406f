// A report is computed in full before any of it is shown. A value beyond the
// number range stops the program, but only once the report has shown all
// that comes before that value: the computation keeps the stop and leaves
// the value, and everything after it, out; the rendering stops where it
// meets the first value left out.
#pragma once

#include <optional>

#include "services/fatal.h"

namespace brambledge {

class ReportStop {
 public:
  // Runs one step of the computation unless an earlier step stopped; a
  // fatal stop the step meets is kept. True when the step ran to its end.
  template <typename Step>
  bool attempt(Step step) {
    if (stop_) return false;
    try {
      step();
      return true;
    } catch (const ProgramStop& stop) {
      stop_ = stop;
      return false;
    }
  }

  // The value when it was computed; otherwise the program stops here.
  template <typename Value>
  const Value& valueOrStop(const std::optional<Value>& value) const {
    if (!value) stopHere();
    return *value;
  }

  // Stops the program when the computation stopped.
  void stopIfStopped() const {
    if (stop_) throw *stop_;
  }

  bool stopped() const { return stop_.has_value(); }

 private:
  [[noreturn]] void stopHere() const {
    if (stop_) throw *stop_;
    fatalError(kInternalError);
  }

  std::optional<ProgramStop> stop_;
};

}  // namespace brambledge
