// Descriptors 0, 1 and 2 at start-up.
#pragma once

namespace brambledge {

// Opens each of standard input, output and error that is closed on
// /dev/null, so that no file the program opens later (a ledger file, the
// spool) can be given its number and take in what is meant for it. Does
// nothing to descriptors that are open; a failure leaves that one closed.
void openClosedStandardDescriptors();

}  // namespace brambledge
