#include "common/history_check.h"

#include <map>
#include <optional>
#include <set>
#include <utility>

#include "services/sha256.h"
#include "shell/import_runs.h"

namespace brambledge {

namespace {

using Kind = HistoryFinding::Kind;
using RecordKey = std::pair<int, int>;  // file number, record number

std::string placeOf(const HistoryEntry& change) {
  return fileWord(change.fileNumber) + " record " + std::to_string(change.recordNumber);
}

std::string changeName(const HistoryEntry& change) {
  return "change " + std::to_string(change.number);
}

// A change whose entry was made but whose record never reached the file.
HistoryFinding notWritten(const HistoryEntry& change) {
  return {Kind::kNotWritten, changeName(change) + " (" + placeOf(change) +
                                 ") was never written to the file: the program stopped before "
                                 "writing it (a crash, or a write that failed)"};
}

// The chain from entry 0: each entry's digest after the one stored before
// it, so that one break is told once.
void checkChain(const HistoryBytes& history, std::vector<HistoryFinding>& findings) {
  std::string previous(kDigestBeforeFirstEntry);
  std::int64_t expected = 0;
  for (std::size_t i = 0; i < history.entryCount(); ++i) {
    const std::string_view bytes = history.entry(i);
    const std::optional<HistoryEntry> entry = parseEntry(bytes);
    const std::string at = "entry " + std::to_string(i);
    if (!entry) {
      findings.push_back(
          {Kind::kUnreadableEntry,
           at + ": not a history entry: the history was changed outside the program"});
      previous = std::string(storedDigest(bytes));
      ++expected;
      continue;
    }
    if (entry->number != expected) {
      findings.push_back(
          {Kind::kEntryMissing,
           entry->number > expected
               ? "entries " + std::to_string(expected) + " to " +
                     std::to_string(entry->number - 1) + " are missing"
               : at + " holds change " + std::to_string(entry->number) + ": an entry was put in"});
      expected = entry->number;
    } else if (chainedDigest(bytes, previous) != entry->digest) {
      findings.push_back(
          {Kind::kChainBroken, at + ": the chain is broken: the entry was changed, or one before "
                                    "it taken out or put in"});
    }
    if ((i == 0) != entry->isStart()) {
      findings.push_back({Kind::kUnreadableEntry,
                          at + (i == 0 ? ": the history does not begin with its start entry"
                                       : ": a start entry after the beginning")});
    }
    previous = entry->digest;
    ++expected;
  }
  if (history.cutShort() != 0) {
    findings.push_back(
        {Kind::kCutShort, "entry " + std::to_string(history.entryCount()) + " is cut short (" +
                              std::to_string(history.cutShort()) +
                              " bytes): a crash while it was written; its change was never made"});
  }
}

// Each change's record before it against what the changes before it left.
void checkSequence(const std::vector<HistoryEntry>& changes, std::vector<HistoryFinding>& findings,
                   std::map<RecordKey, const HistoryEntry*>& lastChange) {
  for (const HistoryEntry& change : changes) {
    const RecordKey key{change.fileNumber, change.recordNumber};
    const auto found = lastChange.find(key);
    if (found != lastChange.end()) {
      const HistoryEntry& earlier = *found->second;
      if (change.before != std::optional<std::string>(earlier.after)) {
        if (change.before == earlier.before) {
          findings.push_back(notWritten(earlier));
        } else {
          findings.push_back({Kind::kChangedOutside,
                              placeOf(change) + " was changed outside the program between " +
                                  changeName(earlier) + " and " + changeName(change)});
        }
      }
    }
    lastChange[key] = &change;
  }
}

// The entries of imports whose new journal never took the journal's name
// (import_runs.h): their records were never written.
std::set<std::int64_t> unfinishedImports(const std::vector<HistoryEntry>& changes,
                                         const LedgerFileBytes& files) {
  std::set<std::int64_t> unfinished;
  const auto note = [&](const std::optional<ImportRun>& run) {
    if (!run || run->taken) return;
    for (const ImportRun::Record& record : run->records) unfinished.insert(record.change);
  };
  ImportRuns runs;
  for (const HistoryEntry& change : changes) note(runs.follow(change));
  const std::optional<std::string>& journal = files[kJournalFile - 1];
  note(runs.finish(journal ? journal->size() : 0));
  return unfinished;
}

bool sameAsStarted(const std::optional<std::string>& file,
                   const std::optional<std::string>& digest) {
  if (!digest) return !file || file->empty();
  return file && sha256Hex(*file) == *digest;
}

}  // namespace

std::vector<HistoryFinding> checkHistory(const HistoryBytes& history,
                                         const LedgerFileBytes& files) {
  std::vector<HistoryFinding> findings;
  checkChain(history, findings);
  if (history.entryCount() == 0) return findings;

  const std::vector<HistoryEntry> changes = historyChanges(history);
  std::map<RecordKey, const HistoryEntry*> lastChange;
  checkSequence(changes, findings, lastChange);

  // The records as the files hold them now.
  const HistoryEntry* const lastOfAll = changes.empty() ? nullptr : &changes.back();
  const std::set<std::int64_t> unfinished = unfinishedImports(changes, files);
  for (const auto& [key, change] : lastChange) {
    const std::optional<std::string>& file = files[static_cast<std::size_t>(key.first - 1)];
    const std::optional<std::string> now = file ? recordIn(*file, key.second) : std::nullopt;
    if (now == change->after) continue;
    if ((change == lastOfAll || unfinished.contains(change->number)) && now == change->before) {
      findings.push_back(notWritten(*change));
    } else {
      findings.push_back(
          {Kind::kChangedOutside,
           placeOf(*change) + " was changed outside the program after " + changeName(*change)});
    }
  }

  // Rolled back through every change, each file must be as it stood when
  // the history began: this finds what no change touched.
  const std::optional<HistoryEntry> start = parseEntry(history.entry(0));
  if (!start || !start->isStart()) return findings;
  LedgerFileBytes rolled = files;
  for (auto change = changes.rbegin(); change != changes.rend(); ++change)
    rollBack(rolled, *change);
  for (std::size_t i = 0; i < rolled.size(); ++i) {
    if (sameAsStarted(rolled[i], start->fileDigests[i])) continue;
    findings.push_back(
        {Kind::kStartDiffers, "the " + fileWord(static_cast<int>(i) + 1) +
                                  " file was changed outside the program where no change of the "
                                  "history shows it"});
  }
  return findings;
}

}  // namespace brambledge
