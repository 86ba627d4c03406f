// Fixture ledgers and transcript checks shared by the journal's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/program_driver.h"

namespace brambledge::testing {

inline const std::string kMenuFirstLine = "MENU:        1 TO INPUT DATA";

// The text padded with blanks to `width` characters.
inline std::string padTo(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A run's normal end: choice 10 read as the last key.
inline void expectNormalEnd(const ProgramRun& run) {
  EXPECT_EQ(run.outcome.exitStatus, 0) << run.transcriptText();
  EXPECT_EQ(run.keysLeft, 0u);
}

// A chart of two accounts: 10 CASH and 20 CAPITAL at sequence numbers 1, 2.
inline std::string twoAccountChart() {
  return accountRecord("10", "CASH", "A") + accountRecord("20", "CAPITAL", "C");
}

// A company record as a new ledger gets it before any company name was
// established: 40 zero bytes of name, then the last transaction number.
inline std::string namelessCompanyRecord(std::string_view lastTransaction) {
  std::string bytes(40, '\0');
  std::string field(lastTransaction);
  field.resize(4, ' ');
  bytes += field;
  bytes.resize(128, '\0');
  return bytes;
}

// `count` journal records, transaction n described as "ITEM n".
inline std::string numberedJournal(int count, std::string_view amount = "12.5") {
  std::string bytes;
  for (int n = 1; n <= count; ++n) {
    bytes += journalRecord("01/02/83", "ITEM " + std::to_string(n), amount, "10", "20");
  }
  return bytes;
}

// Checks that the lines stand one after another somewhere in the run's
// transcript, and shows the whole transcript when they do not.
inline ::testing::AssertionResult hasLines(const ProgramRun& run,
                                           const std::vector<std::string>& lines) {
  const std::vector<std::string>& transcript = run.transcript;
  for (std::size_t start = 0; start + lines.size() <= transcript.size(); ++start) {
    bool all = true;
    for (std::size_t i = 0; all && i < lines.size(); ++i) all = transcript[start + i] == lines[i];
    if (all) return ::testing::AssertionSuccess();
  }
  std::string wanted;
  for (const std::string& line : lines) wanted += "  [" + line + "]\n";
  return ::testing::AssertionFailure() << "lines not found:\n"
                                       << wanted << "in transcript:\n"
                                       << run.transcriptText();
}

}  // namespace brambledge::testing
