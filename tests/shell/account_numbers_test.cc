#include "shell/account_numbers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/numbers.h"
#include "services/record_file.h"
#include "shell/account_table.h"
#include "support/memory_printer_port.h"
#include "support/scripted_back_end.h"

namespace brambledge {
namespace {

// Every text of up to three bytes from characters that matter to the rule,
// and longer runs of digits: the value the stored numbers are read by
// against the text-to-number rule itself.
TEST(AccountNumbers, TheValueIsTheTextToNumberRules) {
  const std::string characters = std::string("0179 \t\n-+.E&H%") + std::string(1, '\0');
  std::vector<std::string> texts = {"123456789", "1234567890", "000000005", " 1 2 3 4 5 6 7 8 9"};
  for (const char a : characters) {
    texts.emplace_back(1, a);
    for (const char b : characters) {
      texts.push_back({a, b});
      for (const char c : characters) texts.push_back({a, b, c});
    }
  }
  for (const std::string& text : texts) {
    const NumberScan scan = scanNumber(text);
    ASSERT_FALSE(scan.overflow) << text;
    EXPECT_EQ(accountNumberValue(text), scan.value) << "\"" << text << "\"";
  }
}

// The three rules side by side: where they part is where the account tables,
// the activity report and the totals see different accounts.
TEST(AccountNumbers, EachRuleByTheSameValue) {
  const struct {
    const char* label;
    std::string text;
    double value;
    int rounded;
    std::optional<int> index;
  } cases[] = {
      {"a fraction", "5.4", 5.4, 5, 5},
      {"negative", "-5", -5, -5, std::nullopt},
      {"above the totals", "1E3", 1000, 1000, std::nullopt},
      {"not a number", "AB", 0, 0, 0},
      {"empty", "", 0, 0, 0},
      {"one digit and a blank", "5 ", 5, 5, 5},
      {"leading zero", "05", 5, 5, 5},
      {"leading blank", " 5", 5, 5, 5},
      {"two digits", "99", 99, 99, 99},
      {"zero bytes never stored", std::string(2, '\0'), 0, 0, 0},
      {"a half rounds away from zero", ".5", 0.5, 1, 1},
      {"below a half", ".4", 0.4, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(accountNumberValue(c.text), c.value);
    EXPECT_EQ(roundedAccountNumber(c.text), c.rounded);
    EXPECT_EQ(accountIndex(c.text), c.index);
  }
}

// Places 3 and 7 hold one number written two ways; place 5 holds 5.4.
class AccountLookups : public ::testing::Test {
 protected:
  AccountLookups() : console_(backEnd_, printer_), ledger_(console_, files_) {
    AccountTable& table = ledger_.accountTable;
    table.accountNumbers[3] = "7 ";
    table.accountNames[3] = "CASH AT PLACE THREE ";
    table.accountNumbers[5] = "5.";
    table.accountNames[5] = "FIVE                ";
    table.accountNumbers[7] = "07";
    table.accountNames[7] = "CASH AT PLACE SEVEN ";
  }

  // The names the account-name lookup gives a transaction.
  std::pair<std::string, std::string> namesFor(std::string debit, std::string credit) {
    ledger_.working.debitAccountText = std::move(debit);
    ledger_.working.creditAccountText = std::move(credit);
    findDebitCreditAccounts(ledger_);
    return {ledger_.working.debitAccountName, ledger_.working.creditAccountName};
  }

  testing::ScriptedBackEnd backEnd_{{}};
  testing::MemoryPrinterPort printer_;
  Console console_;
  RecordFiles files_{systemFileSeam()};
  Ledger ledger_;
};

TEST_F(AccountLookups, TheNameLookupTakesTheLastPlace) {
  EXPECT_EQ(namesFor("7", "05"), std::make_pair(std::string("CASH AT PLACE SEVEN "),
                                                std::string("FIVE                ")));
}

TEST_F(AccountLookups, ANumberNoPlaceHasGetsNoNameWhateverWasFoundBefore) {
  ASSERT_EQ(namesFor("7", "7").first, "CASH AT PLACE SEVEN ");
  // 5.4 is not 5: no place has it.
  EXPECT_EQ(namesFor("5.4", "5.4"), std::make_pair(std::string(), std::string()));
  // An empty number is 0, the value of every empty place: the name is empty.
  EXPECT_EQ(namesFor("", "AB"), std::make_pair(std::string(), std::string()));
}

}  // namespace
}  // namespace brambledge
