// Amounts as the bank or the journal wrote them, or refused: one table of
// texts and marks, and one of journal directives.
#include <gtest/gtest.h>

#include "amount_text.h"
#include "plain_journal.h"

namespace brambledge::testing {
namespace {

// "-1234.50", or "refused: WHY".
std::string readingOf(const AmountReading& reading) {
  if (!reading.amount) return "refused: " + reading.refusal;
  return (reading.amount->negative ? "-" : "") + reading.amount->decimals;
}

TEST(ImportAmounts, AStatementsAmountIsReadAsWrittenOrRefused) {
  AmountWords words;
  words.currencies = {"EUR"};
  words.outMark = "DR";
  words.inMark = "CR";
  const struct {
    const char* text;
    char mark;
    const char* read;
  } cases[] = {
      {"1234.50", '.', "1234.50"},
      {"  -12.5 ", '.', "-12.5"},
      {"+7", '.', "7"},
      {"1,234,567.89", '.', "1234567.89"},
      {"1.234.567,89", ',', "1234567.89"},
      {"-296,40", ',', "-296.40"},
      {"(12.00)", '.', "-12.00"},
      {"12.00-", '.', "-12.00"},
      {"$1,000", '.', "1000"},
      {"€ -3,50", ',', "-3.50"},
      {"£12", '.', "12"},
      {"¥500", '.', "500"},
      {"-12,50 EUR", ',', "-12.50"},
      {"EUR 12.50", '.', "12.50"},
      {"12.50 DR", '.', "-12.50"},
      {"12.50 cr", '.', "12.50"},
      {"1 234,56", ',', "1234.56"},
      {"1\u00A0234,56", ',', "1234.56"},
      {"1\u202F234\u202F567,8", ',', "1234567.8"},
      {"1'234.50", '.', "1234.50"},
      {"12.", '.', "12"},
      // A comma where the decimal mark is "." (a French statement read by
      // rules that forgot decimal-mark).
      {"-296,40", '.',
       "refused: the amount \"-296,40\" has a misplaced mark (the decimal mark is \".\", "
       "thousands in groups of three)"},
      {"1,2345.00", '.',
       "refused: the amount \"1,2345.00\" has a misplaced mark (the decimal mark is \".\", "
       "thousands in groups of three)"},
      {"1234,567.00", '.',
       "refused: the amount \"1234,567.00\" has a misplaced mark (the decimal mark is \".\", "
       "thousands in groups of three)"},
      {"1,234 567.00", '.',
       "refused: the amount \"1,234 567.00\" has a misplaced mark (the decimal mark is \".\", "
       "thousands in groups of three)"},
      {"1.234,56", '.', "refused: the amount \"1.234,56\" has a mark after its decimal mark"},
      {"1.2.3", '.', "refused: the amount \"1.2.3\" has more than one decimal mark (\".\")"},
      {".50", '.', "refused: the amount \".50\" has a misplaced mark"},
      {"1\u00A0234.56", ',',
       "refused: the amount \"1<U+00A0>234.56\" has a misplaced mark (the decimal mark is \",\", "
       "thousands in groups of three)"},
      {"12.50 hello world", '.',
       "refused: the amount \"12.50 hello world\" has the text \"hello\" beside its number"},
      {"12.50 USD", '.',
       "refused: the amount \"12.50 USD\" has the text \"USD\" beside its number"},
      {"-12.50 DR", '.', "refused: the amount \"-12.50 DR\" has both a sign and a direction mark"},
      {"12.50 DR CR", '.', "refused: the amount \"12.50 DR CR\" has more than one direction mark"},
      {"--12", '.', "refused: the amount \"--12\" has more than one sign"},
      {"-12-", '.', "refused: the amount \"-12-\" has more than one sign"},
      {"(12", '.', "refused: the amount \"(12\" has a parenthesis without its pair"},
      {"12 13", '.',
       "refused: the amount \"12 13\" has a misplaced mark (the decimal mark is \".\", thousands "
       "in groups of three)"},
      {"EUR", '.', "refused: the amount \"EUR\" has no number"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readingOf(readAmount(c.text, AmountMarks{c.mark}, words)), c.read)
        << c.text << " with " << c.mark;
  }
}

// The one transaction of a journal whose first posting has `amount`, as
// "AMOUNT" or "refused: WHY"; a thrown error as "error: WHY".
std::string journalAmount(const std::string& directives, const std::string& amount) {
  try {
    const auto rows = readPlainJournal(
        directives + "\n1983-04-01 X\n    a  " + amount + "\n    b\n", "j.journal", "EUR");
    if (rows.size() != 1) return "rows: " + std::to_string(rows.size());
    return rows[0].refusal.empty() ? rows[0].amount : "refused: " + rows[0].refusal;
  } catch (const JournalError& error) {
    return "error: " + std::string(error.what());
  }
}

TEST(ImportAmounts, AJournalsMarksFollowItsDirectivesAndAmbiguityIsRefused) {
  const struct {
    const char* directives;
    const char* amount;
    const char* read;
  } cases[] = {
      {"", "12.50 EUR", "12.50"},
      {"", "1,234.50 EUR", "1234.50"},
      {"", "12,50 EUR",
       "refused: the amount \"12,50 EUR\" has a misplaced mark (the decimal mark is \".\", "
       "thousands in groups of three)"},
      {"", "1,250 EUR",
       "refused: the amount \"1,250 EUR\" is ambiguous: its one mark may be a decimal or a "
       "thousands mark (a commodity or D directive says which)"},
      {"", "1.250 EUR",
       "refused: the amount \"1.250 EUR\" is ambiguous: its one mark may be a decimal or a "
       "thousands mark (a commodity or D directive says which)"},
      {"commodity 1.000,00 EUR", "1.234 EUR", "1234"},
      {"commodity 1.000,00 EUR", "12,50 EUR", "12.50"},
      {"commodity EUR\n    format 1.000,00 EUR", "-1.234,5 EUR", "1234.5"},
      {"commodity 1,000.00 EUR", "1,250 EUR", "1250"},
      {"D 1.000,00 EUR", "1.234", "1234"},
      {"D 1.000,00 EUR", "12,50", "12.50"},
      {"", "€12.50", "12.50"},
      {"", "12.50", "12.50"},
      {"", "12.50 USD",
       "refused: the amount \"12.50 USD\" is in \"USD\", and the ledger is in \"EUR\""},
      {"", "$12.50", "refused: the amount \"$12.50\" is in \"$\", and the ledger is in \"EUR\""},
      {"D 1,000.00 USD", "12.50",
       "refused: the amount \"12.50\" is in \"USD\", and the ledger is in \"EUR\""},
      {"commodity 1.000,00", "1.234", "1234"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(journalAmount(c.directives, c.amount), c.read) << c.directives << " / " << c.amount;
  }
}

}  // namespace
}  // namespace brambledge::testing
