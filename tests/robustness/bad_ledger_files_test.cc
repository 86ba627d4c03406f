// Damaged ledgers: files of odd lengths, cut records, random bytes, bytes 0
// and 255 in every field, too many records, a company file lost beside a
// full journal, and things that are not files at all. Every menu function
// runs on each, and ends at the menu or refuses with a fatal message.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "robustness/child_run.h"
#include "robustness/ledger_fixture.h"

namespace brambledge::testing {
namespace {

// Each menu function with answers that take it through its work and back
// to the menu; the run then ends with choice 10.
struct MenuRun {
  const char* label;
  std::string keys;
};

const MenuRun kMenuRuns[] = {
    {"journal entry", "1\n02/02/83\nDAMAGE TEST\n5\n10\n20\nY\nE\n"},
    {"journal listing", "2\nY\n\n"},
    {"journal correction", "3\n1\nY\n*\n*\n*\n*\n*\nY\nN\n"},
    {"account activity", "4\nY\n\n"},
    {"accounts summary", "5\nY\n\n"},
    {"establishing", "6\nDAMAGED CO\n30\nRENT\nE\nY\nE\n"},
    {"chart listing", "7\nY\n\n"},
    {"changing an account", "8\n3\nN\n40\nRENT\nE\n\nN\n"},
    {"income statement and balance sheet", "9\nY\n\n\n"},
};

std::string randomBytes(std::size_t count, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
  return bytes;
}

std::string manyTransactions(int count) {
  std::string journal;
  for (int n = 1; n <= count; ++n) {
    journal +=
        journalRecord("01/02/83", "ITEM " + std::to_string(n), std::to_string(n % 97) + ".25",
                      std::to_string(10 + n % 3 * 10), std::to_string(10 + (n + 1) % 3 * 10));
  }
  return journal;
}

std::string manyAccounts(int count) {
  std::string chart;
  const char* types = "ACRLE";
  for (int n = 1; n <= count; ++n) {
    chart += accountRecord(std::to_string(n % 100), "ACCOUNT " + std::to_string(n),
                           std::string(1, types[n % 5]));
  }
  return chart;
}

constexpr const char* kBreak = "*Break*";
constexpr const char* kOverflow = "Overflow";
constexpr const char* kIllegalFunctionCall = "Illegal function call";

// A damaged ledger under the base name "L", and how the runs on it may end.
struct Damage {
  const char* label;
  std::function<void(const LedgerFolder&)> make;
  // The ways a run may stop besides the normal end, each its last words'
  // first line: a fatal message, or "*Break*" where a function leaves early
  // and its remaining answers run out at the menu.
  std::vector<std::string> stops = {};
  // The fatal message with which the opening refuses the ledger, when it
  // does; no run then ends normally.
  std::string refusal = "";
  // Run as a user without root's rights, for whom file modes count.
  bool unprivileged = false;
};

void smallLedgerWith(const LedgerFolder& folder, const char* name, const std::string& bytes) {
  writeSmallLedger(folder);
  folder.write(name, bytes);
}

// The small ledger with one file's mode the same for its owner and the
// rest, in a folder anyone may enter.
void withMode(const LedgerFolder& folder, const char* name, mode_t mode) {
  writeSmallLedger(folder);
  ::chmod(folder.path().c_str(), 0777);
  ::chmod(folder.file(name).c_str(), mode);
}

const std::vector<Damage>& damages() {
  static const std::vector<Damage> all = {
      {"a journal of an odd length",
       [](const LedgerFolder& f) { smallLedgerWith(f, "L", smallJournal() + "01/06/83 HALF"); }},
      {"a chart cut in the middle of a record",
       [](const LedgerFolder& f) { smallLedgerWith(f, "LA", smallChart().substr(0, 128 + 11)); }},
      {"a company record cut in its last transaction number",
       [](const LedgerFolder& f) { smallLedgerWith(f, "LN", smallCompany().substr(0, 42)); }},
      // The company records below hold no usable last transaction number,
      // so correction says there is nothing to correct and leaves at once.
      {"three files of random bytes",
       [](const LedgerFolder& f) {
         f.write("L", randomBytes(7 * 128 + 33, 1));
         f.write("LA", randomBytes(5 * 128 + 7, 2));
         f.write("LN", randomBytes(128, 3));
       },
       {kBreak}},
      {"zero bytes in every field",
       [](const LedgerFolder& f) {
         f.write("L", std::string(4 * 128, '\0'));
         f.write("LA", std::string(4 * 128, '\0'));
         f.write("LN", std::string(128, '\0'));
       },
       {kBreak}},
      {"bytes 255 in every field",
       [](const LedgerFolder& f) {
         f.write("L", std::string(4 * 128, '\xFF'));
         f.write("LA", std::string(4 * 128, '\xFF'));
         f.write("LN", std::string(128, '\xFF'));
       },
       {kBreak}},
      {"1005 transactions and 105 accounts",
       [](const LedgerFolder& f) {
         f.write("L", manyTransactions(1005));
         f.write("LA", manyAccounts(105));
         f.write("LN", companyRecord("ACME SUPPLY", " 999"));
       }},
      {"an empty company file beside a full journal",
       [](const LedgerFolder& f) {
         f.write("L", manyTransactions(1000));
         f.write("LA", smallChart());
         f.write("LN", "");
       },
       {kBreak}},
      {"a last transaction number too large for the numbers",
       [](const LedgerFolder& f) { smallLedgerWith(f, "LN", companyRecord("ACME", "1E99")); },
       {kOverflow}},
      {"a negative last transaction number",
       [](const LedgerFolder& f) { smallLedgerWith(f, "LN", companyRecord("ACME", "-3")); },
       {kIllegalFunctionCall}},
      {"amounts and account numbers beyond the numbers",
       [](const LedgerFolder& f) {
         smallLedgerWith(f, "L",
                         journalRecord("01/02/83", "HUGE", "9E99", "10", "20") +
                             journalRecord("01/02/83", "HUGE ACCOUNTS", "1", "&H", "9E"));
       },
       {kOverflow}},
      {"account numbers below zero and odd number texts",
       [](const LedgerFolder& f) {
         f.write("L", journalRecord("01/02/83", "NEGATIVE", "10", "-5", "-9") +
                          journalRecord("01/02/83", "ODD", "20", "9E", ".5") +
                          journalRecord("01/02/83", "HEX", "30", "&7", "&H"));
         f.write("LA", accountRecord("-5", "MINUS FIVE", "A") +
                           accountRecord("-9", "MINUS NINE", "L") +
                           accountRecord("9E", "NINE", "R") + accountRecord(".5", "HALF", "E"));
         f.write("LN", companyRecord("ACME SUPPLY", " 3"));
       }},
      {"a folder where the journal should be",
       [](const LedgerFolder& f) {
         writeSmallLedger(f);
         ::unlink(f.file("L").c_str());
         ::mkdir(f.file("L").c_str(), 0755);
       },
       {},
       "Bad file number"},
      {"a FIFO where the chart should be",
       [](const LedgerFolder& f) {
         writeSmallLedger(f);
         ::unlink(f.file("LA").c_str());
         ::mkfifo(f.file("LA").c_str(), 0644);
       },
       {},
       "Bad file number"},
      {"a device where the company file should be",
       [](const LedgerFolder& f) {
         writeSmallLedger(f);
         ::unlink(f.file("LN").c_str());
         ::symlink("/dev/null", f.file("LN").c_str());
       },
       {},
       "Bad file number"},
      {"a journal without read permission",
       [](const LedgerFolder& f) { withMode(f, "L", 0222); },
       {},
       "Too many files",
       true},
      {"a company file without write permission",
       [](const LedgerFolder& f) { withMode(f, "LN", 0444); },
       {},
       "Too many files",
       true},
  };
  return all;
}

// Stops the whole test binary when a run does not end in time: a hang must
// fail, not hold the suite until the test driver's time-out.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds patience)
      : thread_([this, patience] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, patience, [this] { return finished_; })) {
            std::fprintf(stderr, "HANG: %s did not end within %lld s\n", label_.c_str(),
                         static_cast<long long>(patience.count()));
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
  }
  void watch(std::string label) {
    std::lock_guard lock(mutex_);
    label_ = std::move(label);
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::string label_ = "the start";
  std::thread thread_;
};

// The first line of the last words: the fatal message, or "*Break*".
std::string stopOf(const ProgramOutcome& outcome) {
  const std::string firstLine = outcome.lastWords.substr(0, outcome.lastWords.find('\n'));
  return firstLine.substr(0, firstLine.find(" at address "));
}

bool hasLocation(const ProgramOutcome& outcome) {
  return std::regex_search(outcome.lastWords,
                           std::regex(" at address [0-9A-F]{4}:[0-9A-F]{4}\n\n$"));
}

// Gives up root's rights, so that file modes hold for the child.
bool dropRoot() {
  return ::geteuid() != 0 ||
         (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0);
}

ProgramOutcome runOn(const Damage& damage, const LedgerFolder& folder, const std::string& keys) {
  const std::string allKeys = startUpKeys(folder.base()) + keys + "10\n";
  if (!damage.unprivileged) return runProgramWith(allKeys).outcome;
  return outcomeInChild(dropRoot, [&] { return runProgramWith(allKeys).outcome; });
}

TEST(BadLedgerFiles, EveryFunctionRunsOnEveryDamagedLedger) {
  Watchdog watchdog(std::chrono::seconds(120));
  for (const Damage& damage : damages()) {
    for (const MenuRun& menuRun : kMenuRuns) {
      const std::string label = std::string(damage.label) + ", " + menuRun.label;
      watchdog.watch(label);
      LedgerFolder folder;
      damage.make(folder);
      const ProgramOutcome outcome = runOn(damage, folder, menuRun.keys);
      const std::string stop = stopOf(outcome);
      if (!damage.refusal.empty()) {
        EXPECT_EQ(stop, damage.refusal) << label;
        EXPECT_TRUE(hasLocation(outcome)) << label << ": " << outcome.lastWords;
      } else if (outcome.exitStatus != 0) {
        EXPECT_NE(std::find(damage.stops.begin(), damage.stops.end(), stop), damage.stops.end())
            << label << ": exit " << outcome.exitStatus << ", " << outcome.lastWords;
        EXPECT_EQ(outcome.exitStatus, 1) << label;
        if (stop != kBreak) {
          EXPECT_TRUE(hasLocation(outcome)) << label << ": " << outcome.lastWords;
        }
      }
    }
  }
  std::printf("damaged ledgers tried: %zu, each with %zu menu functions\n", damages().size(),
              std::size(kMenuRuns));
}

}  // namespace
}  // namespace brambledge::testing
