// The signals that stop the program: an interrupt, a termination request or
// a hang-up asks for a break (keys.h), which ends the program at the next key
// it waits for, with every file closed.
#pragma once

namespace brambledge {

// SIGINT, SIGTERM and SIGHUP ask for a break; a read waiting for a key is
// interrupted rather than restarted, so the request is seen at once.
// SIGPIPE is ignored, so a closed output is a failed write and not a sudden
// death. SIGXFSZ is ignored, so a file-size limit makes a write fail (for the
// spool, "Out of Paper") instead of killing the program with files open.
// Installing cannot fail for these signals.
void installStopSignals();

}  // namespace brambledge
