// Which base names may name a ledger, and the three file names they give.
//
// The rule is checked before any file of the ledger is opened or created, so
// a refused name leaves nothing behind. Everything that creates or opens a
// ledger by its base name goes through ledgerFileNames: the program at its
// first ledger opening, and the companion commands for a ledger they write.
//
// A base name is refused as a bad file name ("Bad file number") when it
//   - is empty, or holds a control character (a byte below 32);
//   - has a colon that is not the one after a drive letter A to Y at its
//     start, unless a device name stands in front of it (then it names a
//     device, below);
//   - has a file name (what follows the drive and the last "/") that is
//     empty, starts with a dot, has a second dot, or has its dot after more
//     than 8 characters;
//   - would give a file whose name is longer than the folder allows (255
//     bytes) or a path longer than the system takes, the history's name
//     (the longest) included;
//   - gives a file that exists and is not a regular file, or a name that is
//     a symbolic link leading nowhere (a file would be made through it), the
//     history included.
// It is refused as naming a device when its file name, before the dot, is
// CON, PRN, AUX, NUL, COM1 to COM4 or LPT1 to LPT3 in any case, with or
// without an extension. Beyond those, one of its three files may not be the
// printer's spool file, nor a file of another existing ledger (a ledger
// exists where its journal and its chart or company file exist as regular
// files), and no two of its three files and its history may be one disk
// file.
//
// The history's name (base name + ".history.txt") has a second dot, so no
// base name is ever refused for it and none gives it as one of its three
// files: no file of a ledger is another ledger's history, and no history
// another ledger's file.
//
// These rules look at names, before anything is opened: a command that makes
// a new ledger must refuse its names before it writes a file, and the
// program before it makes a missing one. Once the files are open and
// locked, what they are is judged by their disk identities
// (ledger_identity.h): a link, a file that changed between the look and the
// opening, and a history with a second name are found there.
//
// A drive letter and colon in front (B:DEMO) are accepted and dropped: every
// drive is the working folder, so B:DEMO and DEMO are one ledger.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/file_seam.h"
#include "services/spool_printer_port.h"
#include "shell/ledger_layout.h"

namespace brambledge {

enum class BaseNameRefusal {
  kNone,
  kBadFileName,    // "Bad file number"
  kDevice,         // the name is a device's
  kPrinterSpool,   // a file would be the printer's spool file
  kOtherLedger,    // a file belongs to another existing ledger
  kSharedFile,     // two of the three files are one disk file
  kHistoryLinked,  // the history has a second name, which may be another ledger's
};

struct LedgerNames {
  BaseNameRefusal refusal = BaseNameRefusal::kNone;
  LedgerFileNames files;  // set when refusal is kNone, empty otherwise
};

// The three file names of the ledger baseName, or why it is refused. Looks at
// the folder (which files exist, and which are the same disk file) through
// the seam but creates and changes nothing.
LedgerNames ledgerFileNames(std::string_view baseName, std::string_view spoolPath, FileSeam& seam);

// The base name without a drive letter and colon in front (B:DEMO gives
// DEMO): every drive is the working folder. Commands that read an existing
// ledger by its base name take it through here, as the program does.
std::string_view withoutDrive(std::string_view baseName);

// True when `path` names a file as the spool `spoolPath` is named. No ledger
// may name a file so (the name rules refuse it), so a stray file such as
// LPT1.PR beside a spool makes no ledger of which the spool would be the
// company file: a scan for ledgers' files passes such a file over.
bool isNamedAsTheSpool(std::string_view path, std::string_view spoolPath = kDefaultSpoolPath);

// Every existing ledger whose journal is in `folder`, by its file names
// (the folder's path, "/", the file name): true and the ledgers in
// `ledgers`, or false and errno when the folder cannot be read.
bool ledgersIn(const std::string& folder, FileSeam& seam, std::vector<LedgerFileNames>& ledgers);

// The message for a refusal, in the program's words: for kBadFileName the
// fatal error's own message, "Bad file number"; "" for kNone.
std::string_view refusalMessage(BaseNameRefusal refusal);

}  // namespace brambledge
