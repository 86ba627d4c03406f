// Every companion command at the edges a user and a tester meet: a file-size
// limit, a folder the user cannot write, the signals that end a command, an
// output that leads through a link to the books, and brambledge-pdf --take
// racing the program while it prints.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/ending_signals.h"
#include "companion/restricted_run.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

namespace fs = std::filesystem;

// The companion programs are run as real processes in a temporary folder, and judged by their exit
// status, their messages and what they leave behind. The fixture fills the folder with two
// ledgers, a spool and a bank statement, and its run() starts a program there through
// runRestricted. Most tests take a listing before a run and compare it afterwards. The later ones
// add a second actor: a lock on the spool, a thread at the far end of a pipe, or the accounting
// program itself, typing and printing.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A spool of three sheets: 150 numbered lines, then a form feed.
std::string threeSheetSpool() {
  std::string spool;
  for (int line = 1; line <= 150; ++line) spool += "PRINTED LINE " + std::to_string(line) + "\r\n";
  return spool + "\f\r\n";
}

class CompanionRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    // The commands under test are given DEMO. OTHER is there for the links, so that a refusal is
    // also seen for a ledger that the command line does not name.
    for (const char* ledger : {"DEMO", "OTHER"}) {
      // A failed assertion in SetUp keeps the test body from running on half a folder.
      ASSERT_EQ(run({BRAMBLEDGE_SAMPLE_PROGRAM, ledger}).status, 0);
    }
    std::ofstream(folder_ / "LPT1.PRN", std::ios::binary) << threeSheetSpool();
    std::ofstream(folder_ / "april.csv", std::ios::binary) << "1983-04-04,APRIL RENT,-850.00\n";
    // The import is given april.csv alone. Its rules lie beside it, under the same name with
    // .rules added.
    std::ofstream(folder_ / "april.csv.rules", std::ios::binary)
        << "fields date, description, amount\naccount1 1\naccount2 52\n";
  }
  // The program runs with the test folder as its working folder, which is why the tests can use
  // bare names. `started` is handed the process id while the program is running, so a test can act
  // on it in mid-run.
  RestrictedRun run(const std::vector<std::string>& arguments, const Restriction& restriction = {},
                    const std::function<void(pid_t)>& started = {}) {
    return runRestricted(arguments, folder_.string(), restriction, started);
  }

  LedgerFolder ledgers_;
  // Initialised from ledgers_, so it must stay declared after it.
  const fs::path folder_ = ledgers_.path();
};

// Each command that writes a file, with what it writes.
struct WritingCommand {
  const char* label;
  std::vector<std::string> arguments;
};

std::vector<WritingCommand> writingCommands() {
  return {
      {"close", {BRAMBLEDGE_CLOSE_PROGRAM, "--retained", "30", "DEMO", "D84"}},
      {"export", {BRAMBLEDGE_EXPORT_PROGRAM, "DEMO", "-o", "books.ledger"}},
      {"import", {BRAMBLEDGE_IMPORT_PROGRAM, "DEMO", "april.csv"}},
      {"pdf", {BRAMBLEDGE_PDF_PROGRAM, "-o", "books.pdf"}},
      {"report",
       {BRAMBLEDGE_REPORT_PROGRAM, "--format", "html", "-o", "books.html", "income", "DEMO"}},
      {"sample", {BRAMBLEDGE_SAMPLE_PROGRAM, "NEW"}},
  };
}

TEST_F(CompanionRuns, UnderAFileSizeLimitEachCommandFailsAndLeavesTheFolderAsItWas) {
  // Below every file these commands write: DEMO's journal is 7936 bytes.
  const Restriction limited{.fileSizeLimit = 2048, .cannotWriteFolder = false};
  for (const WritingCommand& command : writingCommands()) {
    // Taken anew for each command, so a command that leaves something behind does not make the
    // following ones fail as well.
    const auto before = ledgers_.allEntries();
    const RestrictedRun result = run(command.arguments, limited);
    // A write beyond the limit brings SIGXFSZ, which ends a process by default. No signal here
    // means that the command met the limit as an ordinary write error and could report it.
    EXPECT_EQ(result.signal, 0) << command.label << " died of a signal";
    EXPECT_EQ(result.status, 1) << command.label << ": " << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(ledgers_.allEntries(), before) << command.label << " left something";
  }
  // The outputs name the system's reason.
  for (const WritingCommand& command : writingCommands()) {
    const std::string label = command.label;
    // `label` is a std::string so that these comparisons look at the text and not at pointers. The
    // other commands are held only to the status and the single line checked above.
    if (label != "export" && label != "pdf" && label != "report") continue;
    EXPECT_NE(run(command.arguments, limited).err.find("File too large"), std::string::npos)
        << command.label;
  }
}

TEST_F(CompanionRuns, InAFolderTheUserCannotWriteEachCommandNamesTheReason) {
  const Restriction readOnly{.fileSizeLimit = std::nullopt, .cannotWriteFolder = true};
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } runs[] = {
      {{BRAMBLEDGE_CLOSE_PROGRAM, "-r", "30", "DEMO", "NEXT"},
       "brambledge-close: cannot write the new ledger \"NEXT\": Permission denied\n"},
      {{BRAMBLEDGE_SAMPLE_PROGRAM, "NEXT"},
       "brambledge-sample: cannot write the new ledger \"NEXT\": Permission denied\n"},
      {{BRAMBLEDGE_EXPORT_PROGRAM, "DEMO", "-o", "books.ledger"},
       "brambledge-export: cannot write \"books.ledger\": Permission denied\n"},
      {{BRAMBLEDGE_PDF_PROGRAM, "-o", "books.pdf"},
       "brambledge-pdf: cannot write \"books.pdf\": Permission denied\n"},
      {{BRAMBLEDGE_REPORT_PROGRAM, "-o", "books.txt", "income", "DEMO"},
       "brambledge-report: cannot write \"books.txt\": Permission denied\n"},
  };
  // One listing serves all the runs, since none of them may change anything.
  const auto before = ledgers_.allEntries();
  for (const auto& expected : runs) {
    const RestrictedRun result = run(expected.arguments, readOnly);
    EXPECT_EQ(result.status, 1) << expected.arguments[0];
    EXPECT_EQ(result.err, expected.err);
    EXPECT_EQ(ledgers_.allEntries(), before) << expected.arguments[0] << " left something";
  }
}

TEST_F(CompanionRuns, AnOutputThatLeadsToTheBooksOrTheSpoolIsRefused) {
  struct Link {
    const char* label;
    // A hard link is a second name of the same file and has no target to follow, so comparing
    // resolved paths would miss it. The file's identity has to be compared.
    bool hard;
    const char* target;
    const char* named;  // in the refusal
  };
  const Link links[] = {
      {"symbolic link to a chart", false, "OTHERA", "OTHER"},
      {"hard link to a company file", true, "OTHERN", "OTHER"},
      {"symbolic link to the spool", false, "LPT1.PRN", "spool"},
      {"hard link to the spool", true, "LPT1.PRN", "spool"},
  };
  for (const Link& link : links) {
    // This removes the link of the round before, not the file it leads to. In the first round
    // there is nothing to remove, which is no error.
    fs::remove(folder_ / "out");
    if (link.hard) {
      fs::create_hard_link(folder_ / link.target, folder_ / "out");
    } else {
      // A symbolic link's target is resolved from the folder the link is in, so the bare name is
      // enough. The hard link above needs the real path.
      fs::create_symlink(link.target, folder_ / "out");
    }
    // Listed after the link is made, so that the link itself belongs to the expected state.
    const auto before = ledgers_.allEntries();
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{BRAMBLEDGE_EXPORT_PROGRAM, "DEMO", "-o", "out"},
          std::vector<std::string>{BRAMBLEDGE_PDF_PROGRAM, "-o", "out"},
          std::vector<std::string>{BRAMBLEDGE_REPORT_PROGRAM, "-o", "out", "income", "DEMO"}}) {
      const RestrictedRun result = run(command);
      EXPECT_EQ(result.status, 1) << link.label << ": " << command[0];
      EXPECT_NE(result.err.find(link.named), std::string::npos) << link.label << ": " << result.err;
      EXPECT_EQ(ledgers_.allEntries(), before) << link.label << ": " << command[0];
    }
  }
}

TEST_F(CompanionRuns, AnOutputIsReplacedWholeAndALinkThereIsReplacedNotWrittenThrough) {
  std::ofstream(folder_ / "mine.txt") << "MY OWN NOTES\n";
  fs::create_symlink("mine.txt", folder_ / "books.pdf");
  const RestrictedRun result = run({BRAMBLEDGE_PDF_PROGRAM, "-o", "books.pdf"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "books.pdf: 3 pages\n");
  EXPECT_EQ(readFile(folder_ / "mine.txt"), "MY OWN NOTES\n");
  // The new file takes the place of the link, so the notes it pointed to stay as they were.
  EXPECT_FALSE(fs::is_symlink(folder_ / "books.pdf"));
  EXPECT_TRUE(readFile(folder_ / "books.pdf").starts_with("%PDF-"));
}

TEST_F(CompanionRuns, AnOutputThatIsAPipeIsWrittenAsAStream) {
  const fs::path fifo = folder_ / "books.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::string received;
  // Opening a pipe blocks until the other end is opened too, and run() returns only when the
  // command has ended. The reading therefore needs a thread of its own.
  std::thread reader([&] { received = readFile(fifo); });
  const RestrictedRun result = run({BRAMBLEDGE_EXPORT_PROGRAM, "DEMO", "-o", "books.fifo"});
  // The reader finishes when the command closes its end. `received` may be looked at only after
  // this join.
  reader.join();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(received.starts_with("; The books of the Brambledge ledger DEMO")) << received;
  // A pipe must not be replaced by a regular file in the way an ordinary output is.
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// The program's lock on the spool while it prints a report, as a test holds it.
class PrintingLock {
 public:
  // O_CLOEXEC keeps the descriptor out of the programs the test starts. An flock lasts as long as
  // any copy of its descriptor is open, so a command that inherited one would keep the spool
  // locked after release() and wait for itself.
  explicit PrintingLock(const fs::path& spool) : fd_(::open(spool.c_str(), O_RDONLY | O_CLOEXEC)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  ~PrintingLock() { release(); }
  PrintingLock(const PrintingLock&) = delete;
  PrintingLock& operator=(const PrintingLock&) = delete;
  // Closing the descriptor drops the lock. The -1 makes a second call do nothing, as when the
  // destructor follows an early release.
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

TEST_F(CompanionRuns, PdfWaitsWhileTheProgramPrintsAndEndsCleanlyOnEachSignal) {
  const std::string spool = readFile(folder_ / "LPT1.PRN");
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    // The lock is held before the command starts, so the command finds the spool busy from its
    // first try. It goes at the end of each round.
    PrintingLock printing(folder_ / "LPT1.PRN");
    const RestrictedRun result = run({BRAMBLEDGE_PDF_PROGRAM, "--take"}, {}, [&](pid_t pdf) {
      // The pause gives the command time to reach its wait for the lock, so that the signal meets
      // it there.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ::kill(pdf, signalNumber);
    });
    // The command exits by itself with this status: SIGINT, number 2, gives 130 and SIGTERM,
    // number 15, gives 143.
    EXPECT_EQ(result.status, 128 + signalNumber) << "signal " << signalNumber;
    EXPECT_FALSE(fs::exists(folder_ / "LPT1.pdf")) << "signal " << signalNumber;
    EXPECT_EQ(readFile(folder_ / "LPT1.PRN"), spool) << "signal " << signalNumber;
  }
  PrintingLock printing(folder_ / "LPT1.PRN");
  const RestrictedRun result = run({BRAMBLEDGE_PDF_PROGRAM, "--take"}, {}, [&](pid_t) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The same wait as above, ended this time by the lock coming free.
    printing.release();
  });
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "LPT1.pdf: 3 pages, LPT1.PRN emptied\n");
  EXPECT_EQ(readFile(folder_ / "LPT1.PRN"), "");
}

// How often the text occurs in what pdftotext reads from the PDF.
int occurrencesInPdf(const fs::path& pdf, const std::string& text) {
  // The final "-" sends the text to standard output, where read.out picks it up.
  const RestrictedRun read = runRestricted({PDFTOTEXT_PROGRAM, "-layout", pdf.string(), "-"},
                                           pdf.parent_path().string(), {});
  int count = 0;
  // The search goes on after the end of each match. The text must not be empty, or `at` would
  // never advance.
  for (std::size_t at = 0; (at = read.out.find(text, at)) != std::string::npos; at += text.size()) {
    ++count;
  }
  return count;
}

TEST_F(CompanionRuns, PdfTakeRacingTheProgramWhileItPrintsLosesNoReport) {
  // Without the fixture's own sheets, whatever the PDFs hold was printed by the program in this
  // test.
  fs::remove(folder_ / "LPT1.PRN");
  constexpr int kReports = 12;
  // The pipe stands in for the keyboard: the program reads keys[0] as its standard input and the
  // typist writes to keys[1].
  int keys[2];
  ASSERT_EQ(::pipe(keys), 0);
  const pid_t program = ::fork();
  if (program == 0) {
    ::dup2(keys[0], 0);
    ::close(keys[0]);
    ::close(keys[1]);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(nowhere, 1);
    if (::chdir(folder_.c_str()) != 0) ::_exit(121);
    ::execl(BRAMBLEDGE_PROGRAM, BRAMBLEDGE_PROGRAM, static_cast<char*>(nullptr));
    ::_exit(124);
  }
  ::close(keys[0]);
  // Set by the typist and polled by the main thread, hence atomic.
  std::atomic<bool> typed{false};
  // Started only after the fork, so that the child is not copied from a process with this thread
  // running.
  std::thread typist([&] {
    const auto type = [&](const std::string& text) {
      EXPECT_EQ(::write(keys[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    };
    type("\nDEMO\n01/01/84\n");
    // The accounts summary on paper, again and again.
    for (int report = 0; report < kReports; ++report) {
      type("5\nY\n\n");
      // The pause spreads the reports out, so that takes can fall before, during and after a
      // printing.
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    type("10\n");
    ::close(keys[1]);
    typed = true;
  });
  // Only a run that succeeds moves the number on. A failed one leaves its name to the next, so
  // take0 up to take(taken - 1) all come from successful runs.
  int taken = 0;
  const auto take = [&] {
    const std::string pdf = "take" + std::to_string(taken) + ".pdf";
    const RestrictedRun result = run({BRAMBLEDGE_PDF_PROGRAM, "--take", "-o", pdf});
    if (result.status == 0) ++taken;
  };
  while (!typed) take();
  typist.join();
  int status = 0;
  // The program must have ended before the last take, which collects what was printed after the
  // loop's final one.
  ASSERT_EQ(::waitpid(program, &status, 0), program);
  take();
  // A single PDF would mean that everything was taken at once, with no race to judge.
  ASSERT_GT(taken, 1) << "the race never ran";
  // One text from the head of a report and one from its end are counted over all the PDFs
  // together. A lost report lowers a count and one taken twice raises it, while a report cut off
  // loses its last line but keeps its title.
  int titles = 0;
  int lastLines = 0;
  for (int i = 0; i < taken; ++i) {
    const fs::path pdf = folder_ / ("take" + std::to_string(i) + ".pdf");
    titles += occurrencesInPdf(pdf, "ACCOUNTS SUMMARY");
    lastLines += occurrencesInPdf(pdf, "LOAN INTEREST");
  }
  EXPECT_EQ(titles, kReports) << "over " << taken << " PDFs";
  EXPECT_EQ(lastLines, kReports) << "over " << taken << " PDFs";
  EXPECT_EQ(readFile(folder_ / "LPT1.PRN"), "");
}

TEST(EndingSignals, EachEndingSignalRemovesTheTemporaryFilesAndExitsWith128PlusItsNumber) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    const LedgerFolder ledgers;
    const std::string& folder = ledgers.path();
    // Each signal gets its own child, because the signal ends the process that raises it.
    const pid_t child = ::fork();
    // The child leaves through _exit, so it never runs the parent's remaining tests. Status 3
    // means that a temporary file could not be made, and 4 that the signal did not end the
    // process.
    if (child == 0) {
      installEndingSignals();
      std::string made = folder + "/made~XXXXXX";
      std::string named = folder + "/named~XXXXXX";
      if (makeTemporaryFile(systemFileSeam(), made) < 0 ||
          makeTemporaryFile(systemFileSeam(), named) < 0)
        ::_exit(3);
      // The second file has been given its final name: it stays.
      forgetTemporaryFile(named);
      ::raise(signalNumber);
      ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child has to exit with a status of its own. Being killed by the signal would fail here.
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << signalNumber;
    EXPECT_EQ(WEXITSTATUS(status), 128 + signalNumber);
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      // Six characters cut off the random part of the name, leaving "named~". The other file, had
      // it stayed, would show as "made~" and one random character.
      left.push_back(entry.path().filename().string().substr(0, 6));
    }
    EXPECT_EQ(left, std::vector<std::string>{"named~"}) << "signal " << signalNumber;
  }
}

}  // namespace
}  // namespace brambledge::testing
