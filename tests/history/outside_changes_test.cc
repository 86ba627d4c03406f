// One table of changes made to a ledger from outside the programs, each
// with what --verify says of it and its exit status, and whether --undo and
// --before then refuse; beside them the two marks a crash leaves, which are
// notes and refuse nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/command_error.h"
#include "common/history_check.h"
#include "history_command.h"
#include "history_options.h"
#include "robustness/ledger_fixture.h"
#include "shell/history_entry.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

// Entries have one fixed length and entry 0 is the history's start, so change n begins at byte n *
// kEntry; the helpers below cut and swap by that.
constexpr std::size_t kEntry = kHistoryEntryLength;

HistoryResult history(const std::vector<std::string>& arguments) {
  return runHistory(readHistoryOptions(readCommandLine(arguments, historyCommandOptions())),
                    systemFileSeam());
}

// Gives the message of a refused command, or an empty text when the command ran. In that case it
// has had its full effect: an accepted --undo has written to the ledger.
std::string refusal(const std::vector<std::string>& arguments) {
  try {
    history(arguments);
  } catch (const CommandError& error) {
    return error.what();
  }
  return "";
}

// The small ledger "L" after six changes: two corrections of transaction 2
// (1, 2), the company name and account 1 by establishing (3, 4), and a
// journal entry, its count then its record (5, 6).
void writeEnteredLedger(const LedgerFolder& folder) {
  // The journal grows from three records to four, 384 to 512 bytes, and the company file ends with
  // NEW NAME and a count of 4. The rows and the hostile cases below depend on these numbers and on
  // change 2 being the last one of transaction 2.
  writeSmallLedger(folder);
  const ProgramRun run =
      runProgramWith(startUpKeys(folder.base()) +
                     "3\n2\nY\n*\nCHANGED\n*\n*\n*\nY\nY\n2\nY\n*\n*\n77\n*\n*\nY\nN\n"
                     "6\nNEW NAME\n10\nCASH\nA\nY\nE\n"
                     "1\n02/02/83\nSUPPLIES\n40.25\n10\n20\nY\nE\n10\n");
  ASSERT_EQ(run.outcome.exitStatus, 0) << run.transcriptText();
}

// The history with every entry numbered by its place and chained again, as
// anyone who reads the manual can do.
std::string rechained(const std::string& bytes) {
  std::string again;
  std::string digest(kDigestBeforeFirstEntry);
  for (std::size_t at = 0; at + kEntry <= bytes.size(); at += kEntry) {
    std::optional<HistoryEntry> entry = parseEntry(std::string_view(bytes).substr(at, kEntry));
    EXPECT_TRUE(entry);
    // The number is part of what the digest covers, so it is set before entryBytes runs. The
    // entry's digest is read only after that call, because the next entry is chained on the new
    // one.
    entry->number = static_cast<std::int64_t>(at / kEntry);
    again += entryBytes(*entry, digest);
    digest = entry->digest;
  }
  return again;
}

// Both pieces are taken from the untouched bytes, not from the copy being changed, or the second
// replacement would read what the first had written. Numbers and digests move with the entries, so
// the chain is broken until rechained mends it.
std::string swapped(const std::string& bytes, std::size_t a, std::size_t b) {
  std::string other = bytes;
  other.replace(a * kEntry, kEntry, bytes, b * kEntry, kEntry);
  other.replace(b * kEntry, kEntry, bytes, a * kEntry, kEntry);
  return other;
}

// Change `number` of the history rewritten by `edit`, the chain made whole.
std::string withChange(const std::string& bytes, std::size_t number,
                       const std::function<void(HistoryEntry&)>& edit) {
  std::optional<HistoryEntry> entry =
      parseEntry(std::string_view(bytes).substr(number * kEntry, kEntry));
  edit(*entry);
  std::string other = bytes;
  other.replace(number * kEntry, kEntry, entryBytes(*entry, kDigestBeforeFirstEntry));
  return rechained(other);
}

// A change of another ledger's, chained over nothing of this one's.
std::string foreignEntry() {
  // Number 7 and a length of 4 * 128 = 512 bytes are what the next entry after writeEnteredLedger
  // would have, so they raise no finding. What gives the entry away is a digest chained on 64
  // letters f and a record 1 that the journal does not hold.
  HistoryEntry entry;
  entry.number = 7;
  entry.time = "2026-12-26T10:14:03Z";
  entry.command = "brambledge";
  entry.operation = kJournalCorrectionOperation;
  entry.fileNumber = kJournalFile;
  entry.recordNumber = 1;
  entry.lengthBefore = 4 * 128;
  entry.before = journalRecord("01/03/83", "ELSEWHERE", "1", "10", "20");
  entry.after = journalRecord("01/03/83", "ELSEWHERE", "2", "10", "20");
  return entryBytes(entry, std::string(64, 'f'));
}

std::string changedAt(std::string bytes, std::size_t at, char c) {
  bytes[at] = c;
  return bytes;
}

struct Row {
  const char* label;
  // Changes the folder's files as found after writeEnteredLedger.
  std::function<void(const LedgerFolder&)> change;
  std::vector<std::string> lines;  // what --verify prints before its last line
  int status;
  // Change 2 is the last one of its record, so no later change stands in the way of its undo and a
  // refusal comes from the outside change.
  bool undoRefused;    // --undo 2
  bool beforeRefused;  // --before 1
};

// In the rows with status 1, --before is refused throughout; it has to write out all three files.
// --undo 2 is refused when the history was altered or when record 2 is no longer as change 2 left
// it. Damage elsewhere in the files, even a journal cut to two records, lets it through.
TEST(OutsideChanges, EachIsReportedOnItsOwnLineAndRefusesWhatItMust) {
  const auto edit = [](const char* file, std::function<std::string(const std::string&)> how) {
    // The file name is kept as a bare pointer and read again when the row runs, so the text behind
    // it must live as long as the rows do; historyFile belongs to the test and outlasts them.
    return [file, how](const LedgerFolder& folder) { folder.write(file, how(folder.read(file))); };
  };
  const std::string aRecord = journalRecord("12/31/83", "PLANTED", "9999.99", "30", "10");
  const std::string historyFile = "L.history.txt";
  const Row rows[] = {
      {"a byte of a changed record",
       edit("L", [](const std::string& f) { return changedAt(f, 128 + 8, 'X'); }),
       {"journal record 2 was changed outside the program after change 2"},
       1,
       true,
       true},
      {"a byte of a record no change touched",
       edit("L", [](const std::string& f) { return changedAt(f, 8, 'x'); }),
       {"the journal file was changed outside the program where no change of the history "
        "shows it"},
       1,
       false,
       true},
      {"a record appended to the journal",
       edit("L", [&](const std::string& f) { return f + aRecord; }),
       {"the journal file holds record 5 past what the history accounts for: appended outside "
        "the program"},
       1,
       false,
       true},
      {"a record appended to the chart",
       edit("LA", [](const std::string& f) { return f + accountRecord("99", "FAKE", "E"); }),
       {"the chart file holds record 4 past what the history accounts for: appended outside the "
        "program"},
       1,
       false,
       true},
      {"a record appended to the company file",
       edit("LN", [](const std::string& f) { return f + f; }),
       {"the company file holds record 2 past what the history accounts for: appended outside "
        "the program"},
       1,
       false,
       true},
      {"bytes appended to the journal",
       edit("L", [](const std::string& f) { return f + "junk"; }),
       {"the journal file holds 4 bytes past what the history accounts for: appended outside the "
        "program"},
       1,
       false,
       true},
      {"the journal cut short",
       edit("L", [](const std::string& f) { return f.substr(0, 2 * 128); }),
       {"the journal file is cut short: records 3 to 4, which the history holds, are missing"},
       1,
       false,
       true},
      {"an entry taken out",
       edit(historyFile.c_str(),
            [](const std::string& h) { return h.substr(0, 3 * kEntry) + h.substr(4 * kEntry); }),
       {"entry 3: the chain is broken: the entry was changed, or one before it taken out or put "
        "in",
        "entry 3 holds change 4: change 3 was taken out of the history",
        "the company file was changed outside the program where no change of the history shows "
        "it"},
       1,
       true,
       true},
      {"two changes of one record swapped and chained again",
       edit(historyFile.c_str(), [](const std::string& h) { return rechained(swapped(h, 1, 2)); }),
       {"journal record 2 was changed outside the program between change 1 and change 2",
        "journal record 2 was changed outside the program after change 2",
        "the journal file was changed outside the program where no change of the history shows "
        "it"},
       1,
       true,
       true},
      {"a LENGTH set to 0 and chained again",
       edit(historyFile.c_str(),
            [](const std::string& h) {
              // Change 6 adds record 4 to a journal of 3 * 128 = 384 bytes, so a 0 contradicts the
              // changes before it. The chain is made whole again, which leaves the length as the
              // one thing to find.
              return withChange(h, 6, [](HistoryEntry& e) { e.lengthBefore = 0; });
            }),
       {"entry 6: the journal file's length before it is given as 0 bytes, but the changes "
        "before it leave it at 384"},
       1,
       true,
       true},
      {"a foreign entry",
       edit(historyFile.c_str(), [](const std::string& h) { return h + foreignEntry(); }),
       {"entry 7: the chain is broken: the entry was changed, or one before it taken out or put "
        "in",
        "journal record 1 was changed outside the program after change 7",
        "the journal file was changed outside the program where no change of the history shows "
        "it"},
       1,
       true,
       true},
      {"bytes appended to the history",
       edit(historyFile.c_str(), [](const std::string& h) { return h + "hello\n"; }),
       {"the 6 bytes after entry 6 are no part of an entry: put there outside the program"},
       1,
       true,
       true},
      {"the next entry's number and then no time",
       edit(historyFile.c_str(), [](const std::string& h) { return h + "7 junk"; }),
       {"the 6 bytes after entry 6 are no part of an entry: put there outside the program"},
       1,
       true,
       true},
      // What a crash leaves: notes.
      {"a save's entries cut short by a crash",
       edit(historyFile.c_str(),
            [](const std::string& h) {
              // Entry 6 serves as a pattern: numbered 7 and chained on the digest of entry 6, its
              // first 300 bytes are a true beginning of a next entry. That sets this row apart
              // from the one with "7 junk", which starts with the right number but goes on as no
              // entry does.
              HistoryEntry next = *parseEntry(std::string_view(h).substr(6 * kEntry, kEntry));
              next.number = 7;
              return h + entryBytes(next, next.digest).substr(0, 300);
            }),
       {"entry 7 is cut short (300 bytes): a crash while its save was written; that save was "
        "never made"},
       0,
       false,
       false},
      {"a committed save whose records a crash kept from the files",
       [](const LedgerFolder& folder) {
         // Puts both files back to what they held before the last save: three journal records, and
         // the company record as change 3 left it, with the new name and a count of 3. Because
         // this is exactly the state from which changes 5 and 6 start, the mismatch counts as a
         // crash's mark.
         folder.write("L", folder.read("L").substr(0, 3 * 128));
         folder.write("LN", companyRecord("NEW NAME", " 3"));
       },
       {"change 6 (journal record 4) is saved in the history but not yet in its file (a crash "
        "came between): the program writes it at its next opening",
        "change 5 (company record 1) is saved in the history but not yet in its file (a crash "
        "came between): the program writes it at its next opening"},
       0,
       false,
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    LedgerFolder folder;
    writeEnteredLedger(folder);
    row.change(folder);
    const LedgerFiles changed = ledgerOnDisk(folder);
    const std::string changedHistory = folder.read(historyFile);

    const HistoryResult verify = history({"--verify", folder.base()});
    std::string expected;
    for (const std::string& line : row.lines) expected += line + "\n";
    if (row.status == 0) {
      expected += "the history of \"" + folder.base() + "\" is whole and its files agree" +
                  (row.lines.empty() ? "" : ", the crash's marks above aside") + ": 6 changes\n";
    }
    EXPECT_EQ(verify.text, expected);
    EXPECT_EQ(verify.status, row.status);

    // --before comes first since it writes under OLD, while an accepted --undo changes the ledger
    // itself and adds an entry to its history.
    const std::string before = refusal({"--before", "1", folder.base(), folder.base("OLD")});
    EXPECT_EQ(!before.empty(), row.beforeRefused) << before;
    const std::string undo = refusal({"--undo", "2", folder.base()});
    EXPECT_EQ(!undo.empty(), row.undoRefused) << undo;
    if (row.undoRefused) {
      EXPECT_TRUE(undo.ends_with("nothing is undone")) << undo;
      EXPECT_EQ(ledgerOnDisk(folder), changed);
      EXPECT_EQ(folder.read(historyFile), changedHistory);
    }
  }
}

// Swapped changes of two records, chained again, agree with the files: only
// the head kept elsewhere tells the history from the one it was.
TEST(OutsideChanges, ARewrittenHistoryThatAgreesIsFoundByItsAnchor) {
  LedgerFolder folder;
  writeEnteredLedger(folder);
  const HistoryResult head = history({"--head", folder.base()});
  ASSERT_EQ(head.status, 0);
  const std::string anchor = head.text.substr(0, head.text.size() - 1);
  EXPECT_EQ(anchor.substr(0, 2), "6:");
  EXPECT_EQ(history({"--verify", "--expect", anchor, folder.base()}).status, 0);

  // Change 3 is of the company record and change 4 of account 1, in different files, and change 5
  // of the company record still comes after both. The order within each file is kept, so a check
  // of the history against the files finds nothing. The digests from entry 3 on differ, however,
  // and with them the head.
  folder.write("L.history.txt", rechained(swapped(folder.read("L.history.txt"), 3, 4)));
  EXPECT_EQ(history({"--verify", folder.base()}).status, 0);
  const HistoryResult expect = history({"--verify", "--expect", anchor, folder.base()});
  EXPECT_EQ(expect.status, 1);
  EXPECT_NE(expect.text.find("change 6 has the digest "), std::string::npos) << expect.text;
  EXPECT_NE(expect.text.find(", not the one expected: the history was rewritten"),
            std::string::npos);
  EXPECT_EQ(history({"--verify", "--expect", "9:" + anchor.substr(2), folder.base()}).text,
            "change 9 is not in the history, which ends at change 6: changes were taken out\n");
}

}  // namespace
}  // namespace brambledge::testing

namespace brambledge::testing {
namespace {

// The entry that a hostile line puts after the last, chained on, as
// anyone can write it.
std::string appendedChange(const std::string& history,
                           const std::function<std::string(std::string)>& edit) {
  const std::size_t entries = history.size() / kEntry;
  std::optional<HistoryEntry> last =
      parseEntry(std::string_view(history).substr((entries - 1) * kEntry, kEntry));
  const std::string previous = last->digest;
  // With the start entry counted, the number of entries is also the next change's number: seven
  // entries after six changes give 7.
  last->number = static_cast<std::int64_t>(entries);
  std::string words = entryBytes(*last, previous).substr(0, kHistoryDigestOffset);
  words = edit(words);
  // A longer number pushes the rest to the right, nine places for 2147483647 instead of 4. Cutting
  // or padding back to the offset of the digest keeps the entry at its fixed length.
  words.resize(kHistoryDigestOffset, ' ');
  // The digest is worked out over the edited words, so the chain holds and the check gets as far
  // as the number itself.
  return history + words + chainedDigest(words, previous) + "\n";
}

// Changes the first place where from stands; the spaces around a number in the callers keep it
// from matching inside another one. The text has to occur, since replace throws std::out_of_range
// when given npos.
std::string replaced(std::string words, std::string_view from, std::string_view to) {
  words.replace(words.find(from), from.size(), to);
  return words;
}

// A line's numbers cost a finding each, never memory, time or arithmetic
// past their bounds.
TEST(OutsideChanges, HostileNumbersCostAFindingEach) {
  // Each case starts from a copy of change 6, journal record 4 at a length of 384, renumbered 7.
  // The limit of 1000 records is 128000 bytes, far below a petabyte. For the highest entry number
  // the missing changes end one below it, so the range stays within 64 bits.
  const struct {
    const char* label;
    std::function<std::string(std::string)> edit;
    std::string line;
  } cases[] = {
      {"a record number of 31 bits",
       [](std::string w) { return replaced(w, " journal 4 ", " journal 2147483647 "); },
       "entry 7: journal record 2147483647 is beyond the 1000 records the journal file can hold"},
      {"a record twenty million on",
       [](std::string w) { return replaced(w, " journal 4 ", " journal 20000000 "); },
       "entry 7: journal record 20000000 is beyond the 1000 records the journal file can hold"},
      {"the highest entry number",
       [](std::string w) { return replaced(w, "7 ", "9223372036854775807 "); },
       "entry 7 holds change 9223372036854775807: changes 7 to 9223372036854775806 were taken out "
       "of the history"},
      {"a length of a petabyte",
       [](std::string w) { return replaced(w, " 384 ", " 1000000000000000 "); },
       "entry 7: the journal file's length before it is given as 1000000000000000 bytes, beyond "
       "the 1000 records it can hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LedgerFolder folder;
    writeEnteredLedger(folder);
    folder.write("L.history.txt", appendedChange(folder.read("L.history.txt"), c.edit));
    const HistoryResult verify = history({"--verify", folder.base()});
    EXPECT_EQ(verify.status, 1);
    // Just the first line is compared, as the copied change may bring further findings after the
    // one meant here.
    EXPECT_EQ(verify.text.substr(0, verify.text.find('\n')), c.line) << verify.text;
  }
}

// No program writes a transaction past the journal's end. A change that
// would, chained in by hand, is a finding, and the program's opening never
// writes it as a crash's change (it would leave a hole of empty records).
TEST(OutsideChanges, ARecordPastTheFilesEndIsAFindingAndNeverWritten) {
  LedgerFolder folder;
  writeEnteredLedger(folder);
  // Record 999 lies within the 1000 that the journal can hold and 512 is its true length, so just
  // the position is wrong: (999 - 1) * 128 = 127744, far past byte 512.
  folder.write("L.history.txt", appendedChange(folder.read("L.history.txt"), [](std::string w) {
                 return replaced(w, " journal 4 384 ", " journal 999 512 ");
               }));
  const std::string journal = folder.read("L");
  ASSERT_EQ(journal.size(), 512u);

  HistoryResult verify = history({"--verify", folder.base()});
  EXPECT_EQ(verify.status, 1);
  EXPECT_EQ(verify.text.substr(0, verify.text.find('\n')),
            "entry 7: journal record 999 would begin at byte 127744 of a file of 512 bytes: no "
            "program writes past the journal's end")
      << verify.text;

  const ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "10\n");
  EXPECT_EQ(run.outcome.exitStatus, 0) << run.transcriptText();
  EXPECT_EQ(folder.read("L").size(), journal.size());
  EXPECT_TRUE(folder.read("L") == journal);
  // The opening has not taken the entry out of the history either, so the finding stays.
  verify = history({"--verify", folder.base()});
  EXPECT_EQ(verify.status, 1);
}

}  // namespace
}  // namespace brambledge::testing
