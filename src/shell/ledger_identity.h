// What a ledger's files are, judged by their disk identities (device and
// inode, from the descriptors the program opened and locked) rather than by
// their names: a link, a hard link or a name changed after the name rules
// looked at it cannot make one of them the printer's spool file or a file of
// another ledger.
#pragma once

#include <string_view>
#include <vector>

#include "services/file_seam.h"
#include "shell/ledger_layout.h"
#include "shell/ledger_names.h"

namespace brambledge {

// Why the ledger of the files `names`, held with the identities `held` (in
// the order of ledgerFiles), may not be used:
//   - kPrinterSpool when one of them is the file the spool path leads to;
//   - kOtherLedger when one of them is a file of another existing ledger
//     whose journal is in the folder of one of the names or, for a name
//     that is a symbolic link, in the folder of the file it leads to. A
//     ledger whose every file is the held file of the same role is this
//     ledger under other names, not another. A file is never refused for
//     having other names elsewhere (a backup's hard links).
//   - kBadFileName when a name that is a link no longer leads to the file
//     held: it changed while the ledger was being opened.
// kNone otherwise. A folder that cannot be read is the fatal error the
// mapping gives for it at an opening.
BaseNameRefusal identityRefusal(const LedgerFileNames& names, const std::vector<DiskIdentity>& held,
                                std::string_view spoolPath, FileSeam& seam);

// True when the file known by `spool`, opened as the printer's spool
// `spoolPath`, is a file of an existing ledger whose journal is in the
// spool's folder or, when spoolPath is a link, in the folder of the file it
// leads to: the program's own ledger or another one, reached through a
// symbolic or a hard link. True as well when one of those folders or files
// cannot be looked at: the spool cannot then be told apart from the books.
bool spoolIsALedgerFile(const std::string& spoolPath, const DiskIdentity& spool, FileSeam& seam);

}  // namespace brambledge
