/*
 * Follows the sample ledger from its text source to the files on disk. A source is parsed by
 * readSampleSource, the result goes to writeSampleLedger, and the bytes written are compared with
 * records built by the test support. The demo ledger is then opened in the accounting program
 * itself, to see that its summary balances. The last tests run the built command through a shell
 * and judge it by exit status, output and the files in the folder. Each test makes folders of its
 * own, so no ledger is carried from one test to another.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "sample_source.h"
#include "sample_writer.h"
#include "services/numbers.h"
#include "support/program_driver.h"
#include "support/shell_quoted.h"

namespace brambledge::sample {
namespace {

using testing::LedgerFolder;

std::string demoSource() {
  // A source that cannot be opened gives an empty string here, not a failure; the caller has to
  // notice it.
  std::ifstream in(DEMO_LEDGER_SOURCE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DemoLedger, IsASmallCompanysQuarterWhoseSummaryBalances) {
  const SampleSource source = readSampleSource(demoSource());
  ASSERT_EQ(source.errors, std::vector<std::string>{});
  const SampleLedger& demo = source.ledger;
  std::set<std::string> types;
  for (const SampleAccount& account : demo.accounts) types.insert(account.type);
  // The set drops repeats, so this asks that each of the five letters occurs at least once and
  // that no other letter does.
  EXPECT_EQ(types, (std::set<std::string>{"A", "C", "E", "L", "R"}));
  EXPECT_GE(demo.accounts.size(), 18u);
  EXPECT_GE(demo.transactions.size(), 55u);
  EXPECT_EQ(demo.transactions.front().date.substr(0, 3), "01/");
  EXPECT_EQ(demo.transactions.back().date.substr(0, 3), "03/");

  LedgerFolder folder;
  ASSERT_EQ(writeSampleLedger(demo, folder.base("DEMO"), systemFileSeam()), std::nullopt);
  // A record takes 128 bytes with nothing between records, so the size gives the count: 62
  // transactions make 7936 bytes.
  EXPECT_EQ(folder.read("DEMO").size(), demo.transactions.size() * 128);
  EXPECT_EQ(folder.read("DEMOA").size(), demo.accounts.size() * 128);
  // The count kept with the company's name is that of the transactions, not of the accounts.
  EXPECT_EQ(folder.read("DEMON"),
            testing::companyRecord(
                demo.companyName,
                numberText(static_cast<double>(demo.transactions.size()), Precision::kSingle)));
  EXPECT_EQ(folder.read("DEMO").substr(0, 128),
            testing::journalRecord("01/03/83", "OWNER'S INVESTMENT", "20000.00", "1", "30"));

  // The accounts summary: one line per account, and the debit column adds
  // up to the credit column.
  testing::ProgramRun run =
      testing::runProgramWith(testing::startUpKeys(folder.base("DEMO")) + "5\nN\n\n10\n");
  EXPECT_EQ(run.outcome.exitStatus, 0);
  const auto& lines = run.transcript;
  auto line = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.starts_with("ACCT "); });
  // The loop below starts by stepping past the heading, which must not be done from the end of the
  // transcript.
  ASSERT_NE(line, lines.end()) << run.transcriptText();
  double debits = 0;
  double credits = 0;
  std::size_t accountLines = 0;
  for (++line; line != lines.end() && !line->starts_with("PRESS ENTER"); ++line) {
    // The credit column is characters 44 to 53 counted from 0, so a line needs 54; on a much
    // shorter one substr would throw.
    ASSERT_GE(line->size(), 54u) << *line;
    debits += textToNumber(line->substr(31, 10));
    credits += textToNumber(line->substr(44, 10));
    ++accountLines;
  }
  // Whatever stands between the heading and the prompt was counted as an account, so equal counts
  // show that no line was missed or taken by mistake.
  EXPECT_EQ(accountLines, demo.accounts.size());
  // Two columns of zeros would balance as well, so the sum must be more than nothing.
  EXPECT_GT(debits, 0);
  // Cents are not exact in binary, so the sums may differ by a trace; a thousandth is still far
  // less than one cent.
  EXPECT_NEAR(debits, credits, 0.001);
}

TEST(SampleSource, EveryErrorNamesItsLine) {
  const std::string chart = "company: C\naccount: 5 | CASH | A\n";  // lines 1 and 2
  struct Case {
    const char* label;
    std::string source;
    std::vector<std::string> errors;
  } cases[] = {
      {"an unknown entry", chart + "acount: 6 | BANK | A\n", {"line 3: unknown entry \"acount\""}},
      {"a type outside the five letters",
       chart + "account: 6 | BANK | X\n",
       {"line 3: the account type is one of A, L, C, R, E: \"X\""}},
      {"05 is the account 5",
       chart + "account: 05 | BANK | A\n",
       {"line 3: account 05 is already the account of line 2"}},
      {"a name too long for its field",
       chart + "account: 6 | " + std::string(21, 'N') + " | A\n",
       {"line 3: the account name must be 1 to 20 characters: \"" + std::string(21, 'N') + "\""}},
      {"accounts outside the chart, whatever the order",
       chart + "transaction: 01/01/83 | D | 1 | 7 | 05\ntransaction: 01/01/83 | D | 1 | 5 | 8\n",
       {"line 3: account 7 is not in the chart", "line 4: account 8 is not in the chart"}},
      {"an amount that is not a number",
       chart + "transaction: 01/01/83 | D | 12X | 5 | 5\n",
       {"line 3: the amount is not a number: \"12X\""}},
      {"a missing field",
       chart + "transaction: 01/01/83 | D | 12 | 5\n",
       {"line 3: expected 5 fields separated by \"|\", found 4"}},
      {"no company", "# nothing\naccount: 5 | CASH | A\n", {"no company line"}},
  };
  for (const Case& c : cases) {
    // The lists are compared whole, so a second error caused by the first would fail the case too.
    EXPECT_EQ(readSampleSource(c.source).errors, c.errors) << c.label;
  }
}

TEST(SampleWriter, NeverWritesOverALedger) {
  LedgerFolder folder;
  // Only the chart file is there: one file of the three is enough for a refusal.
  folder.write("LA", "chart");
  const SampleSource source = readSampleSource("company: C\naccount: 5 | CASH | A\n");
  const auto refusal = writeSampleLedger(source.ledger, folder.base(), systemFileSeam());
  ASSERT_NE(refusal, std::nullopt);
  EXPECT_NE(refusal->find("LA exists already"), std::string::npos) << *refusal;
  // The refusal has to come before the first file is made, or half a ledger would be left behind.
  EXPECT_FALSE(folder.exists("L"));
  EXPECT_EQ(folder.read("LA"), "chart");
}

// brambledge-sample as built, run in the folder with the arguments; its
// status and its standard output and error, one after the other.
std::pair<int, std::string> runSample(const LedgerFolder& folder, const std::string& arguments) {
  // The arguments go to the shell as they are, so a caller must quote a name that needs it. The
  // program runs inside the folder, so a ledger named without a path lands there.
  const std::string command = "cd " + testing::shellQuoted(folder.path()) + " && " +
                              testing::shellQuoted(BRAMBLEDGE_SAMPLE_PROGRAM) + " " + arguments +
                              " >output.txt 2>&1";
  const int status = std::system(command.c_str());
  std::string output = folder.read("output.txt");
  // Removed so that a later listing of the folder shows only what the program left.
  std::filesystem::remove(folder.file("output.txt"));
  // system() gives a wait status, not an exit status. A run ended by a signal becomes -1, which no
  // exit status can equal.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(SampleCommand, WritesDemoFromItsOwnCopyOfTheSource) {
  LedgerFolder alone;
  EXPECT_EQ(runSample(alone, ""),
            (std::pair<int, std::string>{0, "DEMO: 21 accounts, 62 transactions\n"}));
  LedgerFolder fromSource;
  // The macro is a string literal, so it joins the text around it within the shell's quotes.
  EXPECT_EQ(runSample(fromSource, "--source '" DEMO_LEDGER_SOURCE "' DEMO").first, 0);
  for (const char* file : {"DEMO", "DEMOA", "DEMON"}) {
    EXPECT_EQ(alone.read(file), fromSource.read(file)) << file;
  }
  const std::string journal = alone.read("DEMO");
  // The same command a second time meets its own ledger: status 1 and an untouched journal. Status
  // 2, further down, is for arguments that make no sense.
  EXPECT_EQ(runSample(alone, ""),
            (std::pair<int, std::string>{
                1, "brambledge-sample: DEMO exists already: a ledger is never written over\n"}));
  EXPECT_EQ(alone.read("DEMO"), journal);
  EXPECT_EQ(
      runSample(alone, "--version"),
      (std::pair<int, std::string>{0, "brambledge-sample (Brambledge) " BRAMBLEDGE_VERSION "\n"}));
  EXPECT_EQ(runSample(alone, "A B"),
            (std::pair<int, std::string>{2,
                                         "brambledge-sample: one ledger at a time: \"A\" and "
                                         "\"B\" given (see brambledge-sample --help)\n"}));
}

TEST(SampleCommand, WritesNoLedgerUnderANameTheProgramRefuses) {
  LedgerFolder folder;
  // DEMO must exist first: the name DEMOA is refused below because it is the name of DEMO's chart
  // file.
  ASSERT_EQ(runSample(folder, "").first, 0);
  struct Case {
    const char* name;
    const char* refusal;
  };
  const Case cases[] = {
      {"LPT1.PRN", "THAT NAME IS A DEVICE, NOT A FILE.  USE ANOTHER NAME"},
      {"CON", "THAT NAME IS A DEVICE, NOT A FILE.  USE ANOTHER NAME"},
      {"A:B:C", "Bad file number"},
      {"DEMOA", "THAT NAME SHARES A FILE WITH ANOTHER LEDGER.  USE ANOTHER NAME"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        runSample(folder, std::string("'") + c.name + "'"),
        (std::pair<int, std::string>{1, std::string("brambledge-sample: the ledger \"") + c.name +
                                            "\" cannot be named so: " + c.refusal + "\n"}))
        << c.name;
  }
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    files.insert(entry.path().filename().string());
  }
  // Four refusals later the folder holds just what the first run made.
  EXPECT_EQ(files, (std::set<std::string>{"DEMO", "DEMOA", "DEMON", "DEMO.history.txt"}));

  // A drive letter names the working folder, as in the program.
  EXPECT_EQ(runSample(folder, "B:D2").first, 0);
  EXPECT_EQ(folder.read("D2"), folder.read("DEMO"));
}

}  // namespace
}  // namespace brambledge::sample
