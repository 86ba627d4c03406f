#include "services/piped_back_end.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "services/console.h"
#include "services/cp437.h"
#include "services/exit_statuses.h"
#include "services/fatal.h"
#include "services/stop_signals.h"
#include "support/break_request.h"
#include "support/memory_printer_port.h"
#include "support/program_binary.h"
#include "support/program_driver.h"

namespace brambledge {
namespace {

// A pipe whose ends are closed with the test.
class Pipe {
 public:
  Pipe() {
    int ends[2];
    if (::pipe(ends) != 0) std::abort();
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
  }
  ~Pipe() {
    closeWriteEnd();
    closeReadEnd();
  }
  int readEnd() const { return readEnd_; }
  int writeEnd() const { return writeEnd_; }
  void write(std::string_view bytes) const {
    if (::write(writeEnd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      std::abort();
    }
  }
  void closeWriteEnd() {
    if (writeEnd_ >= 0) ::close(writeEnd_);
    writeEnd_ = -1;
  }
  void closeReadEnd() {
    if (readEnd_ >= 0) ::close(readEnd_);
    readEnd_ = -1;
  }

 private:
  int readEnd_ = -1;
  int writeEnd_ = -1;
};

// A console on the piped back end, its input and its output each a pipe of
// the test's own; with the transcript, the screen's text goes to the output.
struct PipedConsole {
  enum class Transcript { kOff, kOn };
  explicit PipedConsole(Transcript transcript = Transcript::kOff) {
    if (transcript == Transcript::kOn) console.screen().setObserver(&piped);
  }
  Pipe in;
  Pipe out;
  PipedBackEnd piped{in.readEnd(), out.writeEnd()};
  testing::MemoryPrinterPort printer;
  Console console{piped, printer};
};

// Everything written to a pipe so far, waiting at most `patience` for
// `expected` to appear in it.
std::string readUntil(int fd, std::string_view expected, std::chrono::milliseconds patience) {
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (seen.find(expected) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    struct pollfd ready = {fd, POLLIN, 0};
    if (::poll(&ready, 1, 10) <= 0) continue;
    char buffer[256];
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(count));
  }
  return seen;
}

std::string describe(const Key& key) {
  switch (key.code) {
    case KeyCode::kCharacter:
      return std::string(1, static_cast<char>(key.character));
    case KeyCode::kEnter:
      return "<Enter>";
    case KeyCode::kBackspace:
      return "<Backspace>";
    case KeyCode::kBreak:
      return "<Break>";
    case KeyCode::kEndOfInput:
      return "<End>";
    default:
      return "<Other>";
  }
}

// The keys the back end gives for `input`, read until two ends of input.
std::string keysFor(std::string_view input) {
  PipedConsole run;
  run.console.setCapsLock(true);  // a pipe gives characters as written
  run.in.write(input);
  run.in.closeWriteEnd();
  std::string keys;
  int ends = 0;
  while (ends < 2) {
    const Key key = run.piped.waitForKey(run.console);
    if (key.code == KeyCode::kEndOfInput) ++ends;
    keys += describe(key);
  }
  return keys;
}

TEST(PipedBackEnd, KeysAreTheInputBytesWithEachLineEndOneEnter) {
  const struct {
    const char* label;
    std::string_view input;
    const char* keys;
  } cases[] = {
      {"carriage return, line feed, both", "A\rB\nC\r\nD", "A<Enter>B<Enter>C<Enter>D<End><End>"},
      {"two carriage returns are two", "\r\r", "<Enter><Enter><End><End>"},
      {"a line feed before a return is two", "\n\r", "<Enter><Enter><End><End>"},
      {"an empty line after a pair", "\r\n\n", "<Enter><Enter><End><End>"},
      {"letters are not swapped", "aB", "aB<End><End>"},
      {"control bytes are their keys", "\x03\x08\x7f", "<Break><Backspace><Backspace><End><End>"},
      {"no input at all", "", "<End><End>"},
  };
  for (const auto& script : cases) EXPECT_EQ(keysFor(script.input), script.keys) << script.label;
}

TEST(PipedBackEnd, AnEnterIsGivenWithoutWaitingForTheLineFeedAfterIt) {
  PipedConsole run;
  run.in.write("X\r");
  EXPECT_EQ(describe(run.piped.waitForKey(run.console)), "X");
  EXPECT_EQ(describe(run.piped.waitForKey(run.console)), "<Enter>");
  run.in.write("\nY");
  run.in.closeWriteEnd();
  EXPECT_EQ(describe(run.piped.waitForKey(run.console)), "Y");
  EXPECT_EQ(describe(run.piped.waitForKey(run.console)), "<End>");
}

TEST(PipedBackEnd, TheTranscriptShowsPromptsAnswersAndGlyphsAsLines) {
  PipedConsole run(PipedConsole::Transcript::kOn);
  run.in.write("LEDGER\r\n 12\rE,\nE\n");
  run.in.closeWriteEnd();

  run.console.clearScreen();
  run.console.beginStatement(Channel::kScreen);
  run.console.printText("TITLE", ItemSeparator::kLineEnd);
  EXPECT_EQ(run.console.askText("WHAT IS FILE NUMBER", true), "LEDGER");
  EXPECT_EQ(run.console.askInteger("CHOICE ", false), 12);
  EXPECT_EQ(run.console.askText("ANSWER", true), "E");
  run.console.beginStatement(Channel::kScreen);
  // A stored escape byte shows as its glyph and can never reach a terminal raw.
  run.console.printText(std::string("\x81\x1b\x00Z", 4), ItemSeparator::kLineEnd);
  run.console.printText(std::string(80, '-'), ItemSeparator::kLineEnd);
  run.piped.flush();

  EXPECT_EQ(readUntil(run.out.readEnd(), "\n\n", std::chrono::seconds(5)),
            "\f\n"
            "TITLE\n"
            "WHAT IS FILE NUMBER? LEDGER\n"
            "CHOICE  12\n"
            "ANSWER? E,\n"
            "?Redo from start\n"
            "ANSWER? E\n"
            "\u00fc\u2190 Z\n" +
                std::string(80, '-') + "\n\n");
}

// The transcript starts a new line exactly where the screen starts a new
// row: typed answers that wrap or end in column 80 included.
TEST(PipedBackEnd, TheTranscriptBreaksItsLinesWhereTheScreenBreaksItsRows) {
  PipedConsole run(PipedConsole::Transcript::kOn);
  const std::string wrapping(150, 'W');   // from column 7 to column 76 of the next row
  const std::string toColumn80(77, 'E');  // after "X? ": columns 4 to 80
  const std::string twoRows(157, 'T');    // from column 4 to column 80 of the next row
  run.in.write(wrapping + "\r" + toColumn80 + "\r" + twoRows + "\r");
  run.in.closeWriteEnd();

  run.console.clearScreen();
  run.console.askText("NAME", true);
  run.console.askText("X", true);
  run.console.askText("Y", true);
  run.console.beginStatement(Channel::kScreen);
  run.console.printText(std::string(80, '-'), ItemSeparator::kLineEnd);
  run.console.printText("END", ItemSeparator::kLineEnd);
  run.piped.flush();

  std::string fromScreen = "\f\n";
  for (int row = 1; row < run.console.screen().row(); ++row) {
    std::string text = run.console.screen().rowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    fromScreen += text + "\n";
  }
  EXPECT_EQ(readUntil(run.out.readEnd(), "END\n", std::chrono::seconds(5)), fromScreen);
  EXPECT_EQ(run.console.screen().rowText(4), std::string(80, ' ')) << "the row after column 80";
}

// A reader that goes away ends the program as a break would, at the next
// wait for a key, instead of letting it run on unseen.
TEST(PipedBackEnd, AnOutputThatFailsGivesABreakAtTheNextWait) {
  PipedConsole run(PipedConsole::Transcript::kOn);
  ASSERT_TRUE(installStopSignals());  // a write to a closed pipe fails instead of killing
  run.out.closeReadEnd();
  run.in.write("ANSWER\r");
  run.console.beginStatement(Channel::kScreen);
  run.console.printText("A REPORT LINE", ItemSeparator::kLineEnd);
  EXPECT_EQ(describe(run.piped.waitForKey(run.console)), "<Break>");
  EXPECT_EQ(describe(run.piped.waitForKey(run.console)), "<Break>");
}

// A report with no wait in it goes out in pieces as the transcript grows:
// every byte of it, in order.
TEST(PipedBackEnd, ALongTranscriptReachesTheOutputWholeAndInOrder) {
  testing::LedgerFolder folder;
  const int output = ::open(folder.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(output, 0);
  std::string expected = "\f\n";
  {
    Pipe in;
    PipedBackEnd piped(in.readEnd(), output);
    testing::MemoryPrinterPort printer;
    Console console(piped, printer);
    console.screen().setObserver(&piped);
    console.clearScreen();
    for (int i = 0; i < 4000; ++i) {
      const std::string line =
          "LINE " + std::to_string(i) + " \xC9\xCD\xBB " + std::string(i % 60, '=');
      console.beginStatement(Channel::kScreen);
      console.printText(line, ItemSeparator::kLineEnd);
      expected += cp437ToUtf8(line) + "\n";
    }
  }
  ::close(output);
  EXPECT_GT(expected.size(), 3u << 16) << "the transcript goes out in several pieces";
  EXPECT_EQ(folder.read("out"), expected);
}

// The transcript is written out once it holds 64 KiB; the run of glyphs
// that gets it there, up to three bytes a character, must still fit behind
// it. Each case leaves the transcript some bytes short of that size, then
// shows a long run of three-byte glyphs: the output is every glyph as the
// character set gives it, one at a time.
TEST(PipedBackEnd, ARunOfWideGlyphsFitsWhereverTheTranscriptStands) {
  testing::LedgerFolder folder;
  constexpr std::size_t kFlushSize = std::size_t{1} << 16;
  const std::string glyphs(1000, '\xDB');  // a full block, three bytes in UTF-8
  for (const std::size_t short_ : {1, 2, 3, 255, 256, 257, 767, 768, 769}) {
    SCOPED_TRACE(short_);
    const int output = ::open(folder.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(output, 0);
    std::string expected;
    {
      Pipe in;
      PipedBackEnd piped(in.readEnd(), output);
      const std::string plain(kFlushSize - short_, 'P');
      for (std::size_t at = 0; at < plain.size(); at += 80) {
        piped.charactersShown(std::string_view(plain).substr(at, 80));
      }
      piped.charactersShown(glyphs);
      piped.rowEnded();
      expected = plain;
      for (const char glyph : glyphs) {
        expected += utf8(cp437ToUnicode(static_cast<std::uint8_t>(glyph)));
      }
      expected += "\n";
    }
    ::close(output);
    EXPECT_EQ(folder.read("out"), expected);
  }
}

TEST(PipedBackEnd, ThePromptIsWrittenBeforeTheWaitForItsAnswer) {
  PipedConsole run(PipedConsole::Transcript::kOn);
  // A script that answers only once it has read the prompt.
  std::string seenBeforeAnswer;
  std::thread script([&] {
    seenBeforeAnswer = readUntil(run.out.readEnd(), "NAME? ", std::chrono::seconds(5));
    run.in.write("JONES\r");
  });
  const std::string answer = run.console.askText("NAME", true);
  script.join();
  EXPECT_EQ(seenBeforeAnswer, "NAME? ");
  EXPECT_EQ(answer, "JONES");
}

TEST(PipedBackEnd, TheEndOfTheInputStopsAnAnswerAsABreak) {
  PipedConsole run;
  run.in.write("AB");
  run.in.closeWriteEnd();
  try {
    run.console.askText("NAME", true);
    ADD_FAILURE() << "the answer was accepted";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.kind(), ProgramStop::Kind::kBreak);
  }
}

TEST(PipedBackEnd, AStopSignalWakesAWaitingRead) {
  ASSERT_TRUE(installStopSignals());
  testing::clearBreakRequest();
  PipedConsole run;
  const pthread_t waiting = ::pthread_self();
  std::atomic<bool> woken{false};
  std::thread signaller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::pthread_kill(waiting, SIGTERM);
    // Should the read sleep on through the signal, a key ends the test
    // instead of a hang.
    for (int tries = 0; tries < 200 && !woken; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!woken) run.in.write("Q");
  });
  const Key key = run.piped.waitForKey(run.console);
  woken = true;
  signaller.join();
  EXPECT_EQ(describe(key), "<Break>");
  testing::clearBreakRequest();
}

struct BinaryRun {
  int exitStatus = -1;  // -1: it did not end by itself within ten seconds
  std::string transcript;
};

// Runs the real program in `folder` with `keys` on a pipe as its standard
// input and a file as its standard output.
BinaryRun runBinaryOnPipe(const std::string& binary, const testing::LedgerFolder& folder,
                          std::string_view keys) {
  Pipe in;
  const std::string transcriptPath = folder.file("transcript");
  const int transcript = ::open(transcriptPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (transcript < 0) std::abort();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.path().c_str()) != 0) ::_exit(126);
    ::dup2(in.readEnd(), STDIN_FILENO);
    ::dup2(transcript, STDOUT_FILENO);
    ::close(in.writeEnd());
    ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(transcript);
  in.write(keys);
  in.closeWriteEnd();
  BinaryRun run;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      run.transcript = folder.read("transcript");
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  run.transcript = folder.read("transcript");
  return run;
}

TEST(PipedBackEnd, TheProgramStopsAtTheEndOfItsInputWithTheFilesClosed) {
  const std::string binary = testing::programBinary();
  testing::LedgerFolder folder;
  // The title screen, the base name and the date; then no menu choice.
  BinaryRun run = runBinaryOnPipe(binary, folder, "\r\nledger\n01/01/83\r\n");
  EXPECT_EQ(run.exitStatus, kBreakStatus) << run.transcript;
  EXPECT_NE(run.transcript.find("WHAT IS FILE NUMBER? ledger\nENTER TODAY'S DATE  01/01/83\n"),
            std::string::npos)
      << run.transcript;
  const std::string ending = "? \n*Break*\n";
  EXPECT_TRUE(run.transcript.ends_with(ending)) << run.transcript;
  for (const char* file : {"ledger", "ledgerA", "ledgerN"}) {
    EXPECT_TRUE(folder.exists(file)) << file;
  }
  // The same ledger opens again, and choice 10 ends with a zero status.
  run = runBinaryOnPipe(binary, folder, "\rledger\r01/01/83\r10\r");
  EXPECT_EQ(run.exitStatus, 0) << run.transcript;
}

}  // namespace
}  // namespace brambledge
