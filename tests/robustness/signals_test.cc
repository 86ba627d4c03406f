// SIGTERM, SIGHUP, SIGINT and SIGQUIT at a prompt, while a save is under way and in
// the middle of a printed report: whatever was under way completes, the
// program stops with "*Break*" at the next prompt, every file is closed and
// the exit status is that of a break.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <string>

#include "robustness/ledger_fixture.h"
#include "robustness/logging_seam.h"
#include "robustness/program_process.h"
#include "services/exit_statuses.h"
#include "services/stop_signals.h"
#include "support/memory_printer_port.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

struct StopSignal {
  const char* name;
  int number;
};

const StopSignal kStopSignals[] = {
    {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}, {"SIGQUIT", SIGQUIT}};

const std::string kBreakWords = "*Break*\n";

// The program's own signal handling in this process for one test, and the
// test driver's back afterwards.
class ProgramSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const StopSignal& stop : kStopSignals)
      sigaction(stop.number, nullptr, &saved_[index(stop)]);
    ASSERT_TRUE(installStopSignals());
  }
  void TearDown() override {
    for (const StopSignal& stop : kStopSignals)
      sigaction(stop.number, &saved_[index(stop)], nullptr);
  }

 private:
  static std::size_t index(const StopSignal& stop) {
    return static_cast<std::size_t>(&stop - kStopSignals);
  }
  struct sigaction saved_[std::size(kStopSignals)] = {};
};

// Raises a signal inside the nth pwrite, before the record reaches the file.
class SignallingSeam : public LoggingSeam {
 public:
  SignallingSeam(int signalNumber, int nthWrite) : signal_(signalNumber), nth_(nthWrite) {}
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    if (++writes_ == nth_) ::raise(signal_);
    return LoggingSeam::pwrite(fd, buffer, count, offset);
  }

 private:
  int signal_;
  int nth_;
  int writes_ = 0;
};

// Raises a signal at the nth line end sent to the printer.
class SignallingPrinter : public MemoryPrinterPort {
 public:
  SignallingPrinter(int signalNumber, int nthLine) : signal_(signalNumber), nth_(nthLine) {}
  int send(std::string_view bytes) override {
    if (bytes == "\r\n" && ++lines_ == nth_) ::raise(signal_);
    return MemoryPrinterPort::send(bytes);
  }

 private:
  int signal_;
  int nth_;
  int lines_ = 0;
};

// The run ended with the break at this prompt.
bool breaksAt(const ProgramRun& run, const std::string& prompt) {
  const std::string ending = prompt + "\n" + kBreakWords;
  const std::string text = run.transcriptText();
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

const std::string kOneTransaction = "1\n02/02/83\nSUPPLIES\n40.25\n10\n20\nY\n";

TEST_F(ProgramSignals, ASignalDuringASaveLetsTheSaveComplete) {
  for (const StopSignal& stop : kStopSignals) {
    // At the save's history entries, at the company record's write, and at
    // the journal record's.
    for (int nthWrite : {1, 2, 3}) {
      const std::string label = std::string(stop.name) + " at write " + std::to_string(nthWrite);
      LedgerFolder folder;
      writeSmallLedger(folder);
      SignallingSeam seam(stop.number, nthWrite);
      ProgramRun run =
          runProgramWith(startUpKeys(folder.base()) + kOneTransaction + "E\n10\n", seam);
      EXPECT_EQ(run.outcome.exitStatus, kBreakStatus) << label;
      EXPECT_EQ(run.outcome.lastWords, kBreakWords) << label;
      EXPECT_EQ(seam.count(SeamCall::kPwrite), 3) << label;
      EXPECT_EQ(seam.openDescriptors(), 0u) << label;
      EXPECT_EQ(folder.read("L"),
                smallJournal() + journalRecord("02/02/83", "SUPPLIES", "40.25", "10", "20"))
          << label;
      EXPECT_EQ(folder.read("LN"), companyRecord("ACME SUPPLY", " 4")) << label;
      // The break came at the date prompt after the save.
      EXPECT_TRUE(breaksAt(run, "ENTER TRANSACTION DATE (EXIT=E)      ")) << label;
    }
  }
}

TEST_F(ProgramSignals, ASignalInTheMiddleOfAPrintedReportLetsItFinish) {
  const std::string listing = "2\nY\n\n10\n";
  LedgerFolder cleanFolder;
  writeSmallLedger(cleanFolder);
  const std::string fullListing = runProgramWith(startUpKeys(cleanFolder.base()) + listing).printer;
  for (const StopSignal& stop : kStopSignals) {
    LedgerFolder folder;
    writeSmallLedger(folder);
    LoggingSeam seam;
    SignallingPrinter printer(stop.number, 3);
    ProgramRun run = runProgramWith(startUpKeys(folder.base()) + listing, seam, &printer);
    EXPECT_EQ(run.outcome.exitStatus, kBreakStatus) << stop.name;
    EXPECT_EQ(run.outcome.lastWords, kBreakWords) << stop.name;
    EXPECT_EQ(printer.bytes(), fullListing) << stop.name;
    EXPECT_TRUE(breaksAt(run, "PRESS ENTER TO CONTINUE")) << stop.name;
    EXPECT_EQ(seam.openDescriptors(), 0u) << stop.name;
  }
}

TEST(RealProgramSignals, ASignalAtThePromptStopsWithBreak) {
  for (const StopSignal& stop : kStopSignals) {
    LedgerFolder folder;
    writeSmallLedger(folder);
    ProgramProcess program(folder.path());
    program.type(startUpKeys(folder.base()) + kOneTransaction);
    // The date prompt after the save: the program waits for a key.
    ASSERT_TRUE(program.waitFor("? Y\n \n \nENTER TRANSACTION DATE (EXIT=E)      ",
                                std::chrono::seconds(10)))
        << stop.name << "\n"
        << program.output();
    program.signal(stop.number);
    EXPECT_EQ(program.exitStatus(), kBreakStatus) << stop.name;
    const std::string output = program.output();
    EXPECT_EQ(output.substr(output.size() - kBreakWords.size() - 1), "\n" + kBreakWords)
        << stop.name << "\n"
        << output;
    EXPECT_EQ(folder.read("LN"), companyRecord("ACME SUPPLY", " 4")) << stop.name;
    EXPECT_EQ(folder.read("L").size(), 4u * 128) << stop.name;

    // The files were closed and the lock let go: the ledger opens again.
    ProgramProcess again(folder.path());
    again.type(startUpKeys(folder.base()) + "10\n");
    again.closeInput();
    EXPECT_EQ(again.exitStatus(), 0) << stop.name << "\n" << again.output();
  }
}

// Setting the actions up, with the nth call of sigaction failing: the
// failure is reported, so that the program refuses to start.
int sigactionCalls = 0;
int failingSigactionCall = 0;
int countedSigaction(int, const struct sigaction*, struct sigaction*) {
  if (++sigactionCalls != failingSigactionCall) return 0;
  errno = EINVAL;
  return -1;
}

TEST(StopSignals, AnActionThatCannotBeSetIsReported) {
  sigactionCalls = 0;
  failingSigactionCall = 0;
  ASSERT_TRUE(installStopSignals(countedSigaction));
  const int calls = sigactionCalls;
  EXPECT_EQ(calls, 6);
  for (failingSigactionCall = 1; failingSigactionCall <= calls; ++failingSigactionCall) {
    sigactionCalls = 0;
    EXPECT_FALSE(installStopSignals(countedSigaction)) << "call " << failingSigactionCall;
    EXPECT_EQ(errno, EINVAL);
  }
}

}  // namespace
}  // namespace brambledge::testing
