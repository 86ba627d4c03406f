// The general journal listing: every transaction of the books, one line each, on the screen and,
// unless the answer was "N", on the printer from column 8 with a form feed before every 50th
// printed line.
#include <string>
#include <string_view>

#include "journal/journal.h"
#include "journal/listing_line.h"
#include "services/hard_copy.h"
#include "services/numbers.h"
#include "services/output_lines.h"

namespace brambledge {

namespace {

constexpr std::string_view kTitle = "GENERAL JOURNAL";
constexpr int kScreenTitleColumn = 25;
constexpr int kScreenDateColumn = 28;
constexpr int kPrinterTitleColumn = 33;
constexpr int kPrinterMargin = 8;
constexpr std::size_t kPrinterRuleLength = 80;
// The form feed comes before this printed line of a page; the first page
// also holds the heading, so it has one transaction line fewer.
constexpr int kFormFeedLine = 50;

void showScreenHeading(Ledger& ledger, std::string_view companyName) {
  Console& console = ledger.console;
  console.clearScreen();
  showLineAt(console, Channel::kScreen, kScreenTitleColumn, companyName);
  showLineAt(console, Channel::kScreen, kScreenTitleColumn, kTitle);
  showLine(console, Channel::kScreen, " ");
  showLineAt(console, Channel::kScreen, kScreenDateColumn, ledger.currentDate);
  showLine(console, Channel::kScreen, " ");
}

void printHeading(Ledger& ledger, std::string_view companyName) {
  Console& console = ledger.console;
  showLineAt(console, Channel::kPrinter, kPrinterTitleColumn, companyName);
  showLine(console, Channel::kPrinter, " ");
  showLineAt(console, Channel::kPrinter, kPrinterTitleColumn, kTitle);
  showLine(console, Channel::kPrinter, " ");
  showLineAt(console, Channel::kPrinter, kPrinterMargin, ledger.currentDate);
  showLine(console, Channel::kPrinter, " ");
  // Too long for the rest of the line after the margin: the fit rule puts
  // it on a line of its own, and its 80th character ends that line.
  showLineAt(console, Channel::kPrinter, kPrinterMargin, std::string(kPrinterRuleLength, '-'));
  showLineAt(console, Channel::kPrinter, kPrinterMargin, kJournalColumnHeadings);
}

}  // namespace

CycleStep readGeneralJournal(Ledger& ledger) {
  Console& console = ledger.console;
  const Books& books = ledger.books;

  const std::string answer = console.askText("DO YOU WANT A HARD COPY (Y OR N)  (E=EXIT)", false);
  const std::string& companyName = books.companyName;
  showScreenHeading(ledger, companyName);
  // "E" leaves with the files open; the menu follows below the heading.
  if (leavesWithoutListing(answer)) return CycleStep::kShowMenu;
  const bool printing = printsUnlessNo(answer);
  if (printing) printHeading(ledger, companyName);
  showLine(console, Channel::kScreen, kJournalColumnHeadings);

  JournalListingLayout layout;
  int printedLines = 0;
  for (std::size_t index = 0; index < books.journal.size(); ++index) {
    const std::string_view line =
        layout.layOut(static_cast<int>(index) + 1, books.journal[index], amountOf(books, index));
    if (printing) {
      if (++printedLines >= kFormFeedLine) {
        printedLines = 0;
        showFormFeedLine(console);
      }
      console.beginStatement(Channel::kPrinter);
      console.tabTo(kPrinterMargin);
      console.printLaidOut(line, ItemSeparator::kLineEnd);
    }
    console.beginStatement(Channel::kScreen);
    console.printLaidOut(line, ItemSeparator::kLineEnd);
  }

  ledger.files.closeAll();
  if (printing) showFormFeedLine(console);
  console.askText("PRESS ENTER TO CONTINUE", false);
  console.clearScreen();
  return CycleStep::kOpenLedger;
}

}  // namespace brambledge
