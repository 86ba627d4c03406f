/*
 * Checks that a history entry written as bytes reads back the same and that altered bytes are
 * refused. entryBytes lays an entry out at a fixed length and chains its digest to the one before;
 * parseEntry decodes the whole entry, while viewEntry reads its words in place. The tests start
 * from one change with very long words and edit its bytes, keeping the digest at its fixed offset.
 */
#include "shell/history_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/ledger_layout.h"

namespace brambledge::testing {
namespace {

// The two records differ in every byte: in hexadecimal they are 256 times "f" and 256 times "0",
// runs that the tests below search for to find each record. The digest is left unset.
HistoryEntry longestChange() {
  HistoryEntry entry;
  entry.number = INT64_MAX;
  entry.time = "2026-12-26T10:14:03Z";
  entry.command = "brambledge-history";
  entry.operation = kJournalCorrectionOperation;
  entry.fileNumber = kJournalFile;
  entry.recordNumber = 1000;
  entry.lengthBefore = UINT64_MAX;
  entry.before = std::string(128, '\xff');
  entry.after = std::string(128, '\0');
  return entry;
}

// Every word of the longest change fits before the digest, and reads back.
TEST(HistoryEntry, TheLongestChangeAndTheStartReadBack) {
  HistoryEntry change = longestChange();
  // This call also fills in change.digest, which the checks below compare with, so `change` cannot
  // be const.
  const std::string bytes = entryBytes(change, kDigestBeforeFirstEntry);
  ASSERT_EQ(bytes.size(), kHistoryEntryLength);
  EXPECT_EQ(bytes[kHistoryDigestOffset - 1], ' ');
  EXPECT_EQ(storedDigest(bytes), change.digest);
  EXPECT_EQ(chainedDigest(bytes, kDigestBeforeFirstEntry), change.digest);
  const std::optional<HistoryEntry> read = parseEntry(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->number, change.number);
  EXPECT_EQ(read->operation, change.operation);
  EXPECT_EQ(read->fileNumber, kJournalFile);
  EXPECT_EQ(read->recordNumber, 1000);
  EXPECT_EQ(read->lengthBefore, UINT64_MAX);
  EXPECT_EQ(read->before, change.before);
  EXPECT_EQ(read->after, change.after);

  HistoryEntry start;
  start.time = change.time;
  start.command = "brambledge";
  start.operation = kStartOperation;
  // The middle file has no digest, and it must read back as absent, not as an empty text.
  start.fileDigests = {std::string(64, 'a'), std::nullopt, std::string(64, 'b')};
  const std::optional<HistoryEntry> readStart = parseEntry(entryBytes(start, change.digest));
  ASSERT_TRUE(readStart && readStart->isStart());
  EXPECT_EQ(readStart->fileDigests, start.fileDigests);
}

TEST(HistoryEntry, BytesThatAreNoEntry) {
  HistoryEntry change = longestChange();
  const std::string bytes = entryBytes(change, kDigestBeforeFirstEntry);
  const struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"cut short", bytes.substr(0, kHistoryEntryLength - 1)},
      {"no line end", bytes.substr(0, kHistoryEntryLength - 1) + " "},
      {"a digest that is not hexadecimal",
       bytes.substr(0, kHistoryDigestOffset) + std::string(64, 'g') + "\n"},
      {"a record of 127 bytes",
       [&] {
         std::string shorter = bytes;
         const std::size_t after = shorter.find(std::string(256, '0'));
         // Two digits make one byte, so 254 digits are 127 bytes. The two blanks keep the entry's
         // length and the digest's place, leaving the record's length as the only thing wrong.
         shorter.replace(after, 256, std::string(254, '0') + "  ");
         return shorter;
       }()},
      {"an unknown file",
       [&] {
         std::string other = bytes;
         other.replace(other.find("journal "), 7, "ledgers");
         return other;
       }()},
  };
  for (const auto& c : cases) EXPECT_FALSE(parseEntry(c.bytes)) << c.label;
}

// Words are read as written, one blank apart; a record beyond what its file
// can hold is read in place (the check reports it) but never decoded, and no
// number past 64 bits is read at all.
TEST(HistoryEntry, WordsAndNumbersAtTheirLimits) {
  HistoryEntry change = longestChange();
  const std::string bytes = entryBytes(change, kDigestBeforeFirstEntry);
  // The words edited, the blanks after them taken or given so that the
  // digest stays in its place.
  const auto edited = [&](std::string_view from, std::string_view to) {
    std::string words = bytes.substr(0, kHistoryDigestOffset);
    words.replace(words.find(from), from.size(), to);
    words.resize(kHistoryDigestOffset, ' ');
    // The byte before the digest stays a blank whatever the edit did to the words.
    words.back() = ' ';
    return words + bytes.substr(kHistoryDigestOffset);
  };
  // The digest is not computed afresh after the edit, and the view is still given: viewEntry does
  // not judge the digest.
  const std::optional<HistoryEntryView> beyond = viewEntry(edited(" 1000 ", " 1001 "));
  ASSERT_TRUE(beyond);
  EXPECT_EQ(beyond->recordNumber, 1001u);
  EXPECT_FALSE(beyond->recordFits());
  EXPECT_FALSE(parseEntry(edited(" 1000 ", " 1001 ")));
  // The first number is UINT64_MAX, the length before the change; one more needs a 65th bit and
  // must be refused, not wrapped to 0.
  EXPECT_FALSE(viewEntry(edited(" 18446744073709551615 ", " 18446744073709551616 ")));
  EXPECT_FALSE(viewEntry(edited(" journal ", "  journal")));
  EXPECT_FALSE(viewEntry(edited(" 1000 ", " 01000")));
  // Upper-case hexadecimal is refused even where its value would be the same.
  EXPECT_FALSE(viewEntry(edited(std::string(256, 'f'), std::string(255, 'f') + "F")));
}

}  // namespace
}  // namespace brambledge::testing
