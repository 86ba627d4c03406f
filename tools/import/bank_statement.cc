/*
 * Reads a bank's CSV text into SourceRows by the rules' columns, formats and "if" blocks. For a
 * row past the header, readBankStatement takes the digest, then the description, then the blocks
 * entered with it; only a row that no block leaves out and that has enough fields goes on to
 * readRow for its date, amount, accounts and balance. What cannot be read becomes the row's
 * refusal and the loop goes on, while text that is not CSV throws out of readCsvRows.
 */
#include "bank_statement.h"

#include <algorithm>

#include "amount_text.h"
#include "csv_rows.h"
#include "services/numbers.h"
#include "services/one_line_text.h"
#include "services/trimmed.h"
#include "source_digest.h"
#include "source_text.h"

namespace brambledge {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Empty both when the rules name no such column and when the row is too short to have it. The view
// points into `row` and must not outlive it.
std::string_view fieldOf(const CsvRow& row, const ImportRules& rules, ColumnField field) {
  const auto column = rules.columnOf(field);
  if (!column || *column >= row.fields.size()) return {};
  return row.fields[*column];
}

// The row's own text and the account it lands on, for its digest: the
// fields, each ended by a byte no field of a text file holds, then account1.
// The same line of two accounts' statements is two transactions.
std::string rowText(const CsvRow& row, const ImportRules& rules) {
  // The end byte keeps {"ab", "c"} and {"a", "bc"} apart, which would otherwise give the same
  // text.
  std::string text;
  for (const std::string& field : row.fields) text += field + '\x1f';
  return text + '\x1d' + rules.account1;
}

// The amount and its direction, or why there is none.
struct Money {
  std::string decimals;
  bool in = true;
  std::string refusal;
};

AmountWords wordsOf(const ImportRules& rules) {
  AmountWords words;
  if (rules.currency) words.currencies.push_back(*rules.currency);
  words.outMark = rules.outMark;
  words.inMark = rules.inMark;
  return words;
}

// A single amount column, when the rules name one, decides alone, and its sign gives the
// direction: "-12.50" is 12.50 out. Otherwise exactly one of the in and out columns must hold an
// amount.
Money moneyOf(const CsvRow& row, const ImportRules& rules) {
  Money money;
  const AmountMarks marks{rules.decimalMark};
  const AmountWords words = wordsOf(rules);
  if (rules.columnOf(ColumnField::kAmount)) {
    const AmountReading amount =
        readAmount(fieldOf(row, rules, ColumnField::kAmount), marks, words);
    if (!amount.amount) {
      money.refusal = amount.refusal;
      return money;
    }
    money.decimals = amount.amount->decimals;
    money.in = !amount.amount->negative;
    return money;
  }
  const std::string_view inText = trimmed(fieldOf(row, rules, ColumnField::kAmountIn), " ");
  const std::string_view outText = trimmed(fieldOf(row, rules, ColumnField::kAmountOut), " ");
  // A blank column gives a reading with neither amount nor refusal, so the tests below look at the
  // text too, to tell a blank from an amount refused.
  const AmountReading in = inText.empty() ? AmountReading{} : readAmount(inText, marks, words);
  const AmountReading out = outText.empty() ? AmountReading{} : readAmount(outText, marks, words);
  if (!inText.empty() && !in.amount) {
    money.refusal = "money in: " + in.refusal;
  } else if (!outText.empty() && !out.amount) {
    money.refusal = "money out: " + out.refusal;
  } else if (in.amount && out.amount) {
    money.refusal = "the row has an amount in and an amount out";
  } else if (!in.amount && !out.amount) {
    money.refusal = "the row has no amount";
  } else {
    money.decimals = in.amount ? in.amount->decimals : out.amount->decimals;
    money.in = in.amount.has_value();
  }
  return money;
}

// "MM/DD/YYYY" from the parts read, for the program's own date rule.
std::optional<CalendarDate> dateOfParts(std::string_view day, std::string_view month,
                                        std::string_view year) {
  return readLedgerDate(std::string(month) + "/" + std::string(day) + "/" + std::string(year));
}

// The balance after the row, when the rules name a balance field; a
// refusal when it holds no amount.
void readBalance(const CsvRow& row, const ImportRules& rules, SourceRow& source) {
  if (!rules.columnOf(ColumnField::kBalance)) return;
  const std::string_view text = trimmed(fieldOf(row, rules, ColumnField::kBalance), " ");
  if (text.empty()) return;
  const AmountReading balance = readAmount(text, AmountMarks{rules.decimalMark}, wordsOf(rules));
  if (!balance.amount) {
    // An earlier refusal, of the date, amount or currency, is the one kept; the balance stays
    // unset either way.
    if (source.refusal.empty()) source.refusal = "the balance: " + balance.refusal;
    return;
  }
  const double value = scanNumber(balance.amount->decimals).value;
  source.balance = balance.amount->negative ? -value : value;
}

// The row's date, amount and accounts, by the blocks it entered.
void readRow(const CsvRow& row, const ImportRules& rules,
             const std::vector<const RuleBlock*>& blocks, SourceRow& source) {
  // The first entered block with a description wins. The blocks were matched on the earlier
  // description, so this one cannot change which were entered.
  for (const RuleBlock* block : blocks) {
    if (block->description) {
      source.description = applyTemplate(rules, *block->description, row.fields);
      break;
    }
  }
  const std::string_view dateText = fieldOf(row, rules, ColumnField::kDate);
  const auto date = readFormattedDate(dateText, rules.dateFormat);
  Money money = moneyOf(row, rules);
  const std::string_view currency = trimmed(fieldOf(row, rules, ColumnField::kCurrency), " ");
  if (!date) {
    source.refusal = "the date " + quotedName(dateText) + " is not one of the format " +
                     quotedName(rules.dateFormat);
  } else {
    source.date = *date;
    source.refusal = money.refusal;
  }
  if (source.refusal.empty() && rules.currency && !currency.empty() &&
      currency != *rules.currency) {
    source.refusal = "the row is in " + quotedName(visibleText(currency)) +
                     ", and the rules' currency is " + quotedName(*rules.currency);
  }
  readBalance(row, rules, source);
  // One flip however many blocks ask for it: two negating blocks do not cancel out. It must come
  // before the accounts below, which are chosen by the direction.
  if (std::any_of(blocks.begin(), blocks.end(),
                  [](const RuleBlock* block) { return block->negate; })) {
    money.in = !money.in;
  }
  source.amount = money.decimals;
  const AccountName bank{AccountName::Kind::kNumber, rules.account1};
  AccountName other;
  // The first entered block that names an account wins, then the rules' own account2; else `other`
  // stays as it was made, to be learned.
  const auto given = std::find_if(blocks.begin(), blocks.end(), [](const RuleBlock* block) {
    return block->account2.has_value();
  });
  if (given != blocks.end()) {
    other = {AccountName::Kind::kNumber, *(*given)->account2};
  } else if (rules.account2) {
    other = {AccountName::Kind::kNumber, *rules.account2};
  }
  source.debit = money.in ? bank : other;
  source.credit = money.in ? other : bank;
}

}  // namespace

// Walks format and field together, a directive taking as many digits as it may: "%d.%m.%y" over
// "5.3.24" takes 5, 3 and 24, and hands on "3/5/24". The field must be used up, so "5.3.2024"
// fails there: %y takes "20" and "24" is left over.
std::optional<CalendarDate> readFormattedDate(std::string_view field, std::string_view format) {
  field = trimmed(field, " ");
  std::string_view day, month, year;
  std::size_t at = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      if (at >= field.size() || field[at] != format[i]) return std::nullopt;
      ++at;
      continue;
    }
    const char directive = format[++i];
    const std::size_t most = directive == 'Y' ? 4 : 2;
    const std::size_t least = directive == 'd' || directive == 'm' ? 1 : most;
    std::size_t length = 0;
    while (length < most && at + length < field.size() && isDigit(field[at + length])) ++length;
    if (length < least) return std::nullopt;
    const std::string_view digits = field.substr(at, length);
    (directive == 'd' ? day : directive == 'm' ? month : year) = digits;
    at += length;
  }
  if (at != field.size()) return std::nullopt;
  return dateOfParts(day, month, year);
}

std::vector<SourceRow> readBankStatement(std::string_view text, const ImportRules& rules,
                                         const std::string& file) {
  const std::vector<CsvRow> rows = readCsvRows(utf8OfFile(text), rules.separator);
  std::vector<SourceRow> read;
  SourceDigests digests;
  for (const CsvRow& row : rows) {
    if (row.line <= rules.skip) continue;
    SourceRow source;
    source.file = file;
    source.line = row.line;
    // Taken before a block can leave the row out, so rows left out or refused have a digest too.
    source.source = digests.next(rowText(row, rules));
    source.description = rules.descriptionTemplate
                             ? applyTemplate(rules, *rules.descriptionTemplate, row.fields)
                             : std::string(fieldOf(row, rules, ColumnField::kDescription));
    const std::vector<const RuleBlock*> blocks =
        rules.blocksEntered(row.fields, source.description);
    const auto ruled = [&](auto RuleBlock::*flag) {
      return std::find_if(blocks.begin(), blocks.end(),
                          [&](const RuleBlock* block) { return block->*flag; });
    };
    // "end" is asked before "skip", so a row that enters both stops the reading. The rows after it
    // are not in the result at all.
    if (const auto end = ruled(&RuleBlock::end); end != blocks.end()) {
      source.leftOut = "the rules' \"end\" (the block of line " + std::to_string((*end)->line) +
                       ") leaves this row and every later one out";
      read.push_back(std::move(source));
      break;
    }
    if (const auto skip = ruled(&RuleBlock::skip); skip != blocks.end()) {
      source.leftOut =
          "left out by the rules (the block of line " + std::to_string((*skip)->line) + ")";
      read.push_back(std::move(source));
      continue;
    }
    // Comes after the blocks, so a rule can leave out a short closing line before it is refused
    // here. More fields than the rules name are let through.
    if (row.fields.size() < rules.fields.size()) {
      source.refusal = "the row has " + std::to_string(row.fields.size()) +
                       " fields, and the rules name " + std::to_string(rules.fields.size());
      read.push_back(std::move(source));
      continue;
    }
    readRow(row, rules, blocks, source);
    read.push_back(std::move(source));
  }
  return read;
}

}  // namespace brambledge
