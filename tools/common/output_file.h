// The file a companion command writes (an export, a PDF): never written
// through a link into a file of the books or the printer's spool, and never
// left half written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brambledge {

// A file of the books or the printer's spool that an output would be.
struct KeptFile {
  enum class Kind { kPrinterSpool, kLedgerFile };
  Kind kind;
  std::string path;    // the spool's or the ledger file's path
  std::string ledger;  // for kLedgerFile, the ledger's base name as ledgerWithFile gives it
  // The output is a symbolic link, or a hard link of another name.
  bool throughLink = false;
};

// The kept file that the disk file `output` leads to is (the same device and
// inode, through any symbolic or hard link): LPT1.PRN in the working folder,
// or a file named LPT1.PRN or a file of an existing ledger (ledgerWithFile)
// in the output's folder or in the folder of the file it leads to. None when
// output leads to no file or to none of those. A hard link kept in another
// folder, as backup tools keep them, is not looked for.
std::optional<KeptFile> keptFileAt(const std::string& output);

// The file of an existing ledger that `path` leads to, found as keptFileAt
// finds one, whether or not the file is also reached as LPT1.PRN (a spool
// that is a link to a ledger's file is still that file).
std::optional<KeptFile> ledgerFileAt(const std::string& path);

// Writes `bytes` as the file `output`: into a new file beside it (output's
// name, a "~" and six letters), synced, then renamed over output and the
// folder synced. A link at output is replaced by the file, never written
// through; a failure, a file-size limit or an ending signal
// (ending_signals.h) leaves output as it was and no temporary file. An
// output that is a device or a pipe (/dev/stdout, a shell's process
// substitution) is written as it stands; one that is a folder gives
// EISDIR. Returns 0, or the errno of the failure.
int replaceFileWith(const std::string& output, std::string_view bytes);

}  // namespace brambledge
