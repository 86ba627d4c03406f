// What an open file is to the books, judged by its disk identity (device
// and inode, from the descriptor it was opened on) rather than by its name:
// a link, a hard link or a name changed after the name rules looked at it
// cannot make a file of one ledger another ledger's, the printer's spool a
// ledger's file, or an output or a spool one of them. This is the one rule:
// the program, every command that writes or reads a ledger, every output a
// command writes and the spool all ask findKeptFile.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/file_seam.h"
#include "shell/ledger_layout.h"
#include "shell/ledger_names.h"

namespace brambledge {

class LedgerLock;

// A file open on a descriptor, by the name it was opened with, with the
// identity its descriptor gives.
struct OpenFile {
  std::string path;
  DiskIdentity identity;
};

// The open file's descriptor's identity, as fstat gives it: 0, or errno.
int openFileOn(FileSeam& seam, int descriptor, const std::string& path, OpenFile& file);

// A file the books keep: the printer's spool, or one of the four files of a
// ledger (its journal, chart, company file or history).
struct KeptFile {
  enum class Kind { kPrinterSpool, kLedgerFile };
  Kind kind = Kind::kLedgerFile;
  std::string path;          // the name the kept file has as such
  std::string ledger;        // for kLedgerFile, the ledger's base name
  std::size_t openFile = 0;  // which of the open files it is
  // The open file's name is a symbolic link, or a name other than the kept
  // one (a hard link).
  bool throughLink = false;
};

struct KeptFileQuestion {
  std::vector<OpenFile> files;
  // The spool's path: the spool and any file named as it in a folder
  // looked in are spools when lookForSpool; a file so named is never taken
  // for a ledger's (the name rules refuse such a ledger name).
  std::string spoolPath;
  bool lookForSpool = true;
  // The asking ledger's own files by role (ledgerFiles, then the history),
  // as its lock holds them: a ledger whose every existing file is the held
  // file of the same role is this ledger under other names, not another.
  std::vector<DiskIdentity> own;
};

struct KeptFileAnswer {
  std::optional<KeptFile> kept;
  // 0, or the errno of a folder or file that could not be looked at; ESTALE
  // when a name that is a link no longer leads to the file open. The open
  // files cannot then be told apart from the books.
  int lookError = 0;
};

// Whether any of the open files is the spool, or a file of an existing
// ledger whose journal is in the folder of its name or, for a name that is
// a symbolic link, in the folder of the file it leads to. A file is never
// found for having other names elsewhere (a backup's hard links in another
// folder are not looked for).
KeptFileAnswer findKeptFile(const KeptFileQuestion& question, FileSeam& seam);

// The program's rule for a ledger its lock holds (every file, and the
// history where it has one): kPrinterSpool when one of them is the spool
// at spoolPath; kOtherLedger when one of them is a file of another ledger
// (findKeptFile); kBadFileName when a link among the names no longer leads
// to the file held; kHistoryLinked when the history has a name besides its
// own, which could be another ledger's history in a folder not looked in;
// kNone otherwise. `lookError` gets the errno of a folder or file that
// could not be looked at (the refusal is then kNone).
BaseNameRefusal identityRefusal(const LedgerFileNames& names, const LedgerLock& lock,
                                std::string_view spoolPath, FileSeam& seam, int& lookError);

// True when the file known by `spool`, opened as the printer's spool
// `spoolPath`, is a file of an existing ledger (findKeptFile): the
// program's own ledger or another one, reached through a symbolic or a hard
// link. True as well when it cannot be told apart from one.
bool spoolIsALedgerFile(const std::string& spoolPath, const DiskIdentity& spool, FileSeam& seam);

}  // namespace brambledge
