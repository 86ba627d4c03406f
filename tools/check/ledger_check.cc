#include "ledger_check.h"

#include <sys/stat.h>

#include <cerrno>

#include "balance_finding.h"
#include "common/command_error.h"
#include "common/history_check.h"
#include "common/ledger_history_file.h"
#include "common/ledger_reader.h"
#include "common/output_text.h"
#include "left_files.h"
#include "record_findings.h"
#include "services/fatal.h"
#include "services/path_parts.h"

namespace brambledge {

namespace {

// The history's findings, as brambledge-history --verify gives them.
void addHistoryFindings(FileSeam& seam, const LedgerFileNames& names,
                        std::vector<Finding>& findings) {
  const std::optional<HistoryVerdict> verdict = verifyLedgerHistory(names, seam);
  if (!verdict) {
    // No history to read, but a name may stand there: a link leading
    // nowhere, which the program refuses.
    struct stat status {};
    if (seam.lstat(names.history.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
      findings.push_back({"files", "the history " + quotedName(names.history) +
                                       " is a link that leads nowhere: the program refuses the "
                                       "ledger"});
    }
    return;
  }
  for (const HistoryFinding& finding : verdict->findings) {
    findings.push_back({"history", finding.text, finding.isNote()});
  }
  if (verdict->findingsLeftOut > 0) {
    findings.push_back({"history", std::to_string(verdict->findingsLeftOut) +
                                       " more findings left out: brambledge-history --verify "
                                       "lists the same"});
  }
}

// The files a stopped command left beside the ledger. Under the ledger's
// lock no command is at work on them: the import holds the lock exclusive
// while its new journal stands, and no command writes a new ledger under
// the name of one that exists.
void addLeftFiles(FileSeam& seam, const LedgerFileNames& names, std::vector<Finding>& findings) {
  const std::string folder = folderOf(names.journal);
  std::vector<std::string> folderNames;
  if (seam.listFolder(folder.c_str(), folderNames) != 0) {
    throw systemFailure(FailureKind::kCannotListFolder, folder, errno);
  }
  const std::string prefix = folder == "." ? "" : folder + "/";
  for (const std::string& file : leftFilesOf(names, folderNames)) {
    findings.push_back(leftFileFinding(prefix + file));
  }
}

}  // namespace

Finding leftFileFinding(const std::string& fileName) {
  return {"files", quotedName(fileName) + " was left by a command that was stopped while writing"};
}

std::vector<Finding> checkLedger(const std::string& baseName, FileSeam& seam) {
  std::vector<Finding> findings;
  std::vector<Finding> held;
  try {
    const StoredLedger ledger =
        readStoredLedger(baseName, seam, [&](const StoredLedger&, const LedgerFileNames& names) {
          addHistoryFindings(seam, names, held);
          addLeftFiles(seam, names, held);
        });
    findings = recordFindings(ledger);
    findings.insert(findings.end(), held.begin(), held.end());
    if (auto balance = balanceFinding(ledger)) findings.push_back(std::move(*balance));
  } catch (const ProgramStop& stop) {
    throw ledgerUnreadable(baseName, stop);
  }
  return findings;
}

}  // namespace brambledge
