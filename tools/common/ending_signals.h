// How a companion command ends on a signal. An interrupt, a termination
// request, a hang-up or a quit (SIGINT, SIGTERM, SIGHUP, SIGQUIT) removes the
// temporary files the command has made and not yet named or removed, then
// exits with 128 plus the signal's number, as a shell reports a command the
// signal killed. A file-size limit makes a write fail with EFBIG, so the
// command's own clean-up runs, instead of killing it (SIGXFSZ is ignored).
//
// Code that holds these signals off (pthread_sigmask) meanwhile, as a new
// ledger's writing does, has them acted on once it lets them through.
#pragma once

#include <string>

#include "services/file_seam.h"

namespace brambledge {

// Installs the endings above. runCommand does it before it reads the
// command line, so every companion command ends so.
void installEndingSignals();

// Makes a new file for writing through the seam from the pattern (ending
// in "XXXXXX", replaced by the name made; FileSeam::makeTemporary) and
// keeps its name for the endings above, with no moment where a signal could
// leave the file behind unremoved. Returns the descriptor, or -1 with errno
// set.
int makeTemporaryFile(FileSeam& seam, std::string& pattern);

// The temporary file is gone or has its final name: a signal's ending no
// longer removes it. Call after the rename or removal.
void forgetTemporaryFile(const std::string& path);

}  // namespace brambledge
