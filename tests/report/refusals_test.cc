// What brambledge-report refuses: one line on standard error, its status,
// and nothing written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "report/report_runs.h"

namespace brambledge::testing {
namespace {

struct Refusal {
  const char* what;
  std::vector<std::string> arguments;  // "@" stands for the folder
  int status;
  const char* message;  // after "brambledge-report: ", "@" for the folder
};

std::string inFolder(const std::string& text, const LedgerFolder& folder) {
  std::string out;
  for (const char c : text) out += c == '@' ? folder.path() : std::string(1, c);
  return out;
}

TEST(ReportRefusals, OneLineAStatusAndNothingWritten) {
  const Refusal refusals[] = {
      {"no report", {}, 2, "no report named: choose income, balance, summary or register"},
      {"unknown report",
       {"profit", "@/DEMO"},
       2,
       "unknown report \"profit\": choose income, balance, summary or register"},
      {"no ledger", {"income"}, 2, "no ledger named: give the base name typed at start-up"},
      {"unknown option", {"income", "--weekly", "@/DEMO"}, 2, "unknown option --weekly"},
      {"a day the month lacks",
       {"income", "--from", "1983-02-29", "@/DEMO"},
       2,
       "--from \"1983-02-29\" is no date: give YYYY-MM-DD or MM/DD/YY"},
      {"no date at all",
       {"income", "--to", "soon", "@/DEMO"},
       2,
       "--to \"soon\" is no date: give YYYY-MM-DD or MM/DD/YY"},
      {"from after to",
       {"income", "--from", "03/01/83", "--to", "1983-01-31", "@/DEMO"},
       2,
       "--from 1983-03-01 is after --to 1983-01-31"},
      {"two period options",
       {"income", "--monthly", "--yearly", "@/DEMO"},
       2,
       "--monthly and --yearly both given"},
      {"periods of a register",
       {"register", "--monthly", "@/DEMO"},
       2,
       "a register has no periods: --monthly, --quarterly and --yearly are for income, balance "
       "and summary"},
      {"account of an income statement",
       {"income", "--account", "10", "@/DEMO"},
       2,
       "--account is for register and summary only"},
      {"account that is no number",
       {"register", "--account", "X1", "@/DEMO"},
       2,
       "--account \"X1\" is no account number (0 to 99)"},
      {"unknown format",
       {"income", "--format", "pdf", "@/DEMO"},
       2,
       "unknown format \"pdf\": choose text, csv or html"},
      {"no such ledger",
       {"income", "@/NONE"},
       1,
       "no ledger \"@/NONE\": the file \"@/NONE\" is missing"},
      {"the same year twice",
       {"income", "@/DEMO", "@/DEMO"},
       1,
       "the ledgers \"@/DEMO\" (1983-01-03 to 1983-03-31) and \"@/DEMO\" (1983-01-03 to "
       "1983-03-31) overlap: name the years once each, earliest first"},
      {"output onto the books",
       {"income", "-o", "@/DEMOA", "@/DEMO"},
       1,
       "the output \"@/DEMOA\" is the file \"@/DEMOA\" of the ledger \"@/DEMO\""},
      {"output onto the spool",
       {"income", "-o", "@/LPT1.PRN", "@/DEMO"},
       1,
       "the output \"@/LPT1.PRN\" is the printer spool"},
  };
  LedgerFolder folder;
  writeSample(folder);
  folder.write("LPT1.PRN", "a report not yet printed\n");
  const auto before = folder.allEntries();
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    std::vector<std::string> arguments;
    for (const std::string& argument : refusal.arguments) {
      arguments.push_back(inFolder(argument, folder));
    }
    arguments.push_back("-o");
    arguments.push_back(folder.file("out"));
    // The last -o wins nowhere: an option given twice is refused, so the
    // refusals that name their own output are run without this one.
    if (std::find(refusal.arguments.begin(), refusal.arguments.end(), "-o") !=
        refusal.arguments.end()) {
      arguments.resize(arguments.size() - 2);
    }
    const CommandResult run = runReport(arguments);
    EXPECT_EQ(run.status, refusal.status);
    // A wrong command line points to the help.
    const std::string help = refusal.status == 2 ? " (see brambledge-report --help)" : "";
    EXPECT_EQ(run.err, "brambledge-report: " + inFolder(refusal.message, folder) + help + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(folder.allEntries(), before);
  }
}

// The program holds its ledger's files exclusive while it runs.
TEST(ReportRefusals, ALedgerTheProgramHasOpen) {
  LedgerFolder folder;
  writeSample(folder);
  const int lock = ::open(folder.file("DEMO").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  const CommandResult run = runReport({"income", folder.base("DEMO")});
  ::close(lock);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("is open in Brambledge"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace brambledge::testing
