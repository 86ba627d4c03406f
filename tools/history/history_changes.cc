#include "history_changes.h"

#include <algorithm>
#include <vector>

#include "common/held_signals.h"
#include "common/history_check.h"
#include "common/history_error.h"
#include "common/ledger_history_file.h"
#include "common/new_ledger.h"
#include "services/fatal.h"
#include "services/record_file.h"
#include "shell/history_entry.h"
#include "shell/ledger_history.h"
#include "shell/ledger_lock.h"
#include "shell/ledger_names.h"

namespace brambledge {

namespace {

constexpr const char* kCommand = "brambledge-history";

// The history's changes, from a chain that holds: entries changed, taken
// out or put in cannot be trusted to put anything back. A crash's marks
// are no reason to refuse.
std::vector<HistoryEntry> trustedChanges(const LedgerFileNames& names, FileSeam& seam,
                                         const std::string& nothing) {
  std::optional<std::string> bytes = readWholeFile(seam, names.history);
  if (!bytes) throw HistoryError("the ledger \"" + names.journal + "\" has no history");
  const HistoryBytes history{std::move(*bytes)};
  for (const HistoryFinding& finding : checkHistory(history, readLedgerFiles(seam, names))) {
    using Kind = HistoryFinding::Kind;
    if (finding.kind == Kind::kUnreadableEntry || finding.kind == Kind::kEntryMissing ||
        finding.kind == Kind::kChainBroken) {
      throw HistoryError("the history does not hold together (" + finding.text + "): " + nothing);
    }
  }
  return historyChanges(history);
}

const HistoryEntry& changeNumbered(const std::vector<HistoryEntry>& changes, std::int64_t number) {
  const auto found = std::find_if(changes.begin(), changes.end(), [&](const HistoryEntry& change) {
    return change.number == number;
  });
  if (found == changes.end()) {
    throw HistoryError("there is no change " + std::to_string(number) + ": the history holds " +
                       (changes.empty() ? std::string("none")
                                        : "changes 1 to " + std::to_string(changes.back().number)));
  }
  return *found;
}

std::string placeOf(const HistoryEntry& change) {
  return "record " + std::to_string(change.recordNumber) + " of the " +
         fileWord(change.fileNumber) + " file";
}

}  // namespace

std::string undoChange(const LedgerFileNames& names, std::int64_t number, bool force,
                       FileSeam& seam) {
  LedgerLock lock(LockMode::kExclusive, seam);
  lockLedger(lock, names, "nothing is undone");
  const std::vector<HistoryEntry> changes = trustedChanges(names, seam, "nothing is undone");
  const HistoryEntry& change = changeNumbered(changes, number);
  if (!change.before) {
    throw HistoryError("change " + std::to_string(number) + " added " + placeOf(change) +
                       " and overwrote nothing; --before " + std::to_string(number) +
                       " gives the ledger as it stood before it");
  }
  const auto later = std::find_if(changes.begin(), changes.end(), [&](const HistoryEntry& other) {
    return other.number > number && other.fileNumber == change.fileNumber &&
           other.recordNumber == change.recordNumber;
  });
  if (later != changes.end() && !force) {
    throw HistoryError("change " + std::to_string(later->number) + " changed " + placeOf(change) +
                       " after change " + std::to_string(number) +
                       ": give --force to undo it all the same");
  }

  try {
    RecordFiles files(seam);
    openLockedLedgerFiles(files, lock, names);
    LedgerHistory history(seam, kCommand);
    history.setLedger(names, lock.descriptorOf(names.history));
    // Put back past the file's end, the records between would be zero bytes.
    if (!files.storedRecord(change.fileNumber, change.recordNumber)) {
      throw HistoryError(placeOf(change) +
                         " is no longer in the file: it was cut short outside the program; "
                         "nothing is undone");
    }
    const Field whole =
        files.bindLayout(change.fileNumber, {static_cast<std::size_t>(kRecordLength)})[0];
    files.storeLeft(whole, *change.before);
    // The entry and its record, one after the other, as a signal cannot
    // part them.
    const HeldSignals held;
    writeLedgerRecord(files, history, change.fileNumber, change.recordNumber, kUndoOperation);
  } catch (const ProgramStop& stop) {
    throw HistoryError("cannot undo change " + std::to_string(number) + ": " +
                       std::string(errorMessage(stop.errorNumber())));
  }
  return "change " + std::to_string(number) + " undone: " + placeOf(change) +
         " is as it stood before it\n";
}

std::string writeLedgerBefore(const LedgerFileNames& names, std::int64_t number,
                              const std::string& newBase, FileSeam& seam) {
  LedgerLock lock(LockMode::kShared, seam);
  lockLedger(lock, names, "nothing is written");
  const std::vector<HistoryEntry> changes = trustedChanges(names, seam, "nothing is written");
  changeNumbered(changes, number);
  const LedgerNames newNames = ledgerFileNames(newBase, kDefaultSpoolPath, seam);
  if (newNames.refusal != BaseNameRefusal::kNone) {
    throw HistoryError("the ledger \"" + newBase +
                       "\" cannot be named so: " + std::string(refusalMessage(newNames.refusal)));
  }
  // A run stopped while writing that ledger is mended first, as
  // brambledge-close mends its own: a run stopped while naming the files had
  // written them whole, so that ledger is done; one stopped before leaves
  // only files to remove.
  std::string mendedText;
  try {
    if (const auto mended = mendUnfinishedLedger(newNames.files, seam)) {
      if (mended->what == MendedLedger::kFinished) return mended->message + "\n";
      mendedText = mended->message + "\n";
    }
  } catch (const NewLedgerError& error) {
    throw HistoryError(error.what());
  }
  try {
    if (const auto file = existingFile(newNames.files, seam)) {
      throw HistoryError(*file + " exists already: a ledger is never written over");
    }
  } catch (const NewLedgerError& lookFailed) {
    throw HistoryError(lookFailed.what());
  }

  LedgerFileBytes files = readLedgerFiles(seam, names);
  for (auto change = changes.rbegin(); change != changes.rend() && change->number >= number;
       ++change) {
    rollBack(files, *change);
  }
  LedgerRecords records;
  const std::array<std::vector<std::string>*, 3> lists = {&records.journal, &records.chart,
                                                          &records.company};
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string file = files[i].value_or("");
    // A last record cut short is no record: the program does not count it.
    for (std::size_t at = 0; at + kRecordLength <= file.size(); at += kRecordLength) {
      lists[i]->push_back(file.substr(at, kRecordLength));
    }
  }
  try {
    writeNewLedger(records, newNames.files, seam, {kCommand, kBeforeOperation});
  } catch (const NewLedgerError& error) {
    throw HistoryError(error.what());
  }
  return mendedText + "the ledger \"" + newNames.files.journal + "\" is written as \"" +
         names.journal + "\" stood before change " + std::to_string(number) + "\n";
}

}  // namespace brambledge
