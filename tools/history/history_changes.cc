/*
 * Takes a recorded change back in one of two ways: by restoring one record in place, or by writing
 * a new ledger that holds the three files as they stood before the change. Both lock the ledger,
 * verify its history against the files and refuse when a finding stands in the way, before they
 * write what was asked for. The undo needs the exclusive lock, first completes changes that a
 * crash kept from the files, and is itself recorded as a change. The new ledger needs only a
 * shared lock on the old one.
 */
#include "history_changes.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "common/command_error.h"
#include "common/held_signals.h"
#include "common/history_check.h"
#include "common/ledger_history_file.h"
#include "common/new_ledger.h"
#include "services/fatal.h"
#include "services/record_file.h"
#include "shell/history_entry.h"
#include "shell/history_reader.h"
#include "shell/ledger_history.h"
#include "shell/ledger_lock.h"
#include "shell/ledger_names.h"

namespace brambledge {

namespace {

constexpr const char* kCommand = "brambledge-history";

using Kind = HistoryFinding::Kind;

// A finding about the history itself: no entry of it can be trusted then.
bool aboutTheHistory(const HistoryFinding& finding) {
  // File number 0 ties a finding to none of the ledger's files. Notes and a differing anchor do
  // not count here.
  return finding.fileNumber == 0 && !finding.isNote() && finding.kind != Kind::kAnchorDiffers;
}

// With changes 1 to 7, asking for 9 gives "there is no change 9: the history holds changes 1 to
// 7". No head, or a head numbered 0, gives "none".
std::string noChange(std::uint64_t number, const HistoryVerdict& verdict) {
  const std::uint64_t last = verdict.head ? verdict.head->number : 0;
  return "there is no change " + std::to_string(number) + ": the history holds " +
         (last == 0 ? std::string("none") : "changes 1 to " + std::to_string(last));
}

std::string placeOf(int fileNumber, int recordNumber) {
  return "record " + std::to_string(recordNumber) + " of the " + fileWord(fileNumber) + " file";
}

// Entry `number` of the history, read at its place; none when it is not a
// change numbered so.
std::optional<HistoryEntry> changeAt(const LedgerFileNames& names, std::uint64_t number,
                                     FileSeam& seam) {
  const int descriptor = retryInterrupted([&] {
    return seam.open(names.history.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  });
  if (descriptor < 0) {
    throw systemFailure(FailureKind::kCannotOpen, names.history, errno);
  }
  std::string bytes(kHistoryEntryLength, '\0');
  const ssize_t got = retryInterrupted([&] {
    // Place 0 is the start entry's, so change 3 begins three entry lengths into the file.
    return seam.pread(descriptor, bytes.data(), bytes.size(),
                      static_cast<off_t>(number * kHistoryEntryLength));
  });
  // Saved before close, which may set errno anew.
  const int error = errno;
  seam.close(descriptor);
  if (got < 0) throw systemFailure(FailureKind::kCannotRead, names.history, error);
  if (static_cast<std::size_t>(got) != bytes.size()) return std::nullopt;
  std::optional<HistoryEntry> entry = parseEntry(bytes);
  if (!entry || entry->isStart() || static_cast<std::uint64_t>(entry->number) != number) {
    return std::nullopt;
  }
  return entry;
}

// The latest change after `number` to the same record, or none.
std::optional<std::uint64_t> laterChange(const LedgerFileNames& names, const HistoryEntry& change,
                                         FileSeam& seam) {
  const int descriptor = retryInterrupted([&] {
    return seam.open(names.history.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  });
  if (descriptor < 0) {
    throw systemFailure(FailureKind::kCannotOpen, names.history, errno);
  }
  HistoryReader reader(seam, descriptor);
  std::optional<std::uint64_t> later;
  // Reads on to the end of the history and lets each match replace the last: with changes 4, 6 and
  // 9 to one record, change 4 gives 9. Bytes that are no entry are passed over.
  while (const std::optional<std::string_view> bytes = reader.next()) {
    const std::optional<HistoryEntryView> entry = viewEntry(*bytes);
    if (entry && !entry->isStart() && entry->number > static_cast<std::uint64_t>(change.number) &&
        entry->fileNumber == change.fileNumber &&
        entry->recordNumber == static_cast<std::uint64_t>(change.recordNumber)) {
      later = entry->number;
    }
  }
  // The loop ends at the end of the file and after a failed read alike; only the error tells them
  // apart, and without this check a later change could be missed.
  const int error = reader.osError();
  seam.close(descriptor);
  if (error != 0) throw systemFailure(FailureKind::kCannotRead, names.history, error);
  return later;
}

}  // namespace

std::string undoChange(const LedgerFileNames& names, std::int64_t number, bool force,
                       FileSeam& seam) {
  const std::string nothing = "nothing is undone";
  // One lock spans the checks and the write, so no other program that takes it can change the
  // record in between.
  LedgerLock lock(LockMode::kExclusive, seam);
  lockLedger(lock, names, nothing);
  RecordFiles files(seam);
  LedgerHistory history(seam, kCommand);
  try {
    openLockedLedgerFiles(files, lock, names);
    history.setLedger(names, lock.descriptorOf(names.history));
    // An opening for writing: what a crash kept from the files is written
    // first, as the program writes it.
    history.completeCommittedChanges(files);
  } catch (const ProgramStop& stop) {
    throw ledgerUnreadable(names.journal, stop);
  }
  // Verified only after the completion above, else records still missing after a crash would count
  // as differences.
  const std::optional<HistoryVerdict> verdict = verifyLedgerHistory(names, seam);
  if (!verdict) throw refusal("the ledger \"" + names.journal + "\" has no history");
  for (const HistoryFinding& finding : verdict->findings) {
    if (aboutTheHistory(finding)) {
      throw refusal("the history does not hold together (" + finding.text + "); " + nothing);
    }
  }
  const auto wanted = static_cast<std::uint64_t>(number);
  const std::optional<HistoryEntry> change = changeAt(names, wanted, seam);
  if (!change) throw refusal(noChange(wanted, *verdict));
  const std::string place = placeOf(change->fileNumber, change->recordNumber);
  if (!change->before) {
    throw refusal("change " + std::to_string(number) + " added " + place +
                  " and overwrote nothing; --before " + std::to_string(number) +
                  " gives the ledger as it stood before it");
  }
  // The record must be what the history says it is: an outside change is
  // never undone over, whatever is given.
  for (const HistoryFinding& finding : verdict->findings) {
    // A file cut short concerns each record from the finding's item on: an item of 12 touches
    // records 12 and 15 but not 11. Other findings concern only the record they name.
    const bool thisRecord = finding.fileNumber == change->fileNumber &&
                            (finding.item == static_cast<std::uint64_t>(change->recordNumber) ||
                             (finding.kind == Kind::kFileCutShort &&
                              finding.item <= static_cast<std::uint64_t>(change->recordNumber)));
    if (thisRecord && !finding.isNote()) {
      throw refusal(finding.text + "; " + nothing);
    }
  }
  // --force lifts this refusal alone. The whole record goes back to its bytes before the change,
  // so with changes 4 and 9 to one record, forcing 4 undoes the effect of 9 too.
  if (const std::optional<std::uint64_t> later = laterChange(names, *change, seam);
      later && !force) {
    throw refusal("change " + std::to_string(*later) + " changed " + place + " after change " +
                  std::to_string(number) + ": give --force to undo it all the same");
  }

  try {
    if (!files.storedRecord(change->fileNumber, change->recordNumber)) {
      throw refusal(place + " is no longer in the file: " + nothing);
    }
    // A layout of one field as long as the record, so that the bytes go back as they were, without
    // regard to the record's own fields.
    const Field whole =
        files.bindLayout(change->fileNumber, {static_cast<std::size_t>(kRecordLength)})[0];
    files.storeLeft(whole, *change->before);
    // The entry and its record, one after the other, as a signal cannot
    // part them.
    const HeldSignals held;
    // The history gets the undo as a change of its own, marked kUndoOperation.
    writeLedgerRecord(files, history, change->fileNumber, change->recordNumber, kUndoOperation);
    // Closed inside the try block, so that a failure at this point too is reported as not undone.
    files.closeAll();
  } catch (const ProgramStop& stop) {
    throw CommandError(Failure{.kind = FailureKind::kLedgerUnwritten,
                               .ledger = names.journal,
                               .detail = "change " + std::to_string(number) + " is not undone",
                               .programReason = stop.reportLine()});
  }
  return "change " + std::to_string(number) + " undone: " + place + " is as it stood before it\n";
}

std::string writeLedgerBefore(const LedgerFileNames& names, std::int64_t number,
                              const std::string& newBase, FileSeam& seam) {
  const std::string nothing = "nothing is written";
  // A shared lock is enough: the ledger itself is only read here.
  LedgerLock lock(LockMode::kShared, seam);
  lockLedger(lock, names, nothing);
  const auto wanted = static_cast<std::uint64_t>(number);
  const std::optional<HistoryVerdict> verdict =
      verifyLedgerHistory(names, seam, {std::nullopt, wanted});
  if (!verdict) throw refusal("the ledger \"" + names.journal + "\" has no history");
  // Stricter than the undo: all three files are rebuilt, so a finding about any record stops it,
  // not just one about a single record.
  for (const HistoryFinding& finding : verdict->findings) {
    if (!finding.isNote()) {
      throw refusal("the history and the files disagree (" + finding.text + "); " + nothing);
    }
  }
  if (!verdict->head || verdict->head->number < wanted) throw refusal(noChange(wanted, *verdict));
  const LedgerNames newNames = ledgerFileNames(newBase, kDefaultSpoolPath, seam);
  if (newNames.refusal != BaseNameRefusal::kNone) {
    throw refusal("the ledger \"" + newBase +
                  "\" cannot be named so: " + std::string(refusalMessage(newNames.refusal)));
  }
  // A run stopped while writing that ledger is mended first, as
  // brambledge-close mends its own: a run stopped while naming the files had
  // written them whole, so that ledger is done; one stopped before leaves
  // only files to remove.
  std::string mendedText;
  if (const auto mended = mendUnfinishedLedger(newNames.files, seam)) {
    if (mended->what == MendedLedger::kFinished) return mended->message + "\n";
    mendedText = mended->message + "\n";
  }
  // Looked for after the mending, since the remains of a stopped run would count as existing
  // files.
  if (const auto file = existingFile(newNames.files, seam)) {
    throw refusal(*file + " exists already: a ledger is never written over");
  }

  LedgerRecords records;
  // The order is that of file numbers 1 to 3, which verdict->before follows as well; changing it
  // would put records in the wrong file.
  const std::array<std::vector<std::string>*, 3> lists = {&records.journal, &records.chart,
                                                          &records.company};
  for (std::size_t i = 0; i < lists.size(); ++i) {
    const std::string file = (*verdict->before)[i].value_or("");
    // The new ledger holds what the old one held, byte for byte: a last
    // record cut short cannot be written as it was, so it is refused.
    if (file.size() % kRecordLength != 0) {
      throw refusal("the " + fileWord(static_cast<int>(i) + 1) + " file before change " +
                    std::to_string(number) + " ends in a record cut short (" +
                    std::to_string(file.size() % kRecordLength) + " bytes): " + nothing);
    }
    for (std::size_t at = 0; at < file.size(); at += kRecordLength) {
      lists[i]->push_back(file.substr(at, kRecordLength));
    }
  }
  writeNewLedger(records, newNames.files, seam, {kCommand, kBeforeOperation});
  return mendedText + "the ledger \"" + newNames.files.journal + "\" is written as \"" +
         names.journal + "\" stood before change " + std::to_string(number) + "\n";
}

}  // namespace brambledge
