// brambledge-import puts a new journal in the old one's place: the journal
// keeps its owner, its group and its mode, whoever runs the import.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/program_driver.h"
#include "support/tool_runs.h"

namespace brambledge::testing {
namespace {

namespace fs = std::filesystem;

TEST(JournalOwner, AnImportKeepsTheJournalsOwnerAndMode) {
  LedgerFolder folder;
  ASSERT_EQ(runCommand({BRAMBLEDGE_SAMPLE_PROGRAM, folder.base("DEMO")}).status, 0);
  std::ofstream(folder.file("april.csv"), std::ios::binary) << "1983-04-04,APRIL RENT,-850.00\n";
  std::ofstream(folder.file("april.csv.rules"), std::ios::binary)
      << "fields date, description, amount\naccount1 1\naccount2 52\n";
  const std::string journal = folder.file("DEMO");
  // Another user's journal, which root may write: only root can give a file
  // away, so a run by anyone else keeps the owner it has.
  const bool root = ::geteuid() == 0;
  const uid_t owner = root ? 65534 : ::geteuid();
  const gid_t group = root ? 65534 : ::getegid();
  ASSERT_EQ(::chown(journal.c_str(), owner, group), 0);
  ASSERT_EQ(::chmod(journal.c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(::stat(journal.c_str(), &before), 0);

  const CommandResult run =
      runCommand({BRAMBLEDGE_IMPORT_PROGRAM, folder.base("DEMO"), folder.file("april.csv")});
  ASSERT_EQ(run.status, 0) << run.err;

  struct stat after {};
  ASSERT_EQ(::stat(journal.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "the journal was not replaced";
  EXPECT_GT(after.st_size, before.st_size);
  EXPECT_EQ(after.st_uid, owner);
  EXPECT_EQ(after.st_gid, group);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace brambledge::testing
