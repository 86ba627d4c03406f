// brambledge-report's steps: the output checked, the ledgers read, the
// report computed and written.
#pragma once

#include "report_options.h"
#include "services/file_seam.h"

namespace brambledge {

// Writes the report the options ask for, to standard output or the output
// file. Each transaction left out for its date is named on standard error,
// once nothing can be refused any more. Throws CommandError, having written
// nothing, for an output that is a file of the books or the spool, a ledger
// that cannot be read, ledgers that overlap, ledgers without a date when
// no date is given, and a failed write.
void runReport(const ReportOptions& options, FileSeam& seam);

}  // namespace brambledge
