// Holding off the signals that end a companion command while a step that
// must not be cut in two runs: the new ledger's naming, a record and its
// history entry. A signal that comes meanwhile is acted on once they are let
// through again (ending_signals.h).
#pragma once

#include <signal.h>

namespace brambledge {

// The signals that end a companion command (ending_signals.h).
inline constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Holds off the signals that end a run, from construction to destruction.
class HeldSignals {
 public:
  HeldSignals() {
    sigemptyset(&held_);
    for (const int signal : kEndingSignals) sigaddset(&held_, signal);
    pthread_sigmask(SIG_BLOCK, &held_, &before_);
  }
  ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // True when one of them came meanwhile.
  bool anyCame() const {
    sigset_t pending;
    sigpending(&pending);
    for (const int signal : kEndingSignals) {
      if (sigismember(&held_, signal) && sigismember(&pending, signal)) return true;
    }
    return false;
  }

 private:
  sigset_t held_{};
  sigset_t before_{};
};

}  // namespace brambledge
