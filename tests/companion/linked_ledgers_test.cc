// A ledger one of whose four files is a link to the same file of another
// ledger: every writer (the program, brambledge-history --undo and
// --before, brambledge-import) refuses it in the program's words, before it
// writes a byte, whichever file it is and whatever kind of link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

namespace fs = std::filesystem;

const std::string kOtherLedger = "THAT NAME SHARES A FILE WITH ANOTHER LEDGER.  USE ANOTHER NAME";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every name in the folder, with the bytes a read through it gives.
std::map<std::string, std::string> folderBytes(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename()] = readFile(entry.path());
  }
  return files;
}

struct Finished {
  int status = -1;
  std::string out;  // what it wrote to its standard output, a pipe
  std::string err;
};

// Runs `arguments` in `folder` with `input` as its standard input, its
// standard output a pipe, and both outputs kept.
Finished runIn(const fs::path& folder, const std::vector<std::string>& arguments,
               const std::string& input) {
  const fs::path scratch = folder.parent_path() / (folder.filename().string() + ".run");
  fs::create_directory(scratch);
  std::ofstream(scratch / "in", std::ios::binary) << input;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, (scratch / "in").c_str(), O_RDONLY, 0);
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, (scratch / "err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  Finished run;
  const bool started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  ::close(out[1]);
  char chunk[4096];
  for (ssize_t got; (got = ::read(out[0], chunk, sizeof chunk)) > 0;) {
    run.out.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(out[0]);
  if (started) {
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.err = readFile(scratch / "err");
  fs::remove_all(scratch);
  return run;
}

struct Writer {
  const char* label;
  std::vector<std::string> arguments;
  std::string input;
};

TEST(LinkedLedgers, EveryWriterRefusesAFileSharedWithAnotherLedger) {
  const std::vector<Writer> writers = {
      {"the program", {BRAMBLEDGE_PROGRAM}, startUpKeys("DEMO") + "10\n"},
      {"--undo", {BRAMBLEDGE_HISTORY_PROGRAM, "--undo", "1", "DEMO"}, ""},
      {"--before", {BRAMBLEDGE_HISTORY_PROGRAM, "--before", "2", "DEMO", "OLD"}, ""},
      {"the import", {BRAMBLEDGE_IMPORT_PROGRAM, "DEMO", "april.csv"}, ""},
  };
  const char* const suffixes[] = {"", "A", "N", ".history.txt"};
  int refused = 0;
  for (const Writer& writer : writers) {
    for (const char* suffix : suffixes) {
      for (const bool symbolic : {true, false}) {
        SCOPED_TRACE(std::string(writer.label) + ", DEMO" + suffix + " a " +
                     (symbolic ? "symbolic" : "hard") + " link to OTHER" + suffix);
        LedgerFolder ledgers;
        const fs::path folder = ledgers.path();
        for (const char* ledger : {"DEMO", "OTHER"}) {
          ASSERT_EQ(runIn(folder, {BRAMBLEDGE_SAMPLE_PROGRAM, ledger}, "").status, 0);
        }
        std::ofstream(folder / "april.csv", std::ios::binary) << "1983-04-04,APRIL RENT,-850.00\n";
        std::ofstream(folder / "april.csv.rules", std::ios::binary)
            << "fields date, description, amount\naccount1 1\naccount2 52\n";
        const fs::path linked = folder / (std::string("DEMO") + suffix);
        const std::string target = std::string("OTHER") + suffix;
        fs::remove(linked);
        if (symbolic) {
          fs::create_symlink(target, linked);
        } else {
          fs::create_hard_link(folder / target, linked);
        }
        const auto before = folderBytes(folder);

        const Finished run = runIn(folder, writer.arguments, writer.input);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.err.find(kOtherLedger), std::string::npos) << run.err;
        EXPECT_EQ(folderBytes(folder), before);
        refused += run.err.find(kOtherLedger) != std::string::npos;
      }
    }
  }
  std::printf("links refused in the program's words: %d of 32\n", refused);
}

// The spool is never a ledger's history: a report printed to a spool that
// is a hard link to one stops the program and leaves the history whole.
TEST(LinkedLedgers, TheSpoolIsNeverAHistory) {
  LedgerFolder ledgers;
  const fs::path folder = ledgers.path();
  for (const char* ledger : {"DEMO", "OTHER"}) {
    ASSERT_EQ(runIn(folder, {BRAMBLEDGE_SAMPLE_PROGRAM, ledger}, "").status, 0);
  }
  fs::create_hard_link(folder / "OTHER.history.txt", folder / "LPT1.PRN");
  const std::string history = readFile(folder / "OTHER.history.txt");
  const Finished program =
      runIn(folder, {BRAMBLEDGE_PROGRAM}, startUpKeys("DEMO") + "5\nY\n\n10\n");
  EXPECT_NE(program.status, 0);
  EXPECT_NE(program.err.find("(LPT1.PRN: a file of the books)"), std::string::npos) << program.err;
  EXPECT_EQ(readFile(folder / "OTHER.history.txt"), history);
}

// A history with a second name that is no ledger's (a backup's hard link)
// keeps a writer from the ledger, whose history it appends to, but not a
// reader of the books.
TEST(LinkedLedgers, AHistorysSecondNameStopsWritersOnly) {
  LedgerFolder ledgers;
  const fs::path folder = ledgers.path();
  ASSERT_EQ(runIn(folder, {BRAMBLEDGE_SAMPLE_PROGRAM, "DEMO"}, "").status, 0);
  fs::create_directory(folder / "backup");
  fs::create_hard_link(folder / "DEMO.history.txt", folder / "backup" / "DEMO.history.txt");

  const Finished exported = runIn(folder, {BRAMBLEDGE_EXPORT_PROGRAM, "DEMO"}, "");
  EXPECT_EQ(exported.status, 0) << exported.err;
  const Finished program = runIn(folder, {BRAMBLEDGE_PROGRAM}, startUpKeys("DEMO") + "10\n");
  EXPECT_NE(program.status, 0);
  EXPECT_NE(program.err.find("THE HISTORY OF THAT LEDGER HAS A SECOND NAME.  USE ANOTHER NAME"),
            std::string::npos)
      << program.err;
}

// An output reached through a link that leads to no file of its own (the
// pipe /dev/stdout leads to) is no file of the books: it is written.
TEST(LinkedLedgers, AnOutputThatIsAPipeIsWrittenAsItStands) {
  LedgerFolder ledgers;
  ASSERT_EQ(runIn(ledgers.path(), {BRAMBLEDGE_SAMPLE_PROGRAM, "DEMO"}, "").status, 0);
  const Finished run =
      runIn(ledgers.path(), {BRAMBLEDGE_EXPORT_PROGRAM, "DEMO", "-o", "/dev/stdout"}, "");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("; The books of the Brambledge ledger")) << run.out;
}

// A descriptor's name that leads to a regular file (here the command's
// standard output, a file) is written through, never renamed over.
TEST(LinkedLedgers, AnOutputNamedAsADescriptorIsWrittenThrough) {
  LedgerFolder ledgers;
  ASSERT_EQ(runIn(ledgers.path(), {BRAMBLEDGE_SAMPLE_PROGRAM, "DEMO"}, "").status, 0);
  const std::string out = ledgers.file("out");
  const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(file, 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(file, 1);
    ::chdir(ledgers.path().c_str());
    ::execl(BRAMBLEDGE_EXPORT_PROGRAM, BRAMBLEDGE_EXPORT_PROGRAM, "DEMO", "-o", "/dev/fd/1",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(file);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(readFile(out).starts_with("; The books of the Brambledge ledger")) << readFile(out);
}

}  // namespace
}  // namespace brambledge::testing
