#include "services/stop_signals.h"

#include <signal.h>

#include <initializer_list>

#include "services/keys.h"

namespace brambledge {

namespace {

void onStopSignal(int) { requestBreak(); }

void setAction(int signalNumber, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking read returns EINTR and the break is seen.
  action.sa_flags = 0;
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void installStopSignals() {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) setAction(signalNumber, onStopSignal);
  setAction(SIGPIPE, SIG_IGN);
  setAction(SIGXFSZ, SIG_IGN);
}

}  // namespace brambledge
