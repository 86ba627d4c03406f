// The rules language, the statement rows it reads, the amounts and the
// texts, on tables of small cases.
#include "import_rules.h"

#include <gtest/gtest.h>

#include "amount_text.h"
#include "bank_statement.h"
#include "csv_rows.h"
#include "plain_journal.h"
#include "source_text.h"

namespace brambledge::testing {
namespace {

std::string rulesErrorOf(const std::string& text) {
  try {
    readImportRules(text);
  } catch (const RulesError& error) {
    return "line " + std::to_string(error.line()) + ": " + error.what();
  }
  return "accepted";
}

constexpr char kFields[] = "fields date, description, amount\naccount1 1\n";

// The messages are compared whole, so rewording one in the reader means changing its case here.
// Accepted cases stand among the refused ones to show that comments, a leading byte order mark,
// unused fields and several "if" lines over one block are no errors.
TEST(ImportRules, WhatTheRulesRefuseIsNamedWithItsLine) {
  const struct {
    std::string text, error;
  } cases[] = {
      {kFields, "accepted"},
      {std::string("# comment\n; comment\n\n") + kFields +
           "skip 2\nseparator TAB\n"
           "date-format %d.%m.%y\ndecimal-mark ,\n"
           "account2 50\nif ^a|b$\n\n  account2 52\n"
           "description %description %2 %%\n",
       "accepted"},
      {"fields date, amount-in, amount-out, _, _\naccount1 1\n", "accepted"},
      {"bogus 1\n", "line 1: unknown word \"bogus\""},
      {std::string(kFields) + "skip -1\n",
       "line 3: \"skip\" takes a number of lines from 0 to 1000"},
      {std::string(kFields) + "skip 1\nskip 2\n", "line 4: \"skip\" is given twice"},
      {std::string(kFields) + "separator |\n",
       "line 3: \"separator\" is \",\", \";\" or TAB, not \"|\""},
      {"\xEF\xBB\xBF"
       "fields date, memo, amount, balance, currency\naccount1 1\n"
       "if %memo !^x\nif %5 EUR\n  negate\n  skip\n  end\n  description %memo %1\n",
       "accepted"},
      {"fields date, memo!, amount\naccount1 1\n",
       "line 1: a field's name is a word of letters, digits, \"-\" and \"_\", not \"memo!\""},
      {std::string(kFields) + "if %memo x\n  skip\n",
       "line 3: no field of \"fields\" is named \"%memo\""},
      {std::string(kFields) + "if %amount\n  skip\n", "line 3: \"if\" needs a pattern"},
      {std::string(kFields) + "if x\n  skip 2\n", "line 4: \"skip\" takes no value"},
      {std::string(kFields) + "if x\n  skip\n  skip\n",
       "line 5: \"skip\" is given twice in one block"},
      {std::string(kFields) + "if x\n  separator ;\n",
       "line 4: a block takes account2, description, negate, skip or end, not \"separator\""},
      {"fields date, date, amount\n", "line 1: the field \"date\" is named twice"},
      {std::string(kFields) + "date-format %d/%m/%H\n",
       "line 3: a date format takes %d, %m, %Y and %y, not \"%H\""},
      {std::string(kFields) + "date-format %d/%m\n",
       "line 3: the date format \"%d/%m\" needs %d, %m and a year"},
      {std::string(kFields) + "decimal-mark ;\n", "line 3: \"decimal-mark\" is \".\" or \",\""},
      {"fields date, description, amount\naccount1 CASH\n",
       "line 2: \"account1\" takes an account number, not \"CASH\""},
      {std::string(kFields) + "if (unclosed\n  account2 5\n",
       "line 3: the pattern \"(unclosed\" is no regular expression: missing ): (unclosed"},
      {std::string(kFields) + "if rent\naccount2 52\n",
       "line 3: \"if\" needs its indented lines after it: account2, description, negate, skip or "
       "end"},
      {std::string(kFields) + "  account2 52\n",
       "line 3: an indented line belongs under an \"if\" line"},
      {std::string(kFields) + "description %memo\n",
       "line 3: no field of \"fields\" is named \"%memo\""},
      {"fields description, amount\naccount1 1\n", "line 0: the fields have no date"},
      {"fields date, amount, amount-in\naccount1 1\n",
       "line 0: the fields have amount and amount-in or amount-out: the one or the others"},
      {"fields date, description\naccount1 1\n",
       "line 0: the fields have no amount: amount, or amount-in and amount-out"},
      {"fields date, amount\n", "line 0: no \"account1\" names the bank's account"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each failing case, with the
  // rules text that caused it.
  for (const auto& c : cases) EXPECT_EQ(rulesErrorOf(c.text), c.error) << c.text;
}

// A row as "DATE|DESCRIPTION|AMOUNT|DEBIT|CREDIT", "?" for an account to
// learn, or "refused: WHY".
std::string rowText(const SourceRow& row) {
  // A refusal comes first because a refused row is judged by its reason alone; its date, amount
  // and accounts are left out of the text.
  if (!row.refusal.empty()) return "refused: " + row.refusal;
  const auto account = [](const AccountName& name) {
    return name.kind == AccountName::Kind::kLearned ? std::string("?") : name.text;
  };
  return isoDate(row.date) + "|" + row.description + "|" + row.amount + "|" + account(row.debit) +
         "|" + account(row.credit);
}

// Each case is one CSV row under one of two rule sets, which between them cover a signed amount
// column against separate in and out columns, and a point against a comma as decimal mark.
TEST(ImportRules, StatementRowsAreReadByTheirRules) {
  // The order of the two blocks matters: "." matches "Shop Rent" too, so account 52 is chosen only
  // because the "rent" block stands before it. The signs pick the sides: -850.00 debits 52 and
  // credits bank account 1, while 1,234.50 debits 1 and credits 50. Parentheses and a trailing
  // minus count as negative.
  const std::string signedRules =
      "fields date, description, amount\ndate-format %m/%d/%Y\naccount1 1\n"
      "if rent\n  account2 52\nif .\n  account2 50\n";
  // There is no "if" block, so the account opposite the bank stays to be learned and prints as
  // "?". With a comma as decimal mark the point only groups digits, so "1.250,00 EUR" becomes
  // 1250.00. The "%1" puts the first field in as it was typed, 05.04.83, not as the date read from
  // it.
  const std::string columnRules =
      "separator ;\nfields date, description, amount-in, amount-out\ndate-format %d.%m.%y\n"
      "decimal-mark ,\ncurrency EUR\naccount1 1\ndescription %description (%1)\n";
  const struct {
    std::string rules, csv, row;
  } cases[] = {
      // The first matching rule wins, in any case; money out credits the bank.
      {signedRules, "04/01/1983,Shop Rent,-850.00", "1983-04-01|Shop Rent|850.00|52|1"},
      {signedRules, "4/2/1983,Seeds,\"1,234.50\"", "1983-04-02|Seeds|1234.50|1|50"},
      {signedRules, "04/03/1983,Refund,(12.00)", "1983-04-03|Refund|12.00|50|1"},
      {signedRules, "04/03/1983,Fee,$ 3.00-", "1983-04-03|Fee|3.00|50|1"},
      {signedRules, "02/29/1983,Leap,1",
       "refused: the date \"02/29/1983\" is not one of the "
       "format \"%m/%d/%Y\""},
      {signedRules, "04/03/1983,Two marks,1.2.3",
       "refused: the amount \"1.2.3\" has more than one decimal mark (\".\")"},
      {signedRules, "04/03/1983,Empty,", "refused: the amount \"\" has no number"},
      {columnRules, "05.04.83;Café;312,50;", "1983-04-05|Café (05.04.83)|312.50|1|?"},
      {columnRules, "05.04.83;Miete;;1.250,00 EUR", "1983-04-05|Miete (05.04.83)|1250.00|?|1"},
      {columnRules, "05.04.83;Both;1,00;2,00",
       "refused: the row has an amount in and an amount out"},
      {columnRules, "05.04.83;None;;", "refused: the row has no amount"},
      {columnRules, "05.04.83;Short", "refused: the row has 2 fields, and the rules name 4"},
  };
  for (const auto& c : cases) {
    const auto rows = readBankStatement(c.csv + "\n", readImportRules(c.rules), "s.csv");
    // ASSERT stops the test here if the count is wrong, since the next line reads rows[0].
    ASSERT_EQ(rows.size(), 1u) << c.csv;
    EXPECT_EQ(rowText(rows[0]), c.row) << c.csv;
  }
}

TEST(ImportRules, RowsKnowTheirLinesAndTheirSources) {
  // "skip 1" drops the header line, but the line still counts in the numbering of the rows after
  // it.
  const ImportRules rules = readImportRules(std::string("skip 1\n") + kFields);
  // A header, a blank line, a quoted line end, a row that comes twice.
  const auto rows = readBankStatement(
      "date,what,sum\r\n\r\n2026-01-02,\"two\r\nlines\",1\r\n2026-01-03,x,1\r\n2026-01-03,x,1\r\n",
      rules, "s.csv");
  // Neither the skipped header nor the blank line makes a row, which leaves three.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].line, 3);
  // A line end inside quotes is part of the field and keeps both its characters.
  EXPECT_EQ(rows[0].description, "two\r\nlines");
  EXPECT_EQ(rows[1].line, 5);
  EXPECT_EQ(rows[2].line, 6);
  // Two equal rows are two transactions, and the same two in another file
  // are the same two.
  EXPECT_NE(rows[1].source, rows[2].source);
  const auto again = readBankStatement("h\n2026-01-03,x,1\n2026-01-03,x,1\n", rules, "t.csv");
  EXPECT_EQ(again[0].source, rows[1].source);
  EXPECT_EQ(again[1].source, rows[2].source);

  // ADD_FAILURE is reached only if nothing was thrown; without it a reader that accepts the open
  // quote would pass unnoticed.
  try {
    readBankStatement("h\n2026-01-03,\"never closed,1\n", rules, "s.csv");
    ADD_FAILURE() << "an unclosed quote was read";
  } catch (const CsvError& error) {
    // The error names the line where the quote opens, with the skipped line counted.
    EXPECT_EQ(error.line(), 2);
  }
}

// An amount is shortened until it fits ten characters, but may move by half a cent at most.
// 12345678.90 has eleven and only loses its zero; 12345678.91 would have to lose a whole cent and
// is refused. 9999999999.995 may become 1E10, exactly half a cent away. The long power of ten
// would be short with an exponent, yet it is refused too, so width is not the only limit.
TEST(ImportRules, AmountsAreWrittenInTenCharactersWithinHalfACent) {
  const struct {
    const char* decimals;
    const char* field;  // "none": refused
  } cases[] = {
      {"125.5", "125.50"},
      {"0.005", "0.01"},
      {"1.004", "1.00"},
      {"9999999.99", "9999999.99"},
      {"12345678.9", "12345678.9"},
      {"12345678.90", "12345678.9"},
      {"123456789", "123456789"},
      {"9999999999.995", "1E10"},
      {"12345678901.5", "none"},
      {"12345678.91", "none"},
      {"120000000000", "12E10"},
      {"10000000000000000000000000000000000000000", "none"},
      {"00042", "42.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(amountFieldText(c.decimals).value_or("none"), c.field) << c.decimals;
  }
}

TEST(ImportRules, TextsComeInAsUtf8OrLatin1AndGoOutInThePcCharacterSet) {
  // The literal is split after the mark because a hex escape takes in every hex digit that
  // follows, and "C", "a" and "f" are all hex digits.
  EXPECT_EQ(utf8OfFile("\xEF\xBB\xBF"
                       "Caf\xC3\xA9"),
            "Café");
  EXPECT_EQ(utf8OfFile("Caf\xE9"), "Café");  // not UTF-8: Latin-1
  // The tab becomes a blank, ü and ó have bytes of their own in the PC set, and Ł, ź and € have
  // none and turn into question marks.
  const PcText text = pcTextOf("Müller\tŁódź €");
  EXPECT_EQ(text.bytes,
            "M\x81ller ?\xA2"
            "d? ?");
  // Counts characters replaced, not bytes: € alone takes three bytes in UTF-8 and adds one.
  EXPECT_EQ(text.questionMarks, 3);
}

// The first transaction leaves out its second amount, which follows from the first: +4.50 makes
// Expenses the debit and Assets the credit. Its quoted description comment wins over the heading's
// "Coffee". The three postings of the second add up to zero, so it is refused for their number
// alone.
TEST(ImportRules, JournalsGiveTheirTwoPostingsAndRefuseTheRest) {
  const std::string journal =
      "; comment\n"
      "commodity USD\n    format 1000.00 USD\n"
      "account Assets:01 CASH\n\n"
      "1983-04-01 * (7) Coffee  ; a comment\n"
      "    ; description \"COFFEE; MILK\" as typed\n"
      "    Expenses:52 RENT        4.50 USD\n"
      "    Assets:01 CASH\n\n"
      "1983/04/02 Three\n    a  1\n    b  1\n    c  -2\n\n"
      "1983-04-03 Unbalanced\n    a  1\n    b  -2\n\n"
      "1983-04-04 Price\n    a  1 AAPL @ $5\n    b\n";
  const auto rows = readPlainJournal(journal, "j.journal", "USD");
  // A refused transaction still gives a row, holding its reason, while the commodity and account
  // entries give none.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rowText(rows[0]), "1983-04-01|COFFEE; MILK|4.50|Expenses:52 RENT|Assets:01 CASH");
  EXPECT_EQ(rows[0].line, 6);
  EXPECT_EQ(rowText(rows[1]),
            "refused: the transaction has 3 postings: only transactions of two are taken");
  EXPECT_EQ(rowText(rows[2]), "refused: the amounts of the two postings do not add up to zero");
  EXPECT_EQ(rowText(rows[3]), "refused: the posting to \"a\" has a price");

  // An include stops the whole reading with an exception, unlike a transaction that is refused as
  // a row.
  try {
    readPlainJournal("include other.journal\n", "j.journal", "USD");
    ADD_FAILURE() << "include was read";
  } catch (const JournalError& error) {
    EXPECT_EQ(error.line(), 1);
  }
}

}  // namespace
}  // namespace brambledge::testing
