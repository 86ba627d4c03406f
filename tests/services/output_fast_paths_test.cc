// The output's fast paths against its general paths, byte for byte: every
// report on the screen and on paper, on generated ledgers whose texts mix
// plain characters with control codes, zero bytes and code page 437 glyphs,
// and whose amounts take every kind of field, plain and not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "services/console.h"
#include "services/fast_paths.h"
#include "services/piped_back_end.h"
#include "services/record_file.h"
#include "support/break_request.h"
#include "support/memory_printer_port.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

// A small linear congruential generator: the same ledgers on every run.
class Figures {
 public:
  explicit Figures(std::uint64_t seed) : state_(seed) {}
  std::uint32_t next(std::uint32_t limit) {
    // Unsigned arithmetic wraps modulo 2^64, which the generator relies on.
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    // Takes the high bits because the low bits of a power-of-two generator repeat after short
    // cycles. The result is 0 to limit - 1, so the limit must not be zero.
    return static_cast<std::uint32_t>(state_ >> 33) % limit;
  }

 private:
  std::uint64_t state_;
};

// Mostly plain characters; now and then a byte the plain paths leave alone.
std::string text(Figures& figures, std::size_t length) {
  // A brace list adds no terminating zero, so sizeof is exactly the nine bytes listed and the zero
  // byte is drawn on purpose.
  static constexpr char kOdd[] = {'\0',   '\t',   '\x07', '\x1b', '\x7f',
                                  '\x80', '\xb3', '\xe1', '\xff'};
  std::string result;
  for (std::size_t i = 0; i < length; ++i) {
    // About one character in twelve is odd. The others run from the space, 32, to the tilde, 32 +
    // 94 = 126.
    result += figures.next(12) == 0 ? kOdd[figures.next(sizeof kOdd)]
                                    : static_cast<char>(' ' + figures.next(95));
  }
  return result;
}

// Half the draws reach the default, a plain amount with exactly two decimals such as 42.10; the
// others vary sign, decimals, length and notation.
std::string amount(Figures& figures) {
  switch (figures.next(10)) {
    case 0:
      // The fraction is not padded, so a drawn 5 gives one decimal, as in -123.5.
      return "-" + std::to_string(figures.next(100000)) + "." + std::to_string(figures.next(100));
    case 1:
      return std::to_string(figures.next(1000)) + "." + std::to_string(figures.next(1000));
    case 2:
      // Two numbers run together, up to ten digits with no point; a first draw of 0 leaves a
      // leading zero.
      return std::to_string(figures.next(100000)) + std::to_string(figures.next(100000));
    case 3:
      return std::to_string(figures.next(10)) + "E" + std::to_string(figures.next(12));
    case 4:
      return "." + std::to_string(figures.next(10));
    default:
      return std::to_string(figures.next(100000)) + "." + std::to_string(10 + figures.next(90));
  }
}

void writeGeneratedLedger(const LedgerFolder& folder, std::uint64_t seed) {
  Figures figures(seed);
  std::vector<std::string> numbers;
  std::string chart;
  for (int i = 0; i < 12; ++i) {
    // Each account draws from its own block of eight, 16 to 23 for i = 2, so the numbers are
    // distinct and ascending.
    numbers.push_back(std::to_string(i * 8 + static_cast<int>(figures.next(8))));
    chart += accountRecord(numbers.back(), text(figures, 3 + figures.next(18)),
                           std::string(1, "ALCRE"[figures.next(5)]));
  }
  std::string journal;
  for (int i = 0; i < 120; ++i) {
    // The parts stay within 01 to 09 and 10 to 19, as in 03/17/83, so no date is impossible.
    const std::string date =
        "0" + std::to_string(1 + figures.next(9)) + "/1" + std::to_string(figures.next(10)) + "/83";
    // The text may be empty, and both account numbers come from the chart but may be the same one.
    journal += journalRecord(date, text(figures, figures.next(21)), amount(figures),
                             numbers[figures.next(12)], numbers[figures.next(12)]);
  }
  folder.write("L", journal);
  folder.write("LA", chart);
  folder.write("LN", companyRecord(text(figures, 30), "120"));
}

struct Output {
  int exitStatus = 0;
  std::string transcript;
  std::string paper;
  std::vector<std::string> screen;
  bool operator==(const Output&) const = default;
};

// The whole program on a pipe, as the piped program runs it.
Output runOn(const LedgerFolder& folder, const std::string& keys, bool generalOnly) {
  // Both runs of a comparison reuse these file names, so each result is read back before the next
  // run starts.
  folder.write("keys", keys);
  const int input = ::open(folder.file("keys").c_str(), O_RDONLY | O_CLOEXEC);
  const int output =
      ::open(folder.file("transcript").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Output result;
  {
    // A break request left over from an earlier run would otherwise carry into this one.
    clearBreakRequest();
    // This switch is global: it is set before the console exists and put back below, so that later
    // runs take the fast paths again.
    generalPathsOnly = generalOnly;
    PipedBackEnd piped(input, output);
    MemoryPrinterPort printer;
    Console console(piped, printer);
    console.screen().setObserver(&piped);
    RecordFiles files(systemFileSeam());
    result.exitStatus = runProgram(console, files).exitStatus;
    result.paper = printer.bytes();
    for (int row = 1; row <= kScreenRows; ++row)
      result.screen.push_back(console.screen().rowText(row));
    generalPathsOnly = false;
  }
  ::close(input);
  ::close(output);
  // Read only after the scope above has ended, because the back end writes out its last buffered
  // text when it is destroyed.
  result.transcript = folder.read("transcript");
  return result;
}

TEST(OutputFastPaths, EveryReportComesOutAsTheGeneralPathsLayItOut) {
  const struct {
    const char* report;
    const char* keys;  // after the start-up, H for the hard-copy answer
  } reports[] = {
      {"general journal", "2\nH\n\n10\n"},  {"account activity", "4\nH\n\n10\n"},
      {"accounts summary", "5\nH\n\n10\n"}, {"code of accounts", "7\nH\n\n10\n"},
      {"the statements", "9\nH\n\n\n10\n"},
  };
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    LedgerFolder folder;
    writeGeneratedLedger(folder, seed);
    for (const auto& report : reports) {
      for (const char answer : {'N', 'Y'}) {
        std::string keys = report.keys;
        // Every key script needs its H, since a failed search would index outside the string.
        keys[keys.find('H')] = answer;
        const std::string label =
            std::string(report.report) + " " + answer + ", ledger " + std::to_string(seed);
        const Output fast = runOn(folder, startUpKeys(folder.base()) + keys, false);
        const Output general = runOn(folder, startUpKeys(folder.base()) + keys, true);
        EXPECT_EQ(fast.exitStatus, general.exitStatus) << label;
        EXPECT_EQ(fast.transcript, general.transcript) << label;
        EXPECT_EQ(fast.paper, general.paper) << label;
        EXPECT_EQ(fast.screen, general.screen) << label;
        // Two runs that both stopped early would also agree, so the sizes show that a report
        // really came out.
        EXPECT_GT(fast.transcript.size(), 1000u) << label;
        if (answer == 'Y') {
          EXPECT_GT(fast.paper.size(), 500u) << label;
        }
      }
    }
  }
}

}  // namespace
}  // namespace brambledge::testing
