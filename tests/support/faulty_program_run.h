// Runs the whole program in-process like runProgramWith, but with the record
// files on a seam of the test's choosing (a FaultyFileSeam, or one that
// watches every call) and, when given, the printer on a port of the test's
// choosing (a spool file, or a port that fails).
#pragma once

#include <string_view>

#include "services/file_seam.h"
#include "services/printer.h"
#include "support/program_driver.h"

namespace brambledge::testing {

// Runs the program with the keys (as in typed()). With a printer port the
// printer's bytes go there, and the run's `printer` stays empty.
ProgramRun runProgramOnSeam(std::string_view keys, FileSeam& seam,
                            PrinterPort* printerPort = nullptr);

}  // namespace brambledge::testing
