// Helpers for the chart of accounts scenarios: fixture charts, screen lines
// laid out by column, and a check on the order of the transcript's lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/program_driver.h"

namespace brambledge::testing {

inline const std::string kMenuFirstLine = "MENU:        1 TO INPUT DATA";

// ChartFile records laid end to end.
inline std::string chartOf(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& record : records) bytes += record;
  return bytes;
}

// A screen or paper line with each text starting at its 1-based column,
// blanks between.
inline std::string placed(const std::vector<std::pair<int, std::string>>& items) {
  std::string line;
  for (const auto& [column, text] : items) {
    line.resize(static_cast<std::size_t>(column - 1), ' ');
    line += text;
  }
  return line;
}

// Succeeds when the transcript holds these lines one right after another.
inline ::testing::AssertionResult showsLines(const ProgramRun& run,
                                             const std::vector<std::string>& lines) {
  std::string wanted = "\n";
  for (const std::string& line : lines) wanted += line + "\n";
  const std::string text = "\n" + run.transcriptText() + "\n";
  if (text.find(wanted) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the transcript lacks these lines:" << wanted << "transcript:\n"
         << run.transcriptText();
}

}  // namespace brambledge::testing
