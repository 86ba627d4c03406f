/*
 * Builds one account name per book account for two output formats, a ledger style and Beancount's
 * stricter one. Each name is a top level from the account's group, a colon, the number and the
 * cleaned account name, if any text is left of it. A last pass over the whole list makes the names
 * distinct, so a name can depend on the accounts before it. Results stand in the order of the
 * accounts given.
 */
#include "account_names.h"

#include <cstdlib>
#include <set>
#include <string_view>

namespace brambledge {

namespace {

// Drops the sign, which the callers put back in their own form: 5 and -5 both give "05", 123 stays
// "123".
std::string twoDigits(int number) {
  std::string digits = std::to_string(std::abs(number));
  if (digits.size() < 2) digits.insert(0, "0");
  return digits;
}

// The glyph of byte 255 in UTF-8: hledger takes it for white space.
constexpr std::string_view kNoBreakBlank = "\xC2\xA0";

std::string ledgerTopLevel(AccountGroup group) {
  switch (group) {
    case AccountGroup::kAssets:
      return "Assets";
    case AccountGroup::kLiabilities:
      return "Liabilities";
    case AccountGroup::kEquity:
      return "Equity";
    case AccountGroup::kRevenue:
      return "Revenue";
    case AccountGroup::kExpenses:
      return "Expenses";
    case AccountGroup::kUnknown:
      break;
  }
  return "Unknown";
}

// Beancount accepts five root accounts only, so an unknown group has to sit beneath one of them.
std::string beancountTopLevel(AccountGroup group) {
  switch (group) {
    case AccountGroup::kRevenue:
      return "Income";
    case AccountGroup::kUnknown:
      return "Equity:Unknown";
    default:
      return ledgerTopLevel(group);
  }
}

std::string ledgerNameText(std::string_view name) {
  std::string text;
  bool blankPending = false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ' ' || name.substr(i).starts_with(kNoBreakBlank)) {
      // The no-break blank is two bytes long; this skips the second.
      if (name[i] != ' ') ++i;
      // A blank is written only once another character follows, so runs shrink to one and blanks
      // at either end vanish.
      blankPending = !text.empty();
      continue;
    }
    if (blankPending) text += ' ';
    blankPending = false;
    // A colon separates account levels and would split the name into a subaccount.
    text += name[i] == ':' ? '-' : name[i];
  }
  return text;
}

bool isAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Each run of other bytes becomes one dash, so "A & B" gives "A-B"; a name without ASCII letters
// or digits may come out empty.
std::string beancountNameText(std::string_view name) {
  std::string text;
  for (const char c : name) {
    if (isAsciiLetterOrDigit(c)) {
      text += c;
    } else if (!text.empty() && text.back() != '-') {
      text += '-';
    }
  }
  if (!text.empty() && text.back() == '-') text.pop_back();
  return text;
}

// Gives the later of two equal names the account's sequence number.
std::vector<std::string> distinct(std::vector<std::string> names,
                                  const std::vector<BookAccount>& accounts,
                                  std::string_view sequenceMark) {
  std::set<std::string> taken;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Repeats because the lengthened name may itself be taken; each round adds the mark again. A
    // second "Assets:05 Cash" with sequence 7 becomes "Assets:05 Cash seq 7".
    while (!taken.insert(names[i]).second) {
      names[i] += std::string(sequenceMark) + std::to_string(accounts[i].sequence);
    }
  }
  return names;
}

}  // namespace

std::string accountNumberText(int number) { return (number < 0 ? "-" : "") + twoDigits(number); }

std::vector<std::string> ledgerAccountNames(const std::vector<BookAccount>& accounts) {
  std::vector<std::string> names;
  for (const BookAccount& account : accounts) {
    std::string name = ledgerTopLevel(account.group) + ":" + accountNumberText(account.number);
    const std::string text = ledgerNameText(account.name);
    if (!text.empty()) name += " " + text;
    names.push_back(std::move(name));
  }
  return distinct(std::move(names), accounts, " seq ");
}

std::vector<std::string> beancountAccountNames(const std::vector<BookAccount>& accounts) {
  std::vector<std::string> names;
  for (const BookAccount& account : accounts) {
    // A part of a Beancount account name cannot begin with a dash, so the sign is spelled out: -5
    // gives "Minus05".
    std::string name = beancountTopLevel(account.group) + ":" +
                       (account.number < 0 ? "Minus" : "") + twoDigits(account.number);
    const std::string text = beancountNameText(account.name);
    if (!text.empty()) name += "-" + text;
    names.push_back(std::move(name));
  }
  return distinct(std::move(names), accounts, "-Seq");
}

}  // namespace brambledge
