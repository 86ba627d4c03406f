// The work of brambledge-export: the ledger read, its books built and
// written in the chosen format.
#pragma once

#include <optional>
#include <string>

#include "export_options.h"
#include "services/file_seam.h"

namespace brambledge {

// Reads the ledger options.baseName and writes its books in options.format
// to options.output, replacing any file there, or to standard output.
// Returns the summary line (see oddRecordSummary) when any record was odd or
// left out, nothing when every record went out as it stands.
// Throws CommandError, having written nothing, when the ledger cannot be
// exported (see readStoredLedger and buildExportedBooks) or when the output
// would replace one of the ledger's own files or a file of another ledger;
// throws CommandError, leaving no partial file, when the output cannot be
// written. A failing read of the ledger stops with the record file service's
// ProgramStop. Every file is looked at, read and written through `seam`.
std::optional<std::string> exportLedger(const ExportOptions& options, FileSeam& seam);

}  // namespace brambledge
