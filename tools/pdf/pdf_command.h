// The work of brambledge-pdf: the spool read from disk, laid out on sheets and
// written as a PDF.
#pragma once

#include "command_line.h"

namespace brambledge {

// Reads options.spool, lays its bytes out on printed sheets and writes them
// as a PDF to options.output, replacing any file there; the PDF's title is
// the first printed line, else the spool's file name. Throws PdfError, having
// written nothing, when the spool cannot be read, is empty or prints nothing,
// when the output would replace the spool itself or a file of a ledger
// (ledgerWithFile), or when the font cannot be found; throws PdfError,
// leaving no partial PDF, when the output cannot be written.
void convertSpoolToPdf(const PdfOptions& options);

}  // namespace brambledge
