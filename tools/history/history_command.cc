#include "history_command.h"

#include "common/history_check.h"
#include "common/history_error.h"
#include "common/ledger_history_file.h"
#include "history_changes.h"
#include "history_list.h"
#include "shell/ledger_layout.h"

namespace brambledge {

namespace {

HistoryResult verify(const LedgerFileNames& names, FileSeam& seam) {
  LedgerLock lock(LockMode::kShared, seam);
  lockLedger(lock, names, "nothing is checked");
  std::optional<std::string> bytes = readWholeFile(seam, names.history);
  if (!bytes) return {0, "\"" + names.journal + "\" has no history yet: nothing to check\n"};
  const HistoryBytes history{std::move(*bytes)};
  const std::vector<HistoryFinding> findings = checkHistory(history, readLedgerFiles(seam, names));
  HistoryResult result;
  for (const HistoryFinding& finding : findings) result.text += finding.text + "\n";
  result.status = findings.empty() ? 0 : 1;
  if (findings.empty()) {
    const std::size_t changes = history.entryCount() == 0 ? 0 : history.entryCount() - 1;
    result.text = "the history of \"" + names.journal +
                  "\" is whole and its files agree: " + std::to_string(changes) + " changes\n";
  }
  return result;
}

HistoryResult list(const LedgerFileNames& names, const ListFilter& filter, FileSeam& seam) {
  LedgerLock lock(LockMode::kShared, seam);
  lockLedger(lock, names, "nothing is listed");
  std::optional<std::string> bytes = readWholeFile(seam, names.history);
  HistoryResult result;
  if (!bytes) return result;
  for (const std::string& line :
       listChanges(historyChanges(HistoryBytes{std::move(*bytes)}), filter)) {
    result.text += line + "\n";
  }
  return result;
}

}  // namespace

HistoryResult runHistory(const HistoryOptions& options, FileSeam& seam) {
  const LedgerFileNames names = fileNamesOf(options.base);
  if (!readWholeFile(seam, names.journal)) {
    throw HistoryError("there is no ledger \"" + options.base + "\": its journal is not there");
  }
  switch (options.action) {
    case HistoryOptions::Action::kList:
      return list(names, options.filter, seam);
    case HistoryOptions::Action::kVerify:
      return verify(names, seam);
    case HistoryOptions::Action::kUndo:
      return {0, undoChange(names, options.change, options.force, seam)};
    case HistoryOptions::Action::kBefore:
      return {0, writeLedgerBefore(names, options.change, options.newBase, seam)};
  }
  return {};
}

}  // namespace brambledge
