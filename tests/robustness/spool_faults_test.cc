// The printer spool failing while a report is printed: the fatal stop at the
// printed line that failed, on the screen, in the piped transcript and on
// paper alike; the ledger untouched and closed, and the ledger opens again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <regex>
#include <string>
#include <vector>

#include "robustness/ledger_fixture.h"
#include "robustness/logging_seam.h"
#include "services/keys.h"
#include "services/piped_back_end.h"
#include "services/record_file.h"
#include "services/spool_printer_port.h"
#include "support/break_request.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

// The journal listing with a hard copy.
const std::string kPrintedListing = "2\nY\n\n10\n";

bool isFatalStop(const std::string& lastWords, const std::string& message) {
  return std::regex_match(lastWords,
                          std::regex(message + " at address [0-9A-F]{4}:[0-9A-F]{4}\n\n"));
}

// Counts the screen's row ends (the transcript's newlines) and passes every
// character on to the piped back end.
class CountingObserver : public ScreenObserver {
 public:
  explicit CountingObserver(ScreenObserver& next) : next_(next) {}
  void characterShown(std::uint8_t character) override { next_.characterShown(character); }
  void charactersShown(std::string_view characters) override { next_.charactersShown(characters); }
  void rowEnded() override {
    ++rowEnds;
    next_.rowEnded();
  }
  void screenCleared() override {
    ++rowEnds;
    next_.screenCleared();
  }
  int rowEnds = 0;

 private:
  ScreenObserver& next_;
};

// A spool that notes, at every paper line's end, how many bytes it had been sent and
// how many rows the screen had ended.
class NotingSpool : public PrinterPort {
 public:
  NotingSpool(PrinterPort& spool, const CountingObserver& screen)
      : spool_(spool), screen_(screen) {}
  int send(std::string_view bytes) override {
    sent_ += bytes.size();
    return spool_.send(bytes);
  }
  int lineEnded() override {
    lineEnds.push_back({sent_, screen_.rowEnds});
    return spool_.lineEnded();
  }
  int flush() override { return spool_.flush(); }
  std::optional<std::size_t> unwrittenBytes() const override { return spool_.unwrittenBytes(); }
  struct LineEnd {
    std::size_t bytesSent;
    int rowEnds;
  };
  std::vector<LineEnd> lineEnds;

 private:
  PrinterPort& spool_;
  const CountingObserver& screen_;
  std::size_t sent_ = 0;
};

struct PipedRun {
  ProgramOutcome outcome;
  std::string transcript;  // what the piped back end wrote
  std::vector<NotingSpool::LineEnd> lineEnds;
  std::vector<std::string> finalScreen;  // rows 1 to 24 as the run left them
};

// Runs the whole program as the piped program does, its transcript into a
// file, the spool LPT1.PRN in the folder through spoolSeam.
PipedRun runPiped(const LedgerFolder& folder, const std::string& keys, FileSeam& spoolSeam,
                  FileSeam& ledgerSeam = systemFileSeam()) {
  folder.write("keys", keys);
  const int input = ::open(folder.file("keys").c_str(), O_RDONLY | O_CLOEXEC);
  const int output =
      ::open(folder.file("transcript").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  PipedRun run;
  {
    clearBreakRequest();
    PipedBackEnd piped(input, output);
    CountingObserver counting(piped);
    SpoolPrinterPort spool(folder.file("LPT1.PRN"), spoolSeam);
    NotingSpool noting(spool, counting);
    Console console(piped, noting);
    console.screen().setObserver(&counting);
    RecordFiles files(ledgerSeam);
    run.outcome = runProgram(console, files);
    run.lineEnds = noting.lineEnds;
    for (int row = 1; row <= kScrollingRows; ++row) {
      run.finalScreen.push_back(console.screen().rowText(row));
    }
  }
  ::close(input);
  ::close(output);
  run.transcript = folder.read("transcript");
  return run;
}

// The text up to and including its nth newline.
std::string throughNewline(const std::string& text, int nth) {
  std::size_t end = 0;
  for (int i = 0; i < nth; ++i) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

TEST(SpoolFaults, TheReportStopsAtThePrintedLineThatFailed) {
  const struct {
    const char* report;
    std::string keys;
  } reports[] = {
      {"general journal", "2\nY\n\n10\n"},  {"account activity", "4\nY\n\n10\n"},
      {"accounts summary", "5\nY\n\n10\n"}, {"code of accounts", "7\nY\n\n10\n"},
      {"the statements", "9\nY\n\n\n10\n"},
  };
  for (const auto& report : reports) {
    // One folder for all the runs of a report: the transcripts show its name.
    LedgerFolder folder;
    const LedgerFiles before = writeSmallLedger(folder);
    const std::string keys = startUpKeys(folder.base()) + report.keys;
    const PipedRun full = runPiped(folder, keys, systemFileSeam());
    ASSERT_EQ(full.outcome.exitStatus, 0) << report.report;
    const std::string paper = folder.read("LPT1.PRN");
    ASSERT_GT(paper.size(), 100u) << report.report;

    // The byte that fails: the first, one inside the first line, the first
    // of the second line, one halfway and the last.
    const std::size_t secondLine = paper.find('\n') + 2;
    for (std::size_t k :
         {std::size_t{1}, std::size_t{5}, secondLine, paper.size() / 2, paper.size()}) {
      const std::string label = std::string(report.report) + ", byte " + std::to_string(k);
      ::unlink(folder.file("LPT1.PRN").c_str());
      FaultyFileSeam spoolSeam;
      spoolSeam.limitWrittenBytes(k - 1, EFBIG);
      LoggingSeam ledgerSeam;
      const PipedRun stopped = runPiped(folder, keys, spoolSeam, ledgerSeam);

      EXPECT_EQ(stopped.outcome.exitStatus, 1) << label;
      EXPECT_TRUE(isFatalStop(stopped.outcome.lastWords, "Out of Paper"))
          << label << ": " << stopped.outcome.lastWords;
      EXPECT_EQ(folder.read("LPT1.PRN"), paper.substr(0, k - 1)) << label;
      // The screen as it stood when the paper line holding byte k ended,
      // then the stop's message and nothing more of the report.
      std::size_t line = 0;
      while (full.lineEnds[line].bytesSent < k) ++line;
      const std::string shown = throughNewline(full.transcript, full.lineEnds[line].rowEnds);
      EXPECT_EQ(stopped.transcript.substr(0, shown.size()), shown) << label;
      EXPECT_TRUE(std::regex_match(stopped.transcript.substr(shown.size()),
                                   std::regex("\nOut of Paper at address [0-9A-F:]{9}\n\n")))
          << label << ": [" << stopped.transcript.substr(shown.size()) << "]";
      EXPECT_EQ(ledgerSeam.openDescriptors(), 0) << label;
      EXPECT_EQ(ledgerOnDisk(folder), before) << label;
    }
  }
}

// A ledger whose reports print far more than one 64 KiB piece of paper.
LedgerFiles writeLargeLedger(const LedgerFolder& folder) {
  std::string journal;
  for (int i = 1; i <= 1000; ++i) {
    journal += journalRecord("01/05/83", "ENTRY " + std::to_string(i), std::to_string(i) + ".25",
                             i % 2 == 0 ? "10" : "20", "30");
  }
  const LedgerFiles files = {{"L", journal}, {"LA", smallChart()}, {"LN", smallCompany()}};
  for (const auto& [name, bytes] : files) folder.write(name, bytes);
  return files;
}

// The paper goes to the spool in a few large writes, and a write that fails
// inside a later piece still stops the screen at the paper line it met.
TEST(SpoolFaults, APieceFailingInTheMiddleStopsAtItsLine) {
  LedgerFolder folder;
  const LedgerFiles before = writeLargeLedger(folder);
  // The account activity lists each transaction twice.
  const std::string keys = startUpKeys(folder.base()) + "4\nY\n\n10\n";
  FaultyFileSeam counting;
  const PipedRun full = runPiped(folder, keys, counting);
  ASSERT_EQ(full.outcome.exitStatus, 0);
  const std::string paper = folder.read("LPT1.PRN");
  ASSERT_GT(paper.size(), 2u * 65536);
  EXPECT_LE(counting.callCount(SeamCall::kWrite), 5);

  constexpr std::size_t kPiece = 65536;
  for (std::size_t k : {kPiece + 4000, 2 * kPiece + 1, paper.size() - 10}) {
    const std::string label = "byte " + std::to_string(k);
    ::unlink(folder.file("LPT1.PRN").c_str());
    FaultyFileSeam spoolSeam;
    spoolSeam.limitWrittenBytes(k - 1, ENOSPC);
    LoggingSeam ledgerSeam;
    const PipedRun stopped = runPiped(folder, keys, spoolSeam, ledgerSeam);

    EXPECT_TRUE(isFatalStop(stopped.outcome.lastWords, "Out of Paper"))
        << label << ": " << stopped.outcome.lastWords;
    EXPECT_EQ(folder.read("LPT1.PRN"), paper.substr(0, k - 1)) << label;
    std::size_t line = 0;
    while (full.lineEnds[line].bytesSent < k) ++line;
    const std::string shown = throughNewline(full.transcript, full.lineEnds[line].rowEnds);
    EXPECT_EQ(stopped.transcript.substr(0, shown.size()), shown) << label;
    EXPECT_TRUE(std::regex_match(stopped.transcript.substr(shown.size()),
                                 std::regex("\nOut of Paper at address [0-9A-F:]{9}\n\n")))
        << label << ": [" << stopped.transcript.substr(shown.size(), 200) << "]";
    // The screen itself was taken back: its rows are the transcript's last
    // 24 lines (the report writes line after line, scrolling).
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= stopped.transcript.size();) {
      const std::size_t end =
          std::min(stopped.transcript.find('\n', at), stopped.transcript.size());
      lines.push_back(stopped.transcript.substr(at, end - at));
      at = end + 1;
    }
    ASSERT_GE(lines.size(), std::size_t{kScrollingRows}) << label;
    for (int row = 1; row <= kScrollingRows; ++row) {
      std::string expected = lines[lines.size() - kScrollingRows + row - 1];
      expected.resize(kScreenColumns, ' ');
      EXPECT_EQ(stopped.finalScreen[row - 1], expected) << label << ", row " << row;
    }
    EXPECT_EQ(ledgerSeam.openDescriptors(), 0) << label;
    EXPECT_EQ(ledgerOnDisk(folder), before) << label;
  }
}

// Each system call of the spool failing in turn while the listing is
// printed over an earlier run's spool.
TEST(SpoolFaults, EverySpoolCallFailingStopsWithItsMessage) {
  LedgerFolder clean;
  writeSmallLedger(clean);
  const std::string listing = runProgramWith(startUpKeys(clean.base()) + kPrintedListing).printer;
  const std::string earlier = "EARLIER RUN\r\n";
  const struct {
    const char* label;
    SeamCall call;
    int osError;
    int exitStatus;
    const char* message;  // "" for a normal end
    std::string spool;    // afterwards
  } cases[] = {
      {"open refused", SeamCall::kOpen, EACCES, 1, "Device Unavailable", earlier},
      {"open, no room in the folder", SeamCall::kOpen, ENOSPC, 1, "Device Unavailable", earlier},
      {"fstat", SeamCall::kFstat, EIO, 1, "Device Unavailable", earlier},
      {"fcntl", SeamCall::kFcntl, EINVAL, 1, "Device Unavailable", earlier},
      {"write, disk full", SeamCall::kWrite, ENOSPC, 1, "Out of Paper", earlier},
      {"write, quota", SeamCall::kWrite, EDQUOT, 1, "Out of Paper", earlier},
      {"write, size limit", SeamCall::kWrite, EFBIG, 1, "Out of Paper", earlier},
      {"write, I/O error", SeamCall::kWrite, EIO, 1, "Device Fault", earlier},
      {"write, bad descriptor", SeamCall::kWrite, EBADF, 1, "Device Fault", earlier},
      // Every line was written at its end: a failing close loses nothing.
      {"close", SeamCall::kClose, EIO, 0, "", earlier + listing},
      // A file system without locks is printed to unlocked.
      {"flock", SeamCall::kFlock, ENOLCK, 0, "", earlier + listing},
  };
  for (const auto& c : cases) {
    LedgerFolder folder;
    const LedgerFiles before = writeSmallLedger(folder);
    folder.write("LPT1.PRN", earlier);
    FaultyFileSeam spoolSeam;
    spoolSeam.failNthCall(c.call, 1, c.osError);
    LoggingSeam ledgerSeam;
    const PipedRun run =
        runPiped(folder, startUpKeys(folder.base()) + kPrintedListing, spoolSeam, ledgerSeam);
    EXPECT_EQ(run.outcome.exitStatus, c.exitStatus) << c.label;
    if (*c.message == '\0') {
      EXPECT_EQ(run.outcome.lastWords, "") << c.label;
    } else {
      EXPECT_TRUE(isFatalStop(run.outcome.lastWords, c.message))
          << c.label << ": " << run.outcome.lastWords;
    }
    EXPECT_EQ(folder.read("LPT1.PRN"), c.spool) << c.label;
    EXPECT_EQ(ledgerSeam.openDescriptors(), 0) << c.label;
    EXPECT_EQ(ledgerOnDisk(folder), before) << c.label;
    EXPECT_EQ(runProgramWith(startUpKeys(folder.base()) + "10\n").outcome.exitStatus, 0) << c.label;
  }
}

TEST(SpoolFaults, ASpoolThatCannotBeWrittenIsDeviceUnavailable) {
  struct Case {
    const char* label;
    std::function<std::string(const LedgerFolder&)> spoolPath;
  } cases[] = {
      {"a folder",
       [](const LedgerFolder& folder) {
         ::mkdir(folder.file("LPT1.PRN").c_str(), 0755);
         return folder.file("LPT1.PRN");
       }},
      {"a FIFO without a reader",
       [](const LedgerFolder& folder) {
         ::mkfifo(folder.file("LPT1.PRN").c_str(), 0644);
         return folder.file("LPT1.PRN");
       }},
      {"a device", [](const LedgerFolder&) { return std::string("/dev/full"); }},
      {"in a missing folder",
       [](const LedgerFolder& folder) { return folder.file("gone/LPT1.PRN"); }},
  };
  for (const Case& c : cases) {
    LedgerFolder folder;
    const LedgerFiles before = writeSmallLedger(folder);
    LoggingSeam seam;
    SpoolPrinterPort spool(c.spoolPath(folder), systemFileSeam());
    const ProgramRun run =
        runProgramWith(startUpKeys(folder.base()) + kPrintedListing, seam, &spool);
    EXPECT_EQ(run.outcome.exitStatus, 1) << c.label;
    EXPECT_TRUE(isFatalStop(run.outcome.lastWords, "Device Unavailable"))
        << c.label << ": " << run.outcome.lastWords;
    EXPECT_EQ(seam.openDescriptors(), 0) << c.label;
    EXPECT_EQ(ledgerOnDisk(folder), before) << c.label;
  }
}

}  // namespace
}  // namespace brambledge::testing
