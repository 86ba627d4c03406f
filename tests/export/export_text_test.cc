// The pure parts of brambledge-export: dates, amounts, account names and the
// command line.
#include <gtest/gtest.h>

#include "account_names.h"
#include "common/command_error.h"
#include "common/ledger_date.h"
#include "common/output_text.h"
#include "common/usage_error_of.h"
#include "export_options.h"

namespace brambledge {
namespace {

// Two-digit years from 69 to 99 are read as 1969 to 1999 and those from 00 to 68 as 2000 to 2068,
// which is why 02/29/00 is a real day and 02/29/83 is not. Both separators must be the same.
// Blanks and zero bytes around the date are padding, but a blank inside it makes it unreadable.
TEST(LedgerDate, CommonFormsAndTheCenturyWindow) {
  struct Case {
    std::string text;
    const char* iso;  // nullptr: cannot be read
  } cases[] = {
      {"01/05/83", "1983-01-05"},
      {"1/5/83", "1983-01-05"},
      {"12-31-99", "1999-12-31"},
      {"1/5/1983", "1983-01-05"},
      {"1-5-2001", "2001-01-05"},
      {"01/01/69", "1969-01-01"},
      {"12/31/68", "2068-12-31"},
      {"01/01/00", "2000-01-01"},
      {" 3/4/85 ", "1985-03-04"},
      {std::string("3/4/85\0\0", 8), "1985-03-04"},
      {"02/29/84", "1984-02-29"},
      {"02/29/00", "2000-02-29"},
      {"02/29/83", nullptr},
      {"04/31/84", nullptr},
      {"13/01/84", nullptr},
      {"00/10/84", nullptr},
      {"10/00/84", nullptr},
      {"1/5/831", nullptr},
      {"1/5/8", nullptr},
      {"01/05-83", nullptr},
      {"01.05.83", nullptr},
      {"010583", nullptr},
      {"1/5/1899", nullptr},
      {"1/ 5/83", nullptr},
      {"", nullptr},
      {"JAN 5 83", nullptr},
      {"1/5/83/", nullptr},
      {"123/5/83", nullptr},
  };
  for (const Case& c : cases) {
    const auto date = readLedgerDate(c.text);
    if (c.iso == nullptr) {
      // The message reads *date only when the expectation fails, and then there is a date to show.
      EXPECT_FALSE(date) << "\"" << c.text << "\" read as " << isoDate(*date);
    } else {
      // Stops the test before the next line would read an empty result.
      ASSERT_TRUE(date) << c.text;
      EXPECT_EQ(isoDate(*date), c.iso) << c.text;
    }
  }
}

TEST(LedgerDate, ZeroBytesOnlyOrInsideAreNoDate) {
  EXPECT_FALSE(readLedgerDate(std::string(8, '\0')));
  // The literal is split after \0 because "\05" would be read as one octal escape. The length of 7
  // is given so that the string does not end at the zero byte.
  EXPECT_FALSE(
      readLedgerDate(std::string("1/\0"
                                 "5/83",
                                 7)));
}

// Amounts get two decimals, or more where the value needs them: 0.005 keeps its third place and is
// not rounded to 0.01 or 0.00. Large values are written out without an exponent, and negative zero
// loses its sign.
TEST(DecimalAmount, TwoPlacesAtLeastAndNoDigitLost) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {125.5, "125.50"},
      {-7, "-7.00"},
      {0, "0.00"},
      {-0.0, "0.00"},
      {0.25, "0.25"},
      {1e9, "1000000000.00"},
      {0.005, "0.005"},
      {12.345, "12.345"},
      {9999999999.0, "9999999999.00"},
      {1e30, "1000000000000000019884624838656.00"},
      {-0.1, "-0.10"},
  };
  for (const Case& c : cases) EXPECT_EQ(decimalAmount(c.value), c.text) << c.value;
}

TEST(FieldText, PaddingGoesAndThePcCharacterSetBecomesUtf8) {
  // The length of 10 covers the two zero bytes at the end, which go together with the blanks
  // around the word.
  EXPECT_EQ(fieldText(std::string("  CASH  \0\0", 10)), "CASH");
  EXPECT_EQ(fieldText("CAF\x82"), "CAF\xC3\xA9");  // é
  // A control byte is shown as its glyph and a zero byte inside as a blank,
  // so no text can break a line of the output.
  EXPECT_EQ(fieldText(std::string("A\nB\0C", 5)),
            "A\xE2\x97\x99"
            "B C");
  // Unlike fieldText, oneLineText puts a question mark in place of a control character.
  EXPECT_EQ(oneLineText("L\nX\t"), "L?X?");
}

// The sequence number only shows in a name when two accounts would otherwise get the same one, so
// most cases can leave it at 1.
BookAccount account(AccountGroup group, int number, std::string name, int sequence = 1) {
  return BookAccount{group, number, std::move(name), sequence, {}};
}

// Numbers have at least two digits, and an account without a name is its number alone. For
// beancount each run of other characters becomes one hyphen, with none left at the end: "R.E.N.T."
// gives "R-E-N-T". Its minus sign is spelled out, so -5 becomes "Minus05".
TEST(AccountNames, TopLevelNumberAndNameInEachFormat) {
  const std::vector<BookAccount> accounts = {
      account(AccountGroup::kAssets, 1, "CASH IN BANK"),
      account(AccountGroup::kLiabilities, 20, "A/P: TRADE"),
      account(AccountGroup::kEquity, 30, "OWNER'S  CAPITAL"),
      account(AccountGroup::kRevenue, 40, "SALES & FEES"),
      account(AccountGroup::kExpenses, 50, "CAF\xC3\xA9 R.E.N.T."),
      account(AccountGroup::kUnknown, 77, "", 0),
      account(AccountGroup::kUnknown, -5, "ODD"),
  };
  EXPECT_EQ(ledgerAccountNames(accounts),
            (std::vector<std::string>{"Assets:01 CASH IN BANK", "Liabilities:20 A/P- TRADE",
                                      "Equity:30 OWNER'S CAPITAL", "Revenue:40 SALES & FEES",
                                      "Expenses:50 CAF\xC3\xA9 R.E.N.T.", "Unknown:77",
                                      "Unknown:-05 ODD"}));
  EXPECT_EQ(beancountAccountNames(accounts),
            (std::vector<std::string>{"Assets:01-CASH-IN-BANK", "Liabilities:20-A-P-TRADE",
                                      "Equity:30-OWNER-S-CAPITAL", "Income:40-SALES-FEES",
                                      "Expenses:50-CAF-R-E-N-T", "Equity:Unknown:77",
                                      "Equity:Unknown:Minus05-ODD"}));
}

// The first account keeps the plain name and a later one with the same name gets its sequence
// number. The check is made on the finished name: "CASH!" differs from "CASH" in ledger, but
// beancount drops the mark, so there it needs Seq6.
TEST(AccountNames, AnAccountEnteredTwiceIsToldApartBySequenceNumber) {
  const std::vector<BookAccount> accounts = {account(AccountGroup::kAssets, 10, "CASH", 1),
                                             account(AccountGroup::kAssets, 10, "CASH", 4),
                                             account(AccountGroup::kAssets, 10, "CASH!", 6)};
  EXPECT_EQ(
      ledgerAccountNames(accounts),
      (std::vector<std::string>{"Assets:10 CASH", "Assets:10 CASH seq 4", "Assets:10 CASH!"}));
  EXPECT_EQ(
      beancountAccountNames(accounts),
      (std::vector<std::string>{"Assets:10-CASH", "Assets:10-CASH-Seq4", "Assets:10-CASH-Seq6"}));
}

// Two blanks in a row end an account name in ledger and hledger, so a name must never contain
// them.
TEST(AccountNames, BlanksOfEveryKindAreOneBlankBetweenWords) {
  // "\xC2\xA0" is the glyph of byte 255, the no-break blank.
  const std::vector<BookAccount> accounts = {
      account(AccountGroup::kAssets, 1,
              "\xC2\xA0"
              "CASH\xC2\xA0 IN\xC2\xA0\xC2\xA0"
              "BANK\xC2\xA0"),
      account(AccountGroup::kAssets, 2, "\xC2\xA0"),
  };
  // The second account's name consists only of a no-break blank, so nothing but its number is
  // left.
  EXPECT_EQ(ledgerAccountNames(accounts),
            (std::vector<std::string>{"Assets:01 CASH IN BANK", "Assets:02"}));
  EXPECT_EQ(beancountAccountNames(accounts),
            (std::vector<std::string>{"Assets:01-CASH-IN-BANK", "Assets:02"}));
}

// Uses the command's own option table, so the tests below cover the parsing as well as the checks
// made afterwards.
CommandLine commandLine(const std::vector<std::string>& arguments) {
  return readCommandLine(arguments, exportCommandOptions());
}

TEST(ExportOptions, BaseNameFormatCommodityAndOutput) {
  ExportOptions options = readExportOptions(commandLine({"DEMO"}));
  EXPECT_EQ(options.baseName, "DEMO");
  EXPECT_EQ(options.format, ExportFormat::kLedger);
  EXPECT_EQ(options.commodity, "USD");
  EXPECT_FALSE(options.output);

  // Covers the three ways to give a value: as the next argument, joined to the short option, and
  // after an equals sign. The "--" ends the options, so "-DEMO" is taken as a base name.
  options = readExportOptions(commandLine(
      {"--format", "beancount", "-obooks.beancount", "--commodity=GBP", "--", "-DEMO"}));
  EXPECT_EQ(options.baseName, "-DEMO");
  EXPECT_EQ(options.format, ExportFormat::kBeancount);
  EXPECT_EQ(options.commodity, "GBP");
  EXPECT_EQ(options.output, "books.beancount");
  EXPECT_EQ(readExportOptions(commandLine({"DEMO", "--format=csv"})).format, ExportFormat::kCsv);
  // Every drive is the working folder, as in the program.
  EXPECT_EQ(readExportOptions(commandLine({"b:DEMO"})).baseName, "DEMO");
}

TEST(ExportOptions, MistakesAreRefused) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{}, "no ledger named: give the base name typed at start-up"},
      {{"--format", "ledger"}, "no ledger named: give the base name typed at start-up"},
      {{"DEMO", "OTHER"}, "one ledger at a time: \"DEMO\" and \"OTHER\" given"},
      {{"DEMO", "--format", "qif"}, "unknown format \"qif\": choose ledger, beancount or csv"},
      {{"DEMO", "--commodity", "usd"},
       "the commodity \"usd\" is not 2 to 24 capital letters A to Z"},
      {{"DEMO", "--commodity=U"}, "the commodity \"U\" is not 2 to 24 capital letters A to Z"},
      {{"DEMO", "--commodity=US1"}, "the commodity \"US1\" is not 2 to 24 capital letters A to Z"},
      {{"DEMO", "-o", ""}, "the file's name after -o is empty"},
      {{""}, "the ledger's base name is empty"},
  };
  for (const Case& c : cases) {
    // Both steps run inside the lambda, so the message may come from reading the command line or
    // from checking the options.
    EXPECT_EQ(testing::usageErrorOf([&] { readExportOptions(commandLine(c.arguments)); }),
              c.message)
        << ::testing::PrintToString(c.arguments);
  }
}

}  // namespace
}  // namespace brambledge
