// The file a companion command writes (an export, a PDF, a report): never
// written through a link into a file of the books or the printer's spool, and
// never left half written. Every call goes through the seam the command was
// given.
#pragma once

#include <string>
#include <string_view>

#include "services/file_seam.h"
#include "shell/ledger_identity.h"

namespace brambledge {

// The kept file (shell/ledger_identity.h) that the file at `output` is, by
// the disk identity of the file its name leads to, opened for the look:
// LPT1.PRN in the working folder, a file named LPT1.PRN, or a file of an
// existing ledger, in the output's folder or in the folder of the file it
// leads to. With lookForSpool false only a ledger's file is looked for (a
// spool that is a link to a ledger's file is still that file). Nothing is
// kept when output leads to no file.
KeptFileAnswer keptFileAt(FileSeam& seam, const std::string& output, bool lookForSpool);

// Refuses an output that keptFileAt finds to be the printer spool or a file
// of a ledger, naming which and the link that leads there: throws a
// CommandError refusal, or kKeptFileUnknown when the look fails.
void refuseKeptOutput(FileSeam& seam, const std::string& output);

// Writes `bytes` as the file `output`: into a new file beside it (output's
// name, a "~" and six letters), synced, then renamed over output and the
// folder synced. A link at output is replaced by the file, never written
// through; a failure, a file-size limit or an ending signal
// (ending_signals.h) leaves output as it was and no temporary file. An
// output that is a device or a pipe (a shell's process substitution), or
// any name under /dev or /proc (/dev/stdout, whatever it leads to), is
// written as it stands; one that is a folder gives EISDIR. Returns 0, or
// the errno of the failure.
int replaceFileWith(FileSeam& seam, const std::string& output, std::string_view bytes);

}  // namespace brambledge
