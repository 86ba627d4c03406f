// The work of brambledge-pdf: the spool read from disk, laid out on sheets and
// written as a PDF.
#pragma once

#include <string>

#include "command_line.h"
#include "services/file_seam.h"

namespace brambledge {

// Reads options.spool through `seam`, lays its bytes out on printed sheets
// and writes the pages options.pages selects as a PDF to options.output,
// replacing any file there (a link there is replaced, not written through);
// the PDF's title is the first printed line, else the spool's file name.
//
// The spool is read under its lock, shared, which the program takes
// exclusive while it prints a report; with options.take the lock is taken
// exclusive and held until the PDF is written and synced and the spool
// emptied, so that nothing the program prints is emptied unread. While the
// program holds the lock the command waits for it, a few seconds at most; a
// file system that takes no locks has the spool read unlocked.
//
// Returns the one line that tells the user what was written: "LPT1.pdf: 3
// pages", with ", LPT1.PRN emptied" after it for options.take. Throws
// CommandError, having written nothing, when the spool cannot be read, is
// still being printed to after the wait, is empty or prints nothing, when options.take would empty a file
// of a ledger (by disk identity, through any link), when a selected page is
// not there, when the output would replace the spool itself, the printer
// spool or a file of a ledger (by disk identity, through any link), or when
// the font cannot be found; throws CommandError, leaving no partial PDF,
// when the output cannot be written, naming the system's reason.
std::string convertSpoolToPdf(const PdfOptions& options, FileSeam& seam);

}  // namespace brambledge
