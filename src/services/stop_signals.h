// The signals that stop the program: an interrupt, a termination request, a
// hang-up or a quit asks for a break (keys.h), which ends the program at the
// next key it waits for, with every file closed and the terminal restored.
#pragma once

#include <signal.h>

namespace brambledge {

// The system call that sets a signal's action; tests give one that fails.
using SignalActionCall = int (*)(int, const struct sigaction*, struct sigaction*);

// SIGINT, SIGTERM, SIGHUP and SIGQUIT ask for a break; a read waiting for a
// key is interrupted rather than restarted, so the request is seen at once.
// SIGPIPE is ignored, so a closed output is a failed write and not a sudden
// death. SIGXFSZ is ignored, so a file-size limit makes a write fail (for the
// spool, "Out of Paper") instead of killing the program with files open.
// Returns false, with errno set, when an action cannot be set: the program
// must not start then, since a signal could kill it with the ledger's files
// open and the terminal raw.
[[nodiscard]] bool installStopSignals(SignalActionCall setAction = ::sigaction);

}  // namespace brambledge
