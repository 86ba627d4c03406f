// The companions' one way to fail: each kind of failure told in one line,
// with the names and reasons it carries filled in.
#include "common/command_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

namespace brambledge {
namespace {

// Failure records go through failureText and are compared with exact sentences, the system's
// reasons included as the C library words them. A second test counts through the numeric values of
// FailureKind and wants a sentence from each that is neither empty nor shared. The last one hands
// lock results to lockFailure and looks at the kind and the ledger name that the CommandError
// carries away.
TEST(FailureText, EachKindToldWithItsNamesAndReason) {
  struct Case {
    Failure failure;
    const char* text;
  };
  // What a row leaves unset matters as much as what it sets: kCannotWrite without a file speaks of
  // standard output, and kCannotLock without an osError stops after the name.
  const Case cases[] = {
      {{.kind = FailureKind::kRefused, .detail = "no date gives the year's end"},
       "no date gives the year's end"},
      {{.kind = FailureKind::kNoLedger, .ledger = "DEMO", .file = "DEMOA"},
       "no ledger \"DEMO\": the file \"DEMOA\" is missing"},
      {{.kind = FailureKind::kLedgerInUse, .ledger = "DEMO"},
       "the ledger \"DEMO\" is open in Brambledge: try again once the program has ended"},
      {{.kind = FailureKind::kCannotWrite, .file = "out.csv", .osError = EACCES},
       "cannot write \"out.csv\": Permission denied"},
      {{.kind = FailureKind::kCannotWrite, .osError = EPIPE},
       "cannot write to standard output: Broken pipe"},
      {{.kind = FailureKind::kCannotEmpty,
        .file = "LPT1.PRN",
        .osError = EROFS,
        .detail = "the PDF is written"},
       "cannot empty \"LPT1.PRN\": Read-only file system; the PDF is written"},
      // No reason from the system: none is shown.
      {{.kind = FailureKind::kCannotLock, .file = "DEMON"}, "cannot lock \"DEMON\""},
      // A name that holds the table's own words, or a control character.
      {{.kind = FailureKind::kCannotRead, .file = "FILE: REASON", .osError = EIO},
       "cannot read \"FILE: REASON\": Input/output error"},
      {{.kind = FailureKind::kRefused, .detail = "LEDGER and FILE stay"}, "LEDGER and FILE stay"},
      {{.kind = FailureKind::kCannotOpen, .file = "a\nb", .osError = ENOENT},
       "cannot open \"a?b\": No such file or directory"},
      {{.kind = FailureKind::kCannotListFolder, .osError = EACCES},
       "cannot list the working folder: Permission denied"},
  };
  for (const Case& c : cases) EXPECT_EQ(failureText(c.failure), c.text);
}

TEST(FailureText, EveryKindHasAWordingOfItsOwn) {
  std::set<std::string> texts;
  // The loop casts consecutive integers back to FailureKind, so it relies on kNoLedger and
  // kCannotEmpty bounding the kinds it should visit. A kind added after kCannotEmpty is visited
  // only once this bound moves.
  const auto last = static_cast<int>(FailureKind::kCannotEmpty);
  for (int kind = static_cast<int>(FailureKind::kNoLedger); kind <= last; ++kind) {
    // Each kind gets the same two names, so a difference between two texts can come only from the
    // wording.
    const Failure failure{.kind = static_cast<FailureKind>(kind), .ledger = "L", .file = "F"};
    const std::string text = failureText(failure);
    EXPECT_FALSE(text.empty()) << "kind " << kind << " has no row of its own";
    // insert() reports false when the set already holds the text, which shows two kinds sharing
    // one sentence.
    EXPECT_TRUE(texts.insert(text).second) << text;
  }
}

TEST(LockFailure, EachResultOfALockIsAKind) {
  // Nothing is locked here: the results come from the table below, so the test needs no ledger on
  // disk.
  LedgerLock lock(LockMode::kShared, systemFileSeam());
  const std::pair<LedgerLock::Result, FailureKind> cases[] = {
      {LedgerLock::Result::kInUse, FailureKind::kLedgerInUse},
      {LedgerLock::Result::kMissing, FailureKind::kNoLedger},
      {LedgerLock::Result::kNotRegular, FailureKind::kNotRegularFile},
      {LedgerLock::Result::kOneFileTwice, FailureKind::kOneFileTwice},
      {LedgerLock::Result::kCannotOpen, FailureKind::kCannotOpen},
      {LedgerLock::Result::kCannotLock, FailureKind::kCannotLock},
  };
  for (const auto& [result, kind] : cases) {
    const CommandError error = lockFailure(lock, result, "DEMO");
    EXPECT_EQ(error.kind(), kind);
    EXPECT_EQ(error.failure().ledger, "DEMO");
  }
}

}  // namespace
}  // namespace brambledge
