// brambledge-import as built, on ledgers in fresh folders: what it adds is
// what the program's own listings then show, nothing goes in twice, and a
// refusal, a dry run or the program holding the ledger leaves every byte as
// it was.
#include "import_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>

#include "common/command_error.h"
#include "import/import_fixture.h"
#include "robustness/program_process.h"
#include "support/faulty_file_seam.h"

namespace brambledge::testing {
namespace {

constexpr char kImported[] = "Imported into \"";

TEST(ImportCommand, BothBanksStatementsGoIntoTheBooksAsTheProgramListsThem) {
  LedgerFolder folder;
  writeDemo(folder);
  const std::string demo = folder.base("DEMO");
  const CommandResult run = runImport({demo, fixture("us-bank.csv"), fixture("eu-bank.csv")});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.out.starts_with(kImported + demo +
                                  "\": 10 added, 0 skipped, 0 refused and left out.\n"
                                  "4 descriptions cut to 20 characters (listed below).\n"
                                  "2 characters with no form in the PC character set written as "
                                  "\"?\".\n"))
      << run.out;
  // Learned from the books: DEMO's latest COUNTER SALES credits 40.
  EXPECT_NE(run.out.find("us-bank.csv line 7; the credit account 40 PLANT SALES learned from "
                         "transaction 56\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("eu-bank.csv line 2: \"Gärtnerei Müller & Söhne Pflanzenhandel\" -> "
                         "\"Gärtnerei Müller & S\"\n"),
            std::string::npos)
      << run.out;

  const Listings listings = listingsOf(demo);
  ASSERT_EQ(listings.journal.size(), 72u);
  const std::vector<std::string> added(listings.journal.begin() + 62, listings.journal.end());
  EXPECT_EQ(added, (std::vector<std::string>{
                       " 63    04/01/83 COUNTER SALES          1302.40     1        40",
                       " 64    04/04/83 APRIL RENT - GREENHO    850.00     52       1",
                       " 65    04/05/83 SHELL OIL 0042 VAN F     58.90     54       1",
                       " 66    04/08/83 WAGES, WEEK TO 04/08    740.00     51       1",
                       " 67    04/12/83 Check 1041 Garden Su   1320.00     20       1",
                       " 68    04/15/83 COUNTER SALES          1876.15     1        40",
                       " 69    04/02/83 Gärtnerei Müller & S   1250.00     50       1",
                       " 70    04/05/83 Café Lindenhof          312.50     1        40",
                       " 71    04/11/83 Straßenbau ?ód?        2400.00     1        40",
                       " 72    04/18/83 Versicherung März       150.00     56       1",
                   }));
  for (const char* line : {" 1         CASH                  53735.40     39304.82     14430.58",
                           "20         ACCOUNTS PAYABLE      10240.00     10600.00      -360.00",
                           "40         PLANT SALES               0.00     20650.40    -20650.40",
                           "50         PLANT PURCHASES        8650.00         0.00      8650.00",
                           "51         WAGES                  8300.00         0.00      8300.00",
                           "52         RENT                   3400.00         0.00      3400.00",
                           "54         VAN RUNNING COSTS       490.42         0.00       490.42",
                           "56         INSURANCE               600.00         0.00       600.00"}) {
    EXPECT_NE(std::find(listings.summary.begin(), listings.summary.end(), line),
              listings.summary.end())
        << line;
  }
  EXPECT_EQ(folder.read("DEMON").substr(40, 4), " 72 ");

  // Both statements again: every row is known, and no byte changes.
  const auto imported = folder.allFiles();
  const CommandResult again = runImport({demo, fixture("eu-bank.csv"), fixture("us-bank.csv")});
  EXPECT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_TRUE(again.out.starts_with(kImported + demo +
                                    "\": 0 added, 10 skipped, 0 refused and left out.\n"))
      << again.out;
  // DEMO's history holds the sample's 84 records; the import's came next.
  EXPECT_NE(again.out.find("us-bank.csv line 2: imported before from the same source (history "
                           "change 85)\n"),
            std::string::npos)
      << again.out;
  EXPECT_EQ(folder.allFiles(), imported);
}

TEST(ImportCommand, RowsAnImportTookAreKnownByTheHistoryWhateverTheirRecordsBecame) {
  LedgerFolder folder;
  writeDemo(folder);
  folder.write("march.csv", "2026-03-30,RENT,-850\n2026-03-31,RENT,-850\n");
  folder.write("rules", "fields date, description, amount\naccount1 1\naccount2 52\n");
  const std::string demo = folder.base("DEMO");
  ASSERT_EQ(runImport({"--rules", folder.file("rules"), demo, folder.file("march.csv")}).status, 0);

  // Other rules would write other records; an overlapping statement brings
  // one row of March again, and one of April.
  folder.write("rules", "fields date, description, amount\naccount1 1\naccount2 53\n");
  folder.write("april.csv", "2026-03-31,RENT,-850\n2026-04-30,RENT,-850\n");
  const std::string april = folder.file("april.csv");
  const CommandResult run = runImport({"--rules", folder.file("rules"), demo, april});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\": 1 added, 1 skipped, 0 refused and left out.\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  " + april +
                         " line 1: imported before from the same source (history change 86)\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(folder.read("DEMO").substr(64 * 128),
            journalRecord("04/30/26", "RENT", "850.00", "53", "1"));
}

TEST(ImportCommand, AnExportOfDemoIntoDemosChartGivesDemosJournalBack) {
  LedgerFolder folder;
  writeDemo(folder);
  writeDemoChartLedger(folder, "BOOKS", "");
  // The fixture is what brambledge-export writes for DEMO today, but for
  // the ledger's name in its first line.
  const std::string exported = folder.file("demo.ledger");
  ASSERT_EQ(runExport({folder.base("DEMO"), "-o", exported}).status, 0);
  const auto afterFirstLine = [](const std::string& text) { return text.substr(text.find('\n')); };
  EXPECT_EQ(afterFirstLine(folder.read("demo.ledger")), afterFirstLine(fixtureText("demo.ledger")));

  const CommandResult run = runImport({folder.base("BOOKS"), fixture("demo.ledger")});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(folder.read("BOOKS"), folder.read("DEMO"));
  EXPECT_EQ(folder.read("BOOKSN"), folder.read("DEMON"));
  EXPECT_EQ(folder.read("BOOKSA"), folder.read("DEMOA"));

  // Into DEMO itself: all 62 are there already.
  const auto demo = folder.allFiles();
  const CommandResult again = runImport({folder.base("DEMO"), fixture("demo.ledger")});
  EXPECT_EQ(again.status, 0) << again.out << again.err;
  EXPECT_TRUE(again.out.starts_with(kImported + folder.base("DEMO") +
                                    "\": 0 added, 62 skipped, 0 refused and left out.\n"))
      << again.out;
  EXPECT_EQ(folder.allFiles(), demo);
}

TEST(ImportCommand, ADryRunChangesNoByteAndShowsTheRowsAsTheListingDoes) {
  LedgerFolder folder;
  writeDemo(folder);
  folder.write("april.csv",
               "when;what;sum\n"
               "1983-04-01;VAN FUEL;-61.30\n"
               "1983-03-31;OWNER'S DRAWINGS;-750.00\n"
               "1983-04-02;Lottery;-2\n");
  folder.write("april.csv.rules",
               "skip 1\nseparator ;\nfields date, description, amount\n"
               "account1 1\n");
  const auto before = folder.allFiles();
  const CommandResult run = runImport({"--dry-run", folder.base("DEMO"), folder.file("april.csv")});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(folder.allFiles(), before);
  const std::string csv = folder.file("april.csv");
  EXPECT_EQ(run.out, "Dry run, nothing written to \"" + folder.base("DEMO") +
                         "\": 1 would be added, 1 skipped, 1 refused.\n"
                         "The import would be refused: 1 row refused (--skip-refused imports the "
                         "others).\n"
                         "Would be added:\n"
                         "NUMBR   DATE    TRANSACTION            AMOUNT     DEBIT   CREDIT\n"
                         " 63    04/01/83 VAN FUEL                 61.30     54       1\n"
                         "       " +
                         csv +
                         " line 2; the debit account 54 VAN RUNNING COSTS learned from "
                         "transaction 54\n"
                         "Skipped:\n"
                         "  " +
                         csv +
                         " line 3: already in the journal as transaction 62\n"
                         "Refused:\n"
                         "  " +
                         csv +
                         " line 4: no rule gives the other account, and no transaction of "
                         "the books has the description \"Lottery\"\n");
}

TEST(ImportCommand, OneRefusedRowRefusesAllUnlessTheRestIsAskedFor) {
  LedgerFolder folder;
  writeDemo(folder);
  folder.write("bad.csv",
               "04/01/1983,VAN FUEL,-10.00\n"
               "04/31/1983,VAN FUEL,-10.00\n"
               "04/02/1983,VAN FUEL,ten\n"
               "04/03/1983,RENT,-12345678.91\n"
               "04/04/1983,STRAY,-5\n"
               "04/05/1983,VAN FUEL\n");
  folder.write("bad.csv.rules",
               "fields date, description, amount\ndate-format %m/%d/%Y\n"
               "account1 1\nif stray\n  account2 99\nif rent\n  account2 52\n");
  const auto before = folder.allFiles();
  const std::string csv = folder.file("bad.csv");
  const CommandResult run = runImport({folder.base("DEMO"), csv});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(folder.allFiles(), before);
  EXPECT_TRUE(run.out.starts_with("Nothing imported into \"" + folder.base("DEMO") +
                                  "\": 5 rows refused (--skip-refused imports the others).\n"
                                  "1 would be added, 0 skipped.\n"))
      << run.out;
  for (const char* refusal :
       {" line 2: the date \"04/31/1983\" is not one of the format \"%m/%d/%Y\"\n",
        " line 3: the amount \"ten\" has no number\n",
        " line 4: the amount 12345678.91 cannot be written in the 10 characters of the "
        "amount field within half a cent\n",
        " line 5: the account \"99\" is not in the chart\n",
        " line 6: the row has 2 fields, and the rules name 3\n"}) {
    EXPECT_NE(run.out.find("  " + csv + std::string(refusal)), std::string::npos)
        << refusal << run.out;
  }

  const CommandResult rest = runImport({"--skip-refused", folder.base("DEMO"), csv});
  EXPECT_EQ(rest.status, 1);
  EXPECT_TRUE(rest.out.starts_with(kImported + folder.base("DEMO") +
                                   "\": 1 added, 0 skipped, 5 refused and left out.\n"))
      << rest.out;
  EXPECT_EQ(folder.read("DEMO").size(), 63u * 128);
}

TEST(ImportCommand, AnImportThatWouldPassTransaction999IsRefusedWhole) {
  LedgerFolder folder;
  std::string journal;
  for (int i = 0; i < 995; ++i) journal += journalRecord("03/01/83", "OLD", "1.00", "1", "30");
  writeDemoChartLedger(folder, "FULL", journal);
  std::string csv;
  for (int day = 1; day <= 5; ++day) csv += "1983-04-0" + std::to_string(day) + ",RENT,-850\n";
  folder.write("rent.csv", csv);
  folder.write("rent.csv.rules", "fields date, description, amount\naccount1 1\naccount2 52\n");
  const auto before = folder.allFiles();
  const CommandResult run = runImport({folder.base("FULL"), folder.file("rent.csv")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.starts_with("Nothing imported into \"" + folder.base("FULL") +
                                  "\": the import would make 1000 transactions, and a journal "
                                  "holds at most 999: 4 of the 5 would fit. brambledge-close "
                                  "starts next year's ledger.\n"))
      << run.out;
  EXPECT_EQ(folder.allFiles(), before);

  folder.write("rent.csv", csv.substr(0, csv.rfind("1983-04-05")));
  EXPECT_EQ(runImport({folder.base("FULL"), folder.file("rent.csv")}).status, 0);
  EXPECT_EQ(folder.read("FULL").size(), 999u * 128);
  EXPECT_EQ(folder.read("FULLN").substr(40, 4), " 999");
}

TEST(ImportCommand, RefusedWhileTheProgramHasTheLedgerOpen) {
  LedgerFolder folder;
  writeDemo(folder);
  ProgramProcess program(folder.path());
  ASSERT_TRUE(program.type("\nDEMO\n04/30/83\n"));
  ASSERT_TRUE(program.waitFor("10 TO EXIT", std::chrono::seconds(10))) << program.output();
  const auto before = folder.allFiles();
  const CommandResult run = runImport({folder.base("DEMO"), fixture("us-bank.csv")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "brambledge-import: the ledger \"" + folder.base("DEMO") +
                "\" is open in Brambledge: try again once the program has ended; nothing is "
                "imported\n");
  EXPECT_EQ(folder.allFiles(), before);
  program.type("10\n");
  EXPECT_EQ(program.exitStatus(), 0);
}

TEST(ImportCommand, AWrongCommandLineIsStatus2) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"DEMO"}, {"--bogus", "DEMO", "x.csv"}, {"--rules"}}) {
    const CommandResult run = runImport(arguments);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_TRUE(run.err.starts_with("brambledge-import: ")) << run.err;
  }
}

}  // namespace
}  // namespace brambledge::testing

namespace brambledge::testing {
namespace {

TEST(ImportCommand, AJournalsBalanceAssertionsAreCheckedAfterTheImport) {
  LedgerFolder folder;
  writeDemoChartLedger(folder, "BOOKS", "");
  const auto journal = [](const std::string& asserted) {
    return "1983-04-01 CAPITAL IN\n    Assets:01 CASH  100.00 USD = 100.00 USD\n"
           "    Equity:30 OWNER'S CAPITAL\n\n"
           "1983-04-02 RENT\n    Expenses:52 RENT  30.00\n    Assets:01 CASH  -30.00 = " +
           asserted + "\n";
  };
  folder.write("wrong.journal", journal("71"));
  const auto before = folder.allFiles();
  const CommandResult wrong = runImport({folder.base("BOOKS"), folder.file("wrong.journal")});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_TRUE(wrong.out.starts_with("Nothing imported into \"" + folder.base("BOOKS") +
                                    "\": 1 balance assertion fails (listed below).\n"))
      << wrong.out;
  EXPECT_NE(wrong.out.find("Balance assertions that fail:\n  " + folder.file("wrong.journal") +
                           " line 7: the balance of 1 on 1983-04-02 would be 70.00, and the "
                           "journal asserts 71.00\n"),
            std::string::npos)
      << wrong.out;
  EXPECT_EQ(folder.allFiles(), before);

  folder.write("right.journal", journal("$70.00"));
  const CommandResult right = runImport({folder.base("BOOKS"), folder.file("right.journal")});
  EXPECT_EQ(right.status, 0) << right.out;
  EXPECT_EQ(folder.read("BOOKS").size(), 2u * 128);
}

}  // namespace
}  // namespace brambledge::testing

namespace brambledge::testing {
namespace {

TEST(ImportCommand, AStatementWithABalanceIsReconciledWithTheBooks) {
  const struct {
    const char* label;
    std::string statement;
    std::vector<std::string> options;
    int status;
    std::string line;
  } cases[] = {
      {"oldest first",
       "1983-04-01,Capital,1000.00,1000.00\n1983-04-02,Rent,-300.00,700.00\n",
       {},
       0,
       "Reconciled: S closes on 1983-04-02 at 700.00, the books' balance of account 1.\n"},
      {"newest first",
       "1983-04-02,Rent,-300.00,700.00\n1983-04-01,Capital,1000.00,1000.00\n",
       {},
       0,
       "Reconciled: S closes on 1983-04-02 at 700.00, the books' balance of account 1.\n"},
      {"off by ten",
       "1983-04-01,Capital,1000.00,1000.00\n1983-04-02,Rent,-300.00,690.00\n",
       {},
       0,
       "Not reconciled: S closes on 1983-04-02 at 690.00, and the books' balance of account 1 "
       "is 700.00: a difference of -10.00.\n"},
      {"off by ten, a dry run",
       "1983-04-01,Capital,1000.00,1000.00\n1983-04-02,Rent,-300.00,690.00\n",
       {"--dry-run"},
       0,
       "Not reconciled: S closes on 1983-04-02 at 690.00, and the books' balance of account 1 "
       "is 700.00: a difference of -10.00.\n"},
      {"off by ten, refused",
       "1983-04-01,Capital,1000.00,1000.00\n1983-04-02,Rent,-300.00,690.00\n",
       {"--reconcile"},
       1,
       "Nothing imported into \"BOOKS\": a statement does not reconcile with the books "
       "(--reconcile).\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LedgerFolder folder;
    writeDemoChartLedger(folder, "BOOKS", "");
    const std::string books = folder.base("BOOKS");
    folder.write("s.csv.rules",
                 "fields date, description, amount, balance\naccount1 1\n"
                 "if capital\n  account2 30\nif rent\n  account2 52\n");
    folder.write("s.csv", c.statement);
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {books, folder.file("s.csv")});
    const CommandResult run = runImport(arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    std::string line = c.line;
    if (const std::size_t s = line.find("S closes"); s != std::string::npos) {
      line.replace(s, 1, folder.file("s.csv"));
    }
    if (const std::size_t s = line.find("\"BOOKS\""); s != std::string::npos) {
      line.replace(s + 1, 5, books);
    }
    EXPECT_NE(run.out.find(line), std::string::npos) << run.out;
    const bool written = c.options.empty();
    EXPECT_EQ(folder.read("BOOKS").size(), written ? 2u * 128 : 0u);
  }
}

}  // namespace
}  // namespace brambledge::testing

namespace brambledge::testing {
namespace {

TEST(ImportCommand, AFileThatCannotBeReadIsOneLineNamingIt) {
  LedgerFolder folder;
  writeDemo(folder);
  const std::string demo = folder.base("DEMO");
  folder.write("april.csv", "1983-04-01,RENT,-1\n");
  folder.write("rules", "fields date, description, amount\naccount1 1\naccount2 52\n");
  ::mkdir(folder.file("folder.csv").c_str(), 0700);
  ::mkdir(folder.file("folder.rules").c_str(), 0700);
  const auto before = folder.allFiles();
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{demo, folder.file("folder.csv")},
       "the statement \"" + folder.file("folder.csv") + "\" is a folder, not a file"},
      {{demo, folder.file("missing.journal")},
       "the journal \"" + folder.file("missing.journal") + "\" does not exist"},
      {{demo, folder.file("april.csv")},
       "the rules \"" + folder.file("april.csv.rules") + "\" does not exist"},
      {{"--rules", folder.file("folder.rules"), demo, folder.file("april.csv")},
       "the rules \"" + folder.file("folder.rules") + "\" is a folder, not a file"},
      {{demo, "/dev/null"}, "the statement \"/dev/null\" is not a regular file"},
  };
  for (const auto& c : cases) {
    const CommandResult run = runImport(c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "brambledge-import: " + c.error + "\n");
    EXPECT_EQ(folder.allFiles(), before);
  }

  // A file the system will not open for reading (a test run as root reads
  // every file, so the refusal comes from the seam).
  ImportOptions options;
  options.baseName = demo;
  options.files = {folder.file("april.csv")};
  options.rules = folder.file("rules");
  FaultyFileSeam seam;
  seam.failNthCall(SeamCall::kOpen, 1, EACCES);
  try {
    importFiles(options, seam);
    ADD_FAILURE() << "an unreadable statement was imported";
  } catch (const CommandError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot open \"" + folder.file("april.csv") + "\": Permission denied");
  }
}

}  // namespace
}  // namespace brambledge::testing

namespace brambledge::testing {
namespace {

TEST(ImportCommand, RowsTheRulesLeaveOutAreCountedAndListedAsSkipped) {
  LedgerFolder folder;
  writeDemo(folder);
  folder.write("pay.csv",
               "Date,Name,Status,Gross\n"
               "1983-04-01,Seeds Ltd,Completed,-40.00\n"
               "1983-04-02,Bulbs Inc,Pending,-15.00\n"
               "Closing balance,,,925.00\n"
               "Totals,,,-55.00\n");
  folder.write("pay.csv.rules",
               "skip 1\nfields date, description, status, amount\naccount1 1\naccount2 50\n"
               "if %status ^Pending$\n  skip\nif %date ^Closing\n  end\n");
  const std::string csv = folder.file("pay.csv");
  const CommandResult run = runImport({folder.base("DEMO"), csv});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with(kImported + folder.base("DEMO") +
                                  "\": 1 added, 2 skipped, 0 refused and left out.\n"))
      << run.out;
  EXPECT_NE(run.out.find("Skipped:\n  " + csv +
                         " line 3: left out by the rules (the block of line 5)\n  " + csv +
                         " line 4: the rules' \"end\" (the block of line 7) leaves this row and "
                         "every later one out\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(folder.read("DEMO").size(), 63u * 128);
}

}  // namespace
}  // namespace brambledge::testing
