// The rules that read a bank's CSV statement, a small line language:
//
//   # a comment (so is a line starting with ";"); blank lines are passed over
//   skip 3                          the first lines to pass over, blank ones
//                                   counted (0 unless given)
//   separator ;                     "," (unless given), ";" or TAB
//   fields date, _, description, amount-in, amount-out, direction
//                                   the columns, in order: date, description,
//                                   amount (signed), amount-in, amount-out,
//                                   balance (after the row), currency, _ for
//                                   a column to ignore, or a name of one's own
//   date-format %d.%m.%Y            %d %m %Y %y and literal characters
//                                   (%Y-%m-%d unless given)
//   decimal-mark ,                  "." (unless given) or ","
//   currency EUR                    the code that may stand beside amounts,
//                                   and the one the currency field must hold
//   out-mark DR                     a word beside an amount that makes it
//   in-mark CR                      money out, or money in
//   account1 1                      the bank's own account in the chart
//   account2 50                     the other account when no block gives one
//   description %description %2     the description built from the fields,
//                                   by name or by column number (%% is "%")
//   if GROCER|MARKET                a block: "if" lines one after another,
//   if %direction !^Bij$            any of which enters it, each a
//     account2 52                   case-insensitive regular expression on
//     description %2 (%3)           the description, or on one field, "!"
//     negate                        for one that must not match; then its
//     skip                          indented lines. Every block a row enters
//     end                           applies: the first account2 and
//                                   description win; negate flips the sign;
//                                   skip leaves the row out; end leaves it and
//                                   every later row out.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace re2 {
class RE2;
}

namespace brambledge {

enum class ColumnField {
  kIgnored,
  kDate,
  kDescription,
  kAmount,
  kAmountIn,
  kAmountOut,
  kBalance,
  kCurrency,
  kNamed,  // a name of the rules' own
};

// One "if" line: its pattern on the description (no column) or a field.
struct RuleCondition {
  std::optional<std::size_t> column;
  bool negated = false;
  std::shared_ptr<const re2::RE2> pattern;
};

struct RuleBlock {
  int line = 0;  // its first "if" line
  std::vector<RuleCondition> conditions;
  std::optional<std::string> account2;     // the number as written
  std::optional<std::string> description;  // a template
  bool negate = false, skip = false, end = false;
};

struct ImportRules {
  int skip = 0;
  char separator = ',';
  std::vector<ColumnField> fields;
  std::vector<std::string> fieldNames;  // as written, one a column
  std::string dateFormat = "%Y-%m-%d";
  char decimalMark = '.';
  std::optional<std::string> currency;  // the statement's currency code
  std::string outMark, inMark;          // the words beside an amount that give its direction
  std::string account1;
  std::optional<std::string> account2;
  std::vector<RuleBlock> blocks;
  std::optional<std::string> descriptionTemplate;

  // The column of a field, or none when no column has it.
  std::optional<std::size_t> columnOf(ColumnField field) const;
  // The blocks a row enters, its description being `description`.
  std::vector<const RuleBlock*> blocksEntered(const std::vector<std::string>& row,
                                              std::string_view description) const;
};

// A rules text in error: the line and what is wrong there.
class RulesError : public std::runtime_error {
 public:
  RulesError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Reads a rules text (UTF-8, a byte order mark in front passed over).
// Throws RulesError on an unknown word, a value out of its range, a pattern
// that is no regular expression, an "if" without its indented lines, a field
// named twice, a template naming no field, and when
// the fields lack a date or an amount (amount, or amount-in and amount-out
// either) or account1 is not given (line 0 for what is missing).
ImportRules readImportRules(std::string_view text);

// The description a template builds from a row's fields.
std::string applyTemplate(const ImportRules& rules, std::string_view text,
                          const std::vector<std::string>& row);

// True when the text is one whole number by the program's text-to-number
// rule, with nothing but blanks around it: the account numbers the rules
// and the journals name.
bool isAccountNumberText(std::string_view text);

}  // namespace brambledge
