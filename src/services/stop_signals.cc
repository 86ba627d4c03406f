#include "services/stop_signals.h"

#include <initializer_list>

#include "services/keys.h"

namespace brambledge {

namespace {

void onStopSignal(int) { requestBreak(); }

bool setHandler(SignalActionCall setAction, int signalNumber, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking read returns EINTR and the break is seen.
  action.sa_flags = 0;
  return setAction(signalNumber, &action, nullptr) == 0;
}

}  // namespace

bool installStopSignals(SignalActionCall setAction) {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    if (!setHandler(setAction, signalNumber, onStopSignal)) return false;
  }
  return setHandler(setAction, SIGPIPE, SIG_IGN) && setHandler(setAction, SIGXFSZ, SIG_IGN);
}

}  // namespace brambledge
