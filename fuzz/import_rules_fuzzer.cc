// A bank statement's rules and its CSV, and the same bytes as a plain-text
// journal, read as brambledge-import reads them. The input is the rules, a
// line "---", then the statement; without that line, the whole input is the
// statement under fixed rules. Properties: a refusal of the rules or of the
// CSV is one of their errors, with a line inside the text; every row read
// starts on a line of the text, names its source by a SHA-256, and is left
// out by the rules, or has a refusal or an amount of plain decimals; an amount field text is at
// most 10 characters that read back within half a cent; descriptions in the PC character set have a
// byte a character and count their "?".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "amount_text.h"
#include "bank_statement.h"
#include "csv_rows.h"
#include "fuzz_check.h"
#include "import_rules.h"
#include "plain_journal.h"
#include "services/numbers.h"
#include "source_text.h"

namespace {

constexpr std::string_view kSplit = "\n---\n";
constexpr std::string_view kFixedRules =
    "skip 1\nseparator ;\nfields date, _, description, amount-in, amount-out\n"
    "date-format %d.%m.%Y\ndecimal-mark ,\naccount1 1\nif a(b|c)*d\n  account2 52\n"
    "description %description %2\n";

int linesIn(std::string_view text) {
  int lines = 1;
  for (const char c : text) lines += c == '\n' || c == '\r' ? 1 : 0;
  return lines;
}

void checkRow(const brambledge::SourceRow& row, int lines) {
  FUZZ_CHECK(row.line >= 1 && row.line <= lines);
  FUZZ_CHECK(row.source.size() == 64);
  if (!row.refusal.empty() || !row.leftOut.empty()) return;
  FUZZ_CHECK(!row.amount.empty());
  FUZZ_CHECK(row.amount.find_first_not_of("0123456789.") == std::string::npos);
  const brambledge::NumberScan read = brambledge::scanNumber(row.amount);
  if (const auto field = brambledge::amountFieldText(row.amount)) {
    FUZZ_CHECK(field->size() <= 10);
    const brambledge::NumberScan back = brambledge::scanNumber(*field);
    FUZZ_CHECK(!read.overflow && !back.overflow);
    FUZZ_CHECK(std::abs(back.value - read.value) <= 0.005 + std::abs(read.value) * 0x1p-49);
  }
  const brambledge::PcText text = brambledge::pcTextOf(row.description);
  FUZZ_CHECK(text.questionMarks >= 0 &&
             static_cast<std::size_t>(text.questionMarks) <= text.bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find(kSplit);
  const std::string_view rulesText =
      split == std::string_view::npos ? kFixedRules : input.substr(0, split);
  const std::string_view statement =
      split == std::string_view::npos ? input : input.substr(split + kSplit.size());
  const int lines = linesIn(brambledge::utf8OfFile(statement));

  try {
    const brambledge::ImportRules rules = brambledge::readImportRules(rulesText);
    FUZZ_CHECK(rules.columnOf(brambledge::ColumnField::kDate).has_value());
    try {
      for (const auto& row : brambledge::readBankStatement(statement, rules, "s.csv")) {
        checkRow(row, lines);
      }
    } catch (const brambledge::CsvError& error) {
      FUZZ_CHECK(error.line() >= 1 && error.line() <= lines);
    }
  } catch (const brambledge::RulesError& error) {
    FUZZ_CHECK(error.line() >= 0 && error.line() <= linesIn(rulesText));
  }

  try {
    for (const auto& row : brambledge::readPlainJournal(statement, "j.journal", "USD")) {
      checkRow(row, lines);
    }
  } catch (const brambledge::JournalError& error) {
    FUZZ_CHECK(error.line() >= 1 && error.line() <= lines);
  }
  return 0;
}
