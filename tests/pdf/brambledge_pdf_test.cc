// The built brambledge-pdf on spools written into a fresh folder, its PDFs
// read back with poppler's pdftotext and pdfinfo.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pdf_pages.h"
#include "services/cp437.h"

namespace brambledge {
namespace {

namespace fs = std::filesystem;
using testing::shellQuoted;

using testing::PageText;

// A program's path as the build found it, or empty when it found none.
std::string foundProgram(const std::string& path) {
  // A failed search leaves a value ending in NOTFOUND. Turning it into an empty string lets SetUp
  // recognise a missing program with empty().
  return path.ends_with("NOTFOUND") ? std::string() : path;
}

// Reads the bytes unchanged, line ends included. A file that cannot be opened gives an empty
// string, the same as an empty file, so a test for absence needs fs::exists.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct CommandResult {
  // Exit statuses run from 0 to 255, so -1 stands apart and means that the command did not exit
  // normally.
  int status = -1;
  std::string out;
  std::string err;
};

// Gives each test its own folder, so fixed names such as LPT1.PRN, IN.PRN and DEMO cannot meet
// between tests. run() starts the program inside that folder, so its arguments are relative to it;
// info() and pages() take names relative to it too, but hand poppler full paths.
class BrambledgePdf : public ::testing::Test {
 protected:
  // A failed ASSERT leaves SetUp at once. GoogleTest then skips the test's body but still calls
  // TearDown.
  void SetUp() override {
    command_ = BRAMBLEDGE_PDF_PROGRAM;
    pdftotext_ = foundProgram(PDFTOTEXT_PROGRAM);
    pdfinfo_ = foundProgram(PDFINFO_PROGRAM);
    ASSERT_FALSE(pdftotext_.empty() || pdfinfo_.empty())
        << "pdftotext and pdfinfo are needed: install the Debian package poppler-utils";
    std::string pattern = (fs::temp_directory_path() / "brambledge-pdf-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so it needs a writable string, and
    // pattern names the real folder only after the call. folder_ is set last, so it never holds
    // the bare pattern.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // folder_ is still empty when SetUp stopped early, and then there is nothing to remove.
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before a following run() reads it. An existing file of that name is replaced.
  void writeSpool(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  // Runs brambledge-pdf in the folder with the given arguments.
  CommandResult run(const std::string& arguments) {
    // The arguments go in unquoted so that the shell splits them at blanks; a name holding a blank
    // would need its own quotes. The cd comes first, so both output files land in the folder, and
    // the redirections apply to the program alone.
    const std::string command = "cd " + shellQuoted(folder_.string()) + " && " +
                                shellQuoted(command_) + " " + arguments +
                                " >stdout.txt 2>stderr.txt";
    CommandResult result;
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so the code has to be taken out of it
    // before a test can compare it with 1 or 2.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(folder_ / "stdout.txt");
    result.err = readFile(folder_ / "stderr.txt");
    // Both files go away again, so that the folder holds what the test and the program put there:
    // NeverEmptiesAFileOfALedger compares the folder's whole listing.
    fs::remove(folder_ / "stdout.txt");
    fs::remove(folder_ / "stderr.txt");
    return result;
  }

  // pdfinfo's value for a field, such as "Pages" or "Title".
  std::string info(const std::string& pdf, const std::string& field) {
    const fs::path answer = folder_ / "info.txt";
    const std::string command = shellQuoted(pdfinfo_) + " " +
                                shellQuoted((folder_ / pdf).string()) + " >" +
                                shellQuoted(answer.string()) + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::istringstream lines(readFile(answer));
    for (std::string line; std::getline(lines, line);) {
      // The colon makes the name match whole: "Page" without it would also meet "Pages:" and "Page
      // size:".
      if (!line.starts_with(field + ":")) continue;
      // The search starts behind the name and its colon. For "Pages:   4" that is position 6, and
      // the value is found at 9.
      const auto value = line.find_first_not_of(' ', field.size() + 1);
      return value == std::string::npos ? "" : line.substr(value);
    }
    // A missing field gives this text instead of an empty string, which is what a field without a
    // value gives; a failed comparison then names the field.
    return "(no " + field + ")";
  }

  // Every page's text, line by line and column by column.
  std::vector<PageText> pages(const std::string& pdf) {
    return testing::printedPages(pdftotext_, (folder_ / pdf).string(),
                                 (folder_ / "boxes.html").string());
  }

  // A page from its printed lines, numbered from 1; the rest are empty.
  static PageText page(std::initializer_list<std::pair<int, std::string>> printed) {
    // A sheet has 66 lines, 11 inches at 6 to the inch. Line n goes to index n - 1 without a range
    // check, so n must be 1 to 66.
    PageText text(66);
    for (const auto& [line, content] : printed) text[line - 1] = content;
    return text;
  }

  fs::path folder_;
  std::string pdftotext_;

 private:
  std::string command_;
  std::string pdfinfo_;
};

TEST_F(BrambledgePdf, JournalRunsOnOverContinuousPaperAndStopsAtFormFeeds) {
  // A listing as the printer channel sends it: 80 dashes with the channel's
  // own line end and the statement's, 70 transactions without a form feed,
  // the report's closing form feed, then a second report.
  const std::string title = "                             ACME SUPPLY COMPANY";
  const std::string header = "  NO.  DATE      DESCRIPTION              AMOUNT   DR  CR";
  const std::string dashes(80, '-');
  std::vector<std::string> transactions;
  // The day i % 28 + 1 stays within 1 to 28: i = 27 gives 28 and i = 28 gives 01. Each line is 54
  // characters long, well inside the 80 columns, so none of them wraps.
  for (int i = 1; i <= 70; ++i) {
    char line[81];
    std::snprintf(line, sizeof line, "%5d  01/%02d/85  OFFICE SUPPLIES   %10.2f   10  20", i,
                  i % 28 + 1, i * 12.5);
    transactions.push_back(line);
  }
  std::string spool = title + "\r\n" + header + "\r\n" + dashes + "\r\n\r\n";
  for (const std::string& line : transactions) spool += line + "\r\n";
  spool += "\f\r\n       ACCOUNTS SUMMARY\r\n\r\n 10 CASH        1234.50\r\n\f\r\n";
  writeSpool("LPT1.PRN", spool);

  const CommandResult result = run("");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  PageText first = page({{1, title}, {2, header}, {3, dashes}});
  // Title, header, dashes and the blank line take 4 of the 66 lines, so 62 transactions fit, at
  // indexes 4 to 65. The other 8 run on at the top of the second page, with no heading repeated.
  for (int i = 0; i < 62; ++i) first[4 + i] = transactions[i];
  PageText second(66);
  for (int i = 62; i < 70; ++i) second[i - 62] = transactions[i];
  const PageText third = page({{2, "       ACCOUNTS SUMMARY"}, {4, " 10 CASH        1234.50"}});
  // The title is the spool's first line without its leading blanks.
  EXPECT_EQ(info("LPT1.pdf", "Title"), "ACME SUPPLY COMPANY");
  EXPECT_EQ(info("LPT1.pdf", "Page size"), "612 x 792 pts (letter)");
  EXPECT_EQ(pages("LPT1.pdf"), (std::vector<PageText>{first, second, third}));
}

TEST_F(BrambledgePdf, ShowsThePcCharacterSetAndPrintsNoControlBytes) {
  std::string upperHalf;
  for (int code = 128; code < 255; ++code) upperHalf += static_cast<char>(code);
  // The literal is split before BOX because B is a hexadecimal digit and would be read as part of
  // \x1B. The four control bytes take no column in the expected page, while \x7F shows as a house.
  // After the bare carriage return NET__ covers all five letters of TOTAL, and the last line
  // counts although it has no line end.
  const std::string spool =
      "\xC9\xCD\xCD\xBB \x01\x02\x07\x1B"
      "BOX \xB0\xB1\xB2\xDB \x7F\r\n" +
      upperHalf + "\r\nTOTAL\rNET__\r\n" + "NO LINE END";
  writeSpool("chars.prn", spool);

  const CommandResult result = run("chars.prn -o chars.pdf");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(info("chars.pdf", "Title"), "╔══╗ BOX ░▒▓█ ⌂");
  EXPECT_EQ(pages("chars.pdf"),
            (std::vector<PageText>{page({{1, "╔══╗ BOX ░▒▓█ ⌂"},
                                         {2, cp437ToUtf8(upperHalf.substr(0, 80))},
                                         {3, cp437ToUtf8(upperHalf.substr(80))},
                                         {4, "NET__"},
                                         {5, "NO LINE END"}})}));
}

TEST_F(BrambledgePdf, TitleIsTheSpoolsNameWhenNoLineShowsACharacter) {
  // Code 255 is a no-break space in code page 437. It counts as printed, so a PDF is written,
  // unlike for a spool of form feeds and line ends alone, but it gives no visible text for a
  // title.
  writeSpool("BLANKS.PRN", "\xFF\xFF\r\n");
  ASSERT_EQ(run("BLANKS.PRN").status, 0);
  EXPECT_EQ(info("BLANKS.pdf", "Title"), "BLANKS.PRN");
}

TEST_F(BrambledgePdf, PagesSelectsSheetsInTheOrderGivenAndSaysWhatItWrote) {
  writeSpool("IN.PRN", "SHEET ONE\r\n\fSHEET TWO\r\n\fSHEET THREE\r\n\f");
  // "3,1-" asks for page 3, then for page 1 to the end, so page 3 comes twice and 4 pages are
  // written. The spool's closing form feed adds no fourth sheet, or there would be 5.
  CommandResult result = run("--pages 3,1- -o some.pdf IN.PRN");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "some.pdf: 4 pages\n");
  EXPECT_EQ(result.err, "");
  const std::vector<PageText> sheets = pages("some.pdf");
  ASSERT_EQ(sheets.size(), 4u);
  const char* expected[] = {"SHEET THREE", "SHEET ONE", "SHEET TWO", "SHEET THREE"};
  for (std::size_t i = 0; i < sheets.size(); ++i) EXPECT_EQ(sheets[i][0], expected[i]) << i;

  // A range that starts inside the spool is cut at its end: 2-5 of 3 pages gives pages 2 and 3.
  // Page 4 alone lies wholly beyond the end and is an error.
  result = run("--pages 2-5 IN.PRN");
  EXPECT_EQ(result.out, "IN.pdf: 2 pages\n");
  result = run("--pages 4 -o none.pdf IN.PRN");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "brambledge-pdf: the spool holds 3 pages, so there is no page 4; no PDF was written\n");
  EXPECT_FALSE(fs::exists(folder_ / "none.pdf"));
}

TEST_F(BrambledgePdf, FailuresAreOneLineAndWriteNoPdf) {
  struct Case {
    const char* label;
    const char* spool;  // written to IN.PRN unless null
    const char* arguments;
    const char* output;
    int status;
    const char* message;
  };
  // Status 1 stands for work that could not be done, 2 for a command line that could not be
  // understood. In the last case "--" ends the options, so -o is taken as a second spool name.
  const Case cases[] = {
      {"empty spool", "", "IN.PRN", "IN.pdf", 1,
       "brambledge-pdf: \"IN.PRN\" is empty: nothing was printed, so no PDF was written\n"},
      {"control bytes only", "\f\r\n\f\r\n", "IN.PRN", "IN.pdf", 1,
       "brambledge-pdf: \"IN.PRN\" holds no printed characters, so no PDF was written\n"},
      {"no spool", nullptr, "", "LPT1.pdf", 1,
       "brambledge-pdf: cannot read \"LPT1.PRN\": No such file or directory\n"},
      {"output folder missing", "X\r\n", "IN.PRN -o missing/OUT.pdf", "missing/OUT.pdf", 1,
       "brambledge-pdf: cannot write \"missing/OUT.pdf\": No such file or directory\n"},
      {"unknown option", "X\r\n", "IN.PRN -x", "IN.pdf", 2,
       "brambledge-pdf: unknown option -x (see brambledge-pdf --help)\n"},
      {"two spools", "X\r\n", "IN.PRN -- -o", "IN.pdf", 2,
       "brambledge-pdf: more than one spool named: -o (see brambledge-pdf --help)\n"},
  };
  for (const Case& c : cases) {
    if (c.spool != nullptr) writeSpool("IN.PRN", c.spool);
    const CommandResult result = run(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.label;
    EXPECT_EQ(result.err, c.message) << c.label;
    EXPECT_EQ(result.out, "") << c.label;
    EXPECT_FALSE(fs::exists(folder_ / c.output)) << c.label;
    // The next case must not find this spool. For the case without one, remove finds no file,
    // which is not an error.
    fs::remove(folder_ / "IN.PRN");
  }
}

// A spool is a file the program appends to. A pipe there would hold the
// command up waiting for a writer, and a device would be read without end:
// both are refused at once, writing nothing.
TEST_F(BrambledgePdf, ASpoolThatIsNoRegularFileIsRefused) {
  ASSERT_EQ(::mkfifo((folder_ / "LPT1.PRN").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", folder_ / "zero.prn");
  for (const std::string spool : {"LPT1.PRN", "zero.prn"}) {
    SCOPED_TRACE(spool);
    // Built by hand instead of through run(), which has no time limit. If the program waited on
    // the pipe or the device, timeout would end it after 10 seconds with status 124, and the test
    // would fail instead of hanging.
    const std::string command = "cd " + shellQuoted(folder_.string()) + " && timeout 10 " +
                                shellQuoted(BRAMBLEDGE_PDF_PROGRAM) + " " + spool + " 2>stderr.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readFile(folder_ / "stderr.txt"),
              "brambledge-pdf: the spool \"" + spool + "\" is not a regular file\n");
  }
  EXPECT_FALSE(fs::exists(folder_ / "LPT1.pdf"));
  EXPECT_FALSE(fs::exists(folder_ / "zero.pdf"));
}

TEST_F(BrambledgePdf, NeverWritesThePdfOverItsSpool) {
  writeSpool("report.pdf", "REPORT\r\n");
  // Without -o the PDF takes the spool's name with the extension .pdf, which here is the spool
  // itself.
  const CommandResult result = run("report.pdf");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "brambledge-pdf: the PDF would replace the spool \"report.pdf\" (name another with "
            "-o)\n");
  EXPECT_EQ(readFile(folder_ / "report.pdf"), "REPORT\r\n");
}

TEST_F(BrambledgePdf, NeverWritesThePdfOverTheProgramsSpool) {
  writeSpool("LPT1.PRN", "NOT YET PRINTED\r\n");
  writeSpool("old.prn", "REPORT\r\n");
  // The spool read here is old.prn. LPT1.PRN is protected all the same, as the file that collects
  // printed output, and must keep its bytes.
  const CommandResult result = run("-o LPT1.PRN old.prn");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "brambledge-pdf: the PDF would replace the printer spool \"LPT1.PRN\" (name another "
            "with -o)\n");
  EXPECT_EQ(readFile(folder_ / "LPT1.PRN"), "NOT YET PRINTED\r\n");
}

TEST_F(BrambledgePdf, NeverWritesThePdfOverAFileOfALedger) {
  writeSpool("LPT1.PRN", "REPORT\r\n");
  const std::string record(128, 'x');
  // A ledger is a base name with its companion files: DEMO, DEMOA and DEMON. All three stand in
  // the folder before the first run, and each in turn is named as the output.
  for (const char* name : {"DEMO", "DEMOA", "DEMON"}) writeSpool(name, record);
  for (const char* name : {"DEMO", "DEMOA", "DEMON"}) {
    const CommandResult result = run(std::string("-o ") + name);
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_EQ(result.err, std::string("brambledge-pdf: the PDF would replace \"") + name +
                              "\", a file of the ledger \"DEMO\" (name another with -o)\n");
    EXPECT_TRUE(readFile(folder_ / name) == record) << name << " was written over";
  }
}

// --take empties what it read: a ledger's file named as the spool, or
// reached through the spool's link, would lose the books.
TEST_F(BrambledgePdf, NeverEmptiesAFileOfALedger) {
  const std::string record(128, 'x');
  for (const char* name : {"DEMO", "DEMOA", "DEMON"}) writeSpool(name, record);
  fs::create_directory(folder_ / "sub");
  // A relative link target is resolved from the link's own folder, so ../DEMOA reaches the ledger
  // file beside sub. The message must name both the link and the file it leads to.
  fs::create_symlink("../DEMOA", folder_ / "sub" / "LPT1.PRN");
  struct Case {
    const char* arguments;
    std::string message;
  };
  const Case cases[] = {
      {"--take DEMO",
       "\"DEMO\" is a file of the ledger \"DEMO\", not a spool: --take would empty it"},
      {"--take -o out.pdf DEMOA",
       "\"DEMOA\" is a file of the ledger \"DEMO\", not a spool: --take would empty it"},
      {"--take DEMON",
       "\"DEMON\" is a file of the ledger \"DEMO\", not a spool: --take would empty it"},
      {"--take sub/LPT1.PRN", "\"sub/LPT1.PRN\", which is \"" + (folder_ / "DEMOA").string() +
                                  "\", is a file of the ledger \"" + (folder_ / "DEMO").string() +
                                  "\", not a spool: --take would empty it"},
  };
  for (const Case& c : cases) {
    const CommandResult result = run(c.arguments);
    EXPECT_EQ(result.status, 1) << c.arguments;
    EXPECT_EQ(result.err, std::string("brambledge-pdf: ") + c.message + "\n") << c.arguments;
    for (const char* name : {"DEMO", "DEMOA", "DEMON"}) {
      EXPECT_TRUE(readFile(folder_ / name) == record) << c.arguments << ": " << name << " emptied";
    }
  }
  std::vector<std::string> left;
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  for (const auto& entry : fs::directory_iterator(folder_)) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"DEMO", "DEMOA", "DEMON", "sub"}))
      << "a PDF was written";

  // A stray file beside the spool, named as a ledger whose company file the
  // spool would be, makes no ledger of it: no ledger can be named so.
  writeSpool("LPT1.PR", "");
  writeSpool("LPT1.PRN", "REPORT\r\n");
  const CommandResult taken = run("--take");
  EXPECT_EQ(taken.status, 0) << taken.err;
  EXPECT_EQ(readFile(folder_ / "LPT1.PRN"), "");
}

TEST_F(BrambledgePdf, HelpAndVersionGoToStandardOutput) {
  CommandResult result = run("--help");
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.out.starts_with(
      "Usage: brambledge-pdf [-o OUT.pdf] [--pages RANGE] [--take] [SPOOL]\n"))
      << result.out;
  EXPECT_EQ(result.err, "");
  result = run("--version");
  EXPECT_EQ(result.status, 0);
  // The literals join at compile time, so BRAMBLEDGE_VERSION must be a string literal.
  EXPECT_EQ(result.out, "brambledge-pdf (Brambledge) " BRAMBLEDGE_VERSION "\n");
  EXPECT_EQ(result.err, "");
}

// A word's box on the page as pdftotext -bbox gives it, in points from the
// top left corner.
struct WordBox {
  double xMin, yMin, xMax, yMax;
  std::string text;
};

TEST_F(BrambledgePdf, TheWholePaperLiesInsideWhatAPrinterPrints) {
  // Line 1 and line 66 in full, of glyphs that reach high and low.
  const std::string full(80, '\xDB');  // the full block
  writeSpool("EDGES.PRN", full + "\r\n" + std::string(64, '\n') + std::string(80, 'g') + "\r\n");
  ASSERT_EQ(run("EDGES.PRN").status, 0);
  const std::string pdf = shellQuoted((folder_ / "EDGES.pdf").string());
  const std::string boxes = shellQuoted((folder_ / "boxes.html").string());
  const std::string warnings = shellQuoted((folder_ / "warnings.txt").string());
  // Both readers must succeed without a word on standard error, so a PDF that poppler merely
  // repairs with a warning fails too. The first also writes the boxes read below.
  for (const std::string& reader :
       {shellQuoted(pdftotext_) + " -bbox " + pdf + " " + boxes,
        shellQuoted(foundProgram(PDFFONTS_PROGRAM)) + " " + pdf + " >/dev/null"}) {
    ASSERT_EQ(std::system((reader + " 2>" + warnings).c_str()), 0) << reader;
    EXPECT_EQ(readFile(folder_ / "warnings.txt"), "") << reader;
  }

  std::vector<WordBox> words;
  std::istringstream html(readFile(folder_ / "boxes.html"));
  for (std::string line; std::getline(html, line);) {
    WordBox word;
    char text[256] = {};
    // Lines that describe no word yield fewer than 5 values and are passed over. The text buffer
    // is large enough: 80 full blocks at 3 bytes each in UTF-8 make 240 bytes, under the limit of
    // 255.
    if (std::sscanf(line.c_str(),
                    " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%255[^<]",
                    &word.xMin, &word.yMin, &word.xMax, &word.yMax, text) == 5) {
      word.text = text;
      words.push_back(word);
    }
  }
  // Neither line holds a blank, so each must come back as a single word.
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].text, cp437ToUtf8(full));
  EXPECT_EQ(words[1].text, std::string(80, 'g'));
  // A quarter of an inch at 72 points to the inch.
  constexpr double kQuarterInch = 18;
  for (const WordBox& word : words) {
    EXPECT_GE(word.xMin, kQuarterInch) << word.text;
    EXPECT_GE(word.yMin, kQuarterInch) << word.text;
    EXPECT_LE(word.xMax, kPageWidth - kQuarterInch) << word.text;
    EXPECT_LE(word.yMax, kPageHeight - kQuarterInch) << word.text;
  }
  // In the paper's proportions: 80 columns of 10 to the inch across, 66
  // lines of 6 to the inch down, scaled alike.
  const double across = words[0].xMax - words[0].xMin;
  const double down = words[1].yMax - words[0].yMax;
  EXPECT_NEAR(across / 80 / 7.2, down / 65 / 12, 0.005);
  EXPECT_NEAR((words[0].xMin + words[0].xMax) / 2, kPageWidth / 2, 0.5) << "centred across";
}

}  // namespace
}  // namespace brambledge
