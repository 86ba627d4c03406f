#include "common/history_check.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <utility>

#include "common/command_error.h"
#include "services/sha256.h"
#include "shell/history_entry.h"
#include "shell/history_reader.h"
#include "shell/import_runs.h"

namespace brambledge {

namespace {

using Kind = HistoryFinding::Kind;

// Past this many, findings are counted, not kept.
constexpr std::size_t kMostFindings = 1000;

std::string recordPlace(int file, std::uint64_t r) {
  return fileWord(file) + " record " + std::to_string(r);
}

std::string changeName(std::uint64_t number) { return "change " + std::to_string(number); }

// The records "from" to "to" of a file, as a text: "record 5", "records 5 to 7".
std::string recordsText(std::uint64_t from, std::uint64_t to) {
  return from == to ? "record " + std::to_string(from)
                    : "records " + std::to_string(from) + " to " + std::to_string(to);
}

// One record's changes as far as the history has been read.
struct RecordState {
  bool touched = false;
  std::uint64_t latest = 0;        // the place of its latest change
  std::uint64_t latestNumber = 0;  // that change's number
  bool uncommitted = false;        // that change is an import's that never finished
  std::string after;               // what the latest change wrote, in hexadecimal
  std::string before;              // what it overwrote; empty: nothing
  std::uint64_t lengthBefore = 0;  // the file's length before it
  // What the record was before the first change (the start) and before the
  // first change from HistoryCheckOptions::rollBackTo on.
  bool seenFromRollBack = false;
  std::optional<std::string> atStart;
  std::optional<std::string> atRollBack;
};

// One file's length as the changes leave it.
struct FileLength {
  bool known = false;
  std::uint64_t running = 0;
  // The length before each append since the file's last change that was
  // no append: appends that never reached the file (a crash in the programs
  // before the history was their log, an import that stopped) leave the
  // next change finding the file at one of these lengths.
  std::vector<std::uint64_t> appendStarts;
  std::optional<std::uint64_t> atStart;
  std::optional<std::uint64_t> atRollBack;
};

}  // namespace

std::optional<HistoryAnchor> anchorOfText(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view number = text.substr(0, colon);
  const std::string_view digest = text.substr(colon + 1);
  HistoryAnchor anchor;
  const auto [end, error] =
      std::from_chars(number.data(), number.data() + number.size(), anchor.number);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  if (digest.size() != kSha256HexLength ||
      digest.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
    return std::nullopt;
  }
  anchor.digest = digest;
  return anchor;
}

std::string anchorText(const HistoryAnchor& anchor) {
  return std::to_string(anchor.number) + ":" + anchor.digest;
}

bool HistoryVerdict::agrees() const {
  return findingsLeftOut == 0 && std::all_of(findings.begin(), findings.end(),
                                             [](const HistoryFinding& f) { return f.isNote(); });
}

struct HistoryChecker::State {
  HistoryCheckOptions options;
  HistoryVerdict verdict;
  std::uint64_t place = 0;           // of the next entry
  std::uint64_t expectedNumber = 0;  // the number the next entry should have
  std::string previousDigest{kDigestBeforeFirstEntry};
  Sha256 chain;
  std::array<std::optional<std::string>, 3> startDigests;
  bool started = false;  // entry 0 is a start entry
  std::array<std::vector<RecordState>, 3> records;
  std::array<FileLength, 3> lengths;
  ImportRuns importRuns;
  bool anchorSeen = false;
  // A run of like findings on consecutive entries, told as one.
  std::optional<std::pair<Kind, std::string>> run;
  std::uint64_t runFirst = 0, runLast = 0;
  std::vector<HistoryFinding> fileFindings;

  explicit State(HistoryCheckOptions given) : options(std::move(given)) {
    for (int file = kJournalFile; file <= kCompanyFile; ++file) {
      records[static_cast<std::size_t>(file - 1)].resize(
          static_cast<std::size_t>(recordsFileCanHold(file)) + 1);
    }
  }

  void add(std::vector<HistoryFinding>& list, HistoryFinding finding) {
    if (verdict.findings.size() + fileFindings.size() >= kMostFindings) {
      ++verdict.findingsLeftOut;
      return;
    }
    list.push_back(std::move(finding));
  }

  void endRun() {
    if (!run) return;
    const std::string where = runFirst == runLast ? "entry " + std::to_string(runFirst)
                                                  : "entries " + std::to_string(runFirst) + " to " +
                                                        std::to_string(runLast);
    add(verdict.findings, {run->first, 0, runFirst, where + ": " + run->second});
    run.reset();
  }

  // A finding about the entry at `at`, told with those like it just before.
  void entryFinding(Kind kind, std::uint64_t at, std::string reason) {
    if (run && run->first == kind && run->second == reason && runLast + 1 == at) {
      runLast = at;
      return;
    }
    endRun();
    run.emplace(kind, std::move(reason));
    runFirst = runLast = at;
  }

  void finding(HistoryFinding found) {
    endRun();
    add(verdict.findings, std::move(found));
  }

  RecordState& recordOf(int file, std::uint64_t r) {
    return records[static_cast<std::size_t>(file - 1)][static_cast<std::size_t>(r)];
  }

  // The records of an import whose journal never took them were never
  // written (import_runs.h).
  void judged(const std::optional<ImportRun>& run) {
    if (!run || run->taken) return;
    for (const ImportRun::Record& record : run->records) {
      RecordState& state = recordOf(kJournalFile, static_cast<std::uint64_t>(record.recordNumber));
      if (state.latestNumber == static_cast<std::uint64_t>(record.change)) state.uncommitted = true;
    }
  }

  // Each entry's digest over the one stored before it, computed in one
  // reused context and compared raw.
  void takeChain(std::string_view bytes, const std::optional<HistoryEntryView>& entry) {
    const std::string_view stored = storedDigest(bytes);
    bool follows = true;
    if (entry) {
      chain.add(previousDigest);
      chain.add(bytes.substr(0, kHistoryDigestOffset));
      Sha256Digest written;
      bytesOfHex(stored, reinterpret_cast<char*>(written.data()));
      follows = chain.digest() == written;
    }
    if (!follows) {
      entryFinding(Kind::kChainBroken, place,
                   "the chain is broken: the entry was changed, or one before it taken out or "
                   "put in");
    }
    previousDigest.assign(stored);
  }

  void takeNumber(const HistoryEntryView& entry) {
    if (entry.number != expectedNumber) {
      endRun();
      finding(
          {Kind::kMisnumbered, 0, place,
           "entry " + std::to_string(place) + " holds change " + std::to_string(entry.number) +
               (entry.number > expectedNumber
                    ? entry.number - 1 == expectedNumber
                          ? ": change " + std::to_string(expectedNumber) +
                                " was taken out of the history"
                          : ": changes " + std::to_string(expectedNumber) + " to " +
                                std::to_string(entry.number - 1) + " were taken out of the history"
                    : ": an entry was put in, or changes repeated")});
    }
    expectedNumber = entry.number + 1;  // unsigned: the last number wraps, never overflows
  }

  void takeStart(const HistoryEntryView& entry) {
    if (place != 0) {
      entryFinding(Kind::kUnreadableEntry, place,
                   "a start entry after the beginning: the history was changed outside the "
                   "program");
      return;
    }
    started = true;
    for (std::size_t i = 0; i < 3; ++i) {
      if (!entry.fileDigests[i].empty()) startDigests[i] = std::string(entry.fileDigests[i]);
    }
    if (!entry.follows.empty()) {
      verdict.continues = anchorOfText(entry.follows);
    }
  }

  // The file's length before the change, against what the changes before
  // it leave. False for a change no writer makes, a transaction past the
  // journal's end: it is told, and neither its length nor its record is
  // followed.
  bool takeLength(const HistoryEntryView& entry) {
    FileLength& length = lengths[static_cast<std::size_t>(entry.fileNumber - 1)];
    const std::uint64_t r = entry.recordNumber;
    const std::uint64_t start = (r - 1) * kRecordLength;  // r fits its file: no overflow
    bool holds = true;
    if (length.known && entry.lengthBefore != length.running) {
      const auto found =
          std::find(length.appendStarts.begin(), length.appendStarts.end(), entry.lengthBefore);
      if (found != length.appendStarts.end()) {
        length.appendStarts.erase(found, length.appendStarts.end());
      } else {
        entryFinding(Kind::kEntryContradicted, place,
                     "the " + fileWord(entry.fileNumber) + " file's length before it is given as " +
                         std::to_string(entry.lengthBefore) +
                         " bytes, but the changes before it "
                         "leave it at " +
                         std::to_string(length.running));
        holds = false;
      }
    }
    if (entry.before.empty() != (entry.lengthBefore <= start)) {
      entryFinding(Kind::kEntryContradicted, place,
                   recordPlace(entry.fileNumber, r) + " is given as " +
                       (entry.before.empty() ? "new" : "overwritten") + " beside a file of " +
                       std::to_string(entry.lengthBefore) + " bytes");
      holds = false;
    } else if (holds && entry.fileNumber == kJournalFile && start > entry.lengthBefore) {
      // Every writer adds transactions one after another at the journal's
      // end (a length at odds with the chain is told above): one past it
      // would leave a hole of empty records. (The chart may have holes: the
      // program adds an account at any sequence number.)
      entryFinding(Kind::kEntryContradicted, place,
                   recordPlace(entry.fileNumber, r) + " would begin at byte " +
                       std::to_string(start) + " of a file of " +
                       std::to_string(entry.lengthBefore) +
                       " bytes: no program writes past the journal's end");
      return false;
    }
    // Rolled back, a file is as short as any change from then on found it:
    // a later change can find it shorter than an earlier one left it, when
    // that one's record never reached the file.
    const auto shortest = [&](std::optional<std::uint64_t>& at) {
      at = std::min(at.value_or(entry.lengthBefore), entry.lengthBefore);
    };
    // A LENGTH at odds with the chain is told above, and rolls nothing back.
    if (holds || !length.known) {
      shortest(length.atStart);
      if (options.rollBackTo && entry.number >= *options.rollBackTo) shortest(length.atRollBack);
    }
    length.known = true;
    length.running = entry.lengthBefore;
    const std::uint64_t end = r * kRecordLength;
    if (end > length.running) {
      length.appendStarts.push_back(length.running);
      length.running = end;
    } else {
      length.appendStarts.clear();
    }
    return true;
  }

  void takeRecord(const HistoryEntryView& entry) {
    const int file = entry.fileNumber;
    const std::uint64_t r = entry.recordNumber;
    RecordState& state = recordOf(file, r);
    const auto decoded = [](std::string_view hex) -> std::optional<std::string> {
      if (hex.empty()) return std::nullopt;
      std::string bytes(hex.size() / 2, '\0');
      bytesOfHex(hex, bytes.data());
      return bytes;
    };
    if (state.touched) {
      if (entry.before != state.after) {
        if (entry.before == state.before) {
          finding({Kind::kNotWritten, file, r,
                   changeName(state.latestNumber) + " (" + recordPlace(file, r) +
                       ") was never written " +
                       (state.uncommitted
                            ? "to its file: the import stopped before its journal took it"
                            : "to its file: the program stopped before writing it (a crash, or "
                              "a write that failed)")});
        } else {
          finding({Kind::kChangedOutside, file, r,
                   recordPlace(file, r) + " was changed outside the program between " +
                       changeName(state.latestNumber) + " and " + changeName(entry.number)});
        }
      }
    } else {
      state.atStart = decoded(entry.before);
    }
    if (options.rollBackTo && entry.number >= *options.rollBackTo && !state.seenFromRollBack) {
      state.seenFromRollBack = true;
      state.atRollBack = decoded(entry.before);
    }
    state.touched = true;
    state.latest = place;
    state.latestNumber = entry.number;
    state.uncommitted = false;
    state.after.assign(entry.after);
    state.before.assign(entry.before);
    state.lengthBefore = entry.lengthBefore;
  }

  void takeChange(const HistoryEntryView& entry) {
    if (!entry.recordFits()) {
      entryFinding(Kind::kEntryContradicted, place,
                   recordPlace(entry.fileNumber, entry.recordNumber) + " is beyond the " +
                       std::to_string(recordsFileCanHold(entry.fileNumber)) + " records the " +
                       fileWord(entry.fileNumber) + " file can hold");
      return;
    }
    // A file's length is bounded as its records are: what the check reads
    // of a file, and rolls back, is never more than it can hold.
    const auto most =
        static_cast<std::uint64_t>(recordsFileCanHold(entry.fileNumber) + 1) * kRecordLength;
    if (entry.lengthBefore >= most) {
      entryFinding(Kind::kEntryContradicted, place,
                   "the " + fileWord(entry.fileNumber) + " file's length before it is given as " +
                       std::to_string(entry.lengthBefore) + " bytes, beyond the " +
                       std::to_string(recordsFileCanHold(entry.fileNumber)) +
                       " records it can hold");
      return;
    }
    judged(importRuns.follow(changeHeader(entry)));
    if (takeLength(entry)) takeRecord(entry);
  }

  void take(std::string_view bytes) {
    const std::optional<HistoryEntryView> entry = viewEntry(bytes);
    takeChain(bytes, entry);
    if (!entry) {
      entryFinding(Kind::kUnreadableEntry, place,
                   "not a history entry: the history was changed outside the program");
      ++expectedNumber;
    } else {
      takeNumber(*entry);
      if (options.expect && entry->number == options.expect->number) {
        anchorSeen = true;
        if (entry->digest != options.expect->digest) {
          finding({Kind::kAnchorDiffers, 0, place,
                   changeName(entry->number) + " has the digest " + std::string(entry->digest) +
                       ", not the one expected: the history was rewritten"});
        }
      }
      if (entry->isStart()) {
        takeStart(*entry);
      } else {
        if (place == 0) {
          entryFinding(Kind::kUnreadableEntry, place,
                       "the history does not begin with its start entry");
        }
        takeChange(*entry);
      }
      verdict.head = HistoryAnchor{entry->number, std::string(entry->digest)};
    }
    ++place;
  }

  void takeTail(std::string_view tail) {
    if (tail.empty()) return;
    // A cut entry is the beginning of the entry due here: its number, a
    // blank, a time as entries hold it ("2026-12-26T10:14:03Z"), then text
    // and no line end.
    const std::string number = std::to_string(place) + " ";
    constexpr std::string_view kTime = "dddd-dd-ddTdd:dd:ddZ ";
    const std::string_view time = tail.substr(std::min(number.size(), tail.size()));
    bool cut = tail.substr(0, number.size()) == std::string_view(number).substr(0, tail.size()) &&
               std::all_of(tail.begin(), tail.end(), [](char c) { return c >= ' ' && c <= '~'; });
    for (std::size_t i = 0; cut && i < std::min(time.size(), kTime.size()); ++i) {
      cut = kTime[i] == 'd' ? time[i] >= '0' && time[i] <= '9' : time[i] == kTime[i];
    }
    if (cut) {
      finding({Kind::kCutShort, 0, place,
               "entry " + std::to_string(place) + " is cut short (" + std::to_string(tail.size()) +
                   " bytes): a crash while its save was written; that save was never made"});
    } else {
      finding({Kind::kForeignBytes, 0, place,
               "the " + std::to_string(tail.size()) + " bytes after entry " +
                   std::to_string(place == 0 ? 0 : place - 1) +
                   " are no part of an entry: put there outside the program"});
    }
  }
};

HistoryChecker::HistoryChecker(HistoryCheckOptions options)
    : state_(std::make_unique<State>(std::move(options))) {}

HistoryChecker::~HistoryChecker() = default;

void HistoryChecker::take(std::string_view entry) { state_->take(entry); }

HistoryVerdict HistoryChecker::finish(std::string_view tail, const CheckedLedgerFiles& files) {
  State& s = *state_;
  s.endRun();
  s.judged(
      s.importRuns.finish(files.files[kJournalFile - 1] ? files.lengths[kJournalFile - 1] : 0));
  s.takeTail(tail);
  s.verdict.entries = s.place;
  if (s.options.expect && !s.anchorSeen) {
    s.finding({Kind::kAnchorDiffers, 0, s.options.expect->number,
               changeName(s.options.expect->number) + " is not in the history" +
                   (s.verdict.head ? ", which ends at " + changeName(s.verdict.head->number) : "") +
                   ": changes were taken out"});
  }
  if (s.place == 0) return std::move(s.verdict);

  // What each touched record holds now, and the last change whose record
  // is there as it wrote it: a crash can keep only changes after it from
  // their files.
  std::uint64_t lastLanded = 0;
  bool anyLanded = false;
  std::array<std::vector<std::optional<std::string>>, 3> held;
  for (int file = kJournalFile; file <= kCompanyFile; ++file) {
    const std::size_t i = static_cast<std::size_t>(file - 1);
    held[i].resize(s.records[i].size());
    for (std::size_t r = 1; r < s.records[i].size(); ++r) {
      const RecordState& state = s.records[i][r];
      if (!state.touched) continue;
      const std::optional<std::string> now =
          files.files[i] ? recordIn(*files.files[i], r) : std::nullopt;
      if (now) held[i][r] = hexOf(*now);
      if (held[i][r] == state.after && state.after != state.before && !state.uncommitted) {
        lastLanded = anyLanded ? std::max(lastLanded, state.latest) : state.latest;
        anyLanded = true;
      }
    }
  }

  std::array<bool, 3> cutShort{};  // told as cut short: its roll-back says no more
  for (int file = kJournalFile; file <= kCompanyFile; ++file) {
    const std::size_t i = static_cast<std::size_t>(file - 1);
    std::vector<bool> notWritten(s.records[i].size(), false);
    std::vector<HistoryFinding> missingAppends;  // findings on records the file lacks
    for (std::size_t r = 1; r < s.records[i].size(); ++r) {
      const RecordState& state = s.records[i][r];
      if (!state.touched) continue;
      const std::optional<std::string>& now = held[i][r];
      if (now == state.after) continue;
      const bool asBefore = state.before.empty() ? !now : now == state.before;
      const bool afterTheLast = !anyLanded || state.latest > lastLanded;
      if (asBefore && (state.uncommitted || afterTheLast)) {
        notWritten[r] = true;
        HistoryFinding note{
            Kind::kNotWritten, file, r,
            changeName(state.latestNumber) + " (" + recordPlace(file, r) + ") " +
                (state.uncommitted ? "was never written to its file: the import stopped "
                                     "before its journal took it"
                                   : "is saved in the history but not yet in its file (a "
                                     "crash came between): the program writes it at its "
                                     "next opening")};
        // An append missing from the file is told once the file's length
        // shows whether a crash can have kept it out.
        if (now) {
          s.add(s.fileFindings, std::move(note));
        } else {
          missingAppends.push_back(std::move(note));
        }
      } else {
        HistoryFinding changed{Kind::kChangedOutside, file, r,
                               recordPlace(file, r) + " was changed outside the program after " +
                                   changeName(state.latestNumber)};
        // A record gone with the file's end is told with the cut.
        if (now) {
          s.add(s.fileFindings, std::move(changed));
        } else {
          missingAppends.push_back(std::move(changed));
        }
      }
    }

    // Every byte past what the changes account for, or missing from it.
    const FileLength& length = s.lengths[i];
    const std::uint64_t expected = length.running;
    const std::uint64_t actual = files.files[i] ? files.lengths[i] : 0;
    if (length.known && actual < expected) {
      // Without the appends a crash kept out, the file must be as long as
      // they found it.
      std::uint64_t withoutThem = expected;
      while (withoutThem > actual && withoutThem % kRecordLength == 0) {
        const std::uint64_t r = withoutThem / kRecordLength;
        if (r >= notWritten.size() || !notWritten[r]) break;
        // Each step goes to a shorter file, whatever the entries claim.
        const std::uint64_t before = s.records[i][static_cast<std::size_t>(r)].lengthBefore;
        if (before >= withoutThem) break;
        withoutThem = before;
      }
      cutShort[i] = withoutThem != actual;
    }
    if (!cutShort[i]) {
      for (HistoryFinding& note : missingAppends) s.add(s.fileFindings, std::move(note));
    }
    const bool wholeRecords = expected % kRecordLength == 0 && actual % kRecordLength == 0;
    if (length.known && actual > expected) {
      const std::uint64_t firstRecord = expected / kRecordLength + 1;
      const std::uint64_t lastRecord = (actual + kRecordLength - 1) / kRecordLength;
      s.add(s.fileFindings,
            {Kind::kAppended, file, firstRecord,
             "the " + fileWord(file) + " file holds " +
                 (wholeRecords ? recordsText(firstRecord, lastRecord)
                               : std::to_string(actual - expected) + " bytes") +
                 " past what the history accounts for: appended outside the program"});
    }
    if (cutShort[i]) {
      const std::uint64_t missingFrom = actual / kRecordLength + 1;
      const std::uint64_t missingTo = expected / kRecordLength;
      s.add(
          s.fileFindings,
          {Kind::kFileCutShort, file, missingFrom,
           "the " + fileWord(file) + " file is cut short: " +
               (wholeRecords
                    ? recordsText(missingFrom, missingTo) + ", which the history " + "holds, " +
                          (missingFrom == missingTo ? "is" : "are") + " missing"
                    : std::to_string(expected - actual) + " bytes the history holds are missing")});
    }
  }

  // Rolled back through every change, each file must be as it stood when
  // the history began: this finds what no change touched.
  const auto rolledBack = [&](bool toStart) {
    LedgerFileBytes rolled;
    for (std::size_t i = 0; i < 3; ++i) {
      const FileLength& length = s.lengths[i];
      const std::optional<std::uint64_t> cut = toStart ? length.atStart : length.atRollBack;
      std::string bytes = files.files[i].value_or("");
      bool any = files.files[i].has_value();
      for (std::size_t r = 1; r < s.records[i].size(); ++r) {
        const RecordState& state = s.records[i][r];
        const std::optional<std::string>& was = toStart ? state.atStart : state.atRollBack;
        if (!state.touched || (!toStart && !state.seenFromRollBack) || !was) continue;
        const std::size_t start = (r - 1) * kRecordLength;
        if (bytes.size() < start + kRecordLength) bytes.resize(start + kRecordLength, '\0');
        bytes.replace(start, kRecordLength, *was);
        any = true;
      }
      if (cut) bytes.resize(std::min<std::uint64_t>(bytes.size(), *cut));
      if (cut && bytes.size() < *cut) bytes.resize(*cut, '\0');
      if (any) rolled[i] = std::move(bytes);
    }
    return rolled;
  };
  if (s.started) {
    const LedgerFileBytes rolled = rolledBack(true);
    for (std::size_t i = 0; i < 3; ++i) {
      const std::optional<std::string>& digest = s.startDigests[i];
      const std::optional<std::string>& file = rolled[i];
      const bool same = digest ? file && sha256Hex(*file) == *digest : !file || file->empty();
      if (same || cutShort[i]) continue;
      s.add(s.fileFindings,
            {Kind::kStartDiffers, static_cast<int>(i) + 1, 0,
             "the " + fileWord(static_cast<int>(i) + 1) +
                 " file was changed outside the program where no change of the history shows it"});
    }
  }
  if (s.options.rollBackTo) s.verdict.before = rolledBack(false);
  for (HistoryFinding& found : s.fileFindings) s.verdict.findings.push_back(std::move(found));
  return std::move(s.verdict);
}

HistoryVerdict checkHistory(const HistoryBytes& history, const CheckedLedgerFiles& files,
                            const HistoryCheckOptions& options) {
  HistoryChecker checker(options);
  for (std::size_t i = 0; i < history.entryCount(); ++i) checker.take(history.entry(i));
  return checker.finish(
      std::string_view(history.bytes).substr(history.entryCount() * kHistoryEntryLength), files);
}

std::vector<HistoryFinding> historyFindings(const HistoryBytes& history,
                                            const LedgerFileBytes& files) {
  return checkHistory(history, CheckedLedgerFiles::of(files)).findings;
}

std::optional<HistoryAnchor> historyHead(const LedgerFileNames& names, FileSeam& seam) {
  const int descriptor = retryInterrupted([&] {
    return seam.open(names.history.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  });
  if (descriptor < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw systemFailure(FailureKind::kCannotOpen, names.history, errno);
  }
  struct stat status {};
  std::string last(kHistoryEntryLength, '\0');
  ssize_t got = 0;
  const bool looked = seam.fstat(descriptor, &status) == 0;
  const auto entries =
      looked ? static_cast<std::uint64_t>(status.st_size) / kHistoryEntryLength : 0;
  if (looked && entries > 0) {
    got = retryInterrupted([&] {
      return seam.pread(descriptor, last.data(), last.size(),
                        static_cast<off_t>((entries - 1) * kHistoryEntryLength));
    });
  }
  const int error = errno;
  seam.close(descriptor);
  if (!looked || got < 0) {
    throw systemFailure(FailureKind::kCannotRead, names.history, error);
  }
  if (static_cast<std::size_t>(got) != last.size()) return std::nullopt;
  const std::optional<HistoryEntryView> entry = viewEntry(last);
  if (!entry) return std::nullopt;
  return HistoryAnchor{entry->number, std::string(entry->digest)};
}

std::optional<HistoryVerdict> verifyLedgerHistory(const LedgerFileNames& names, FileSeam& seam,
                                                  const HistoryCheckOptions& options) {
  const int descriptor = retryInterrupted([&] {
    return seam.open(names.history.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  });
  if (descriptor < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw systemFailure(FailureKind::kCannotOpen, names.history, errno);
  }
  HistoryChecker checker(options);
  HistoryReader reader(seam, descriptor);
  while (const std::optional<std::string_view> entry = reader.next()) checker.take(*entry);
  const int error = reader.osError();
  const std::string tail(reader.tail());
  seam.close(descriptor);
  if (error != 0) {
    throw systemFailure(FailureKind::kCannotRead, names.history, error);
  }
  return checker.finish(tail, readLedgerFiles(seam, names));
}

}  // namespace brambledge
