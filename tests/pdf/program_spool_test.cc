// brambledge-pdf on a spool the program itself printed: the general journal
// of 120 transactions with its form feeds, the accounts summary, and the
// income statement with the balance sheet.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pdf_pages.h"
#include "services/cp437.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

constexpr int kLinesPerPage = 66;

std::string trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The pages the paper would show: the spool's lines in order, a line holding
// a form feed starting a new sheet (its line end feeding the sheet's first
// line), 66 lines to a sheet, and no sheet without a printed character.
std::vector<PageText> expectedPages(const std::string& spool) {
  std::vector<PageText> pages;
  PageText sheet;
  auto finishSheet = [&] {
    bool printed = false;
    for (const std::string& line : sheet) printed = printed || !line.empty();
    if (printed) {
      sheet.resize(kLinesPerPage);
      pages.push_back(sheet);
    }
    sheet.clear();
  };
  std::size_t start = 0;
  for (std::size_t end; (end = spool.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::string line = spool.substr(start, end - start);
    if (line == "\f") {
      finishSheet();
      line.clear();
    }
    sheet.push_back(trimmed(cp437ToUtf8(line)));
    if (sheet.size() == kLinesPerPage) finishSheet();
  }
  finishSheet();
  return pages;
}

int pdfPageCount(const std::string& pdf, const LedgerFolder& folder) {
  const std::string command = shellQuoted(PDFINFO_PROGRAM) + " " + shellQuoted(pdf) +
                              " 2>/dev/null | sed -n 's/^Pages: *//p' >" +
                              shellQuoted(folder.file("pages.txt"));
  EXPECT_EQ(std::system(command.c_str()), 0);
  return std::atoi(folder.read("pages.txt").c_str());
}

TEST(ProgramSpool, EveryPrintedReportBecomesThePagesThePaperWouldShow) {
  LedgerFolder folder;
  folder.write("LN", companyRecord("ACME SUPPLY COMPANY", " 120"));
  folder.write("LA", accountRecord("10", "CASH", "A") + accountRecord("30", "CAPITAL", "C") +
                         accountRecord("40", "SALES", "R") + accountRecord("50", "RENT", "E"));
  std::string journal;
  for (int i = 1; i <= 120; ++i) {
    char amount[16];
    std::snprintf(amount, sizeof amount, "%d.%02d", i * 3, i % 100);
    journal += i % 3 == 0 ? journalRecord("02/01/83", "RENT PAID", amount, "50", "10")
                          : journalRecord("01/15/83", "CASH SALE", amount, "10", "40");
  }
  folder.write("L", journal);

  // The journal listing, the accounts summary and choice 9, each on paper.
  ProgramRun run =
      runProgramWith(startUpKeys(folder.base(), "03/31/83") + "2\nY\n\n5\nY\n\n9\nY\n\n\n10\n");
  ASSERT_EQ(run.outcome.exitStatus, 0) << run.transcriptText();
  folder.write("LPT1.PRN", run.printer);

  const std::string command = "cd " + shellQuoted(folder.path()) + " && " +
                              shellQuoted(BRAMBLEDGE_PDF_PROGRAM) + " 2>errors.txt";
  ASSERT_EQ(std::system(command.c_str()), 0) << folder.read("errors.txt");

  const std::vector<PageText> expected = expectedPages(run.printer);
  // The journal takes three sheets (49, 50 and 21 transactions), then one
  // sheet each for the summary, the income statement and the balance sheet.
  ASSERT_EQ(expected.size(), 6u);
  const std::string pdf = folder.file("LPT1.pdf");
  const int pageCount = pdfPageCount(pdf, folder);
  ASSERT_EQ(pageCount, 6);
  EXPECT_EQ(printedPages(PDFTOTEXT_PROGRAM, pdf, folder.file("boxes.html")), expected);
}

}  // namespace
}  // namespace brambledge::testing
