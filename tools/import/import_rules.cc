#include "import_rules.h"

#include <re2/re2.h>

#include <algorithm>
#include <charconv>

#include "services/numbers.h"
#include "services/one_line_text.h"
#include "services/trimmed.h"
#include "source_text.h"

namespace brambledge {

namespace {

struct NamedField {
  std::string_view name;
  ColumnField field;
};

constexpr NamedField kFieldNames[] = {{"_", ColumnField::kIgnored},
                                      {"date", ColumnField::kDate},
                                      {"description", ColumnField::kDescription},
                                      {"amount", ColumnField::kAmount},
                                      {"amount-in", ColumnField::kAmountIn},
                                      {"amount-out", ColumnField::kAmountOut},
                                      {"balance", ColumnField::kBalance},
                                      {"currency", ColumnField::kCurrency}};

// The largest skip: more header rows than any statement has.
constexpr int kMostSkipped = 1000;

bool isIndented(std::string_view line) {
  return !line.empty() && (line.front() == ' ' || line.front() == '\t');
}

// The lines of the text, without their line ends, numbered from 1.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isTemplateNameCharacter(char c) { return isLetter(c) || isDigit(c) || c == '-' || c == '_'; }

// A name of the rules' own for a field: a letter, then letters, digits,
// "-" and "_".
bool isOwnFieldName(std::string_view name) {
  return !name.empty() && isLetter(name.front()) &&
         std::all_of(name.begin(), name.end(), isTemplateNameCharacter);
}

class RulesReader {
 public:
  ImportRules read(std::string_view bytes) {
    const std::string text = utf8OfFile(bytes);
    const std::vector<std::string_view> lines = linesOf(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      line_ = static_cast<int>(i + 1);
      const std::string_view line = lines[i];
      const std::string_view content = trimmed(line, kBlanksAndTabs);
      if (content.empty() || content.front() == '#' || content.front() == ';') continue;
      if (isIndented(line)) fail("an indented line belongs under an \"if\" line");
      const std::size_t space = content.find_first_of(" \t");
      const std::string_view word = content.substr(0, space);
      const std::string_view value = space == std::string_view::npos
                                         ? std::string_view{}
                                         : trimmed(content.substr(space), kBlanksAndTabs);
      if (word == "if") {
        readBlock(lines, i);
      } else {
        readSetting(word, value);
      }
    }
    line_ = 0;
    checkComplete();
    return std::move(rules_);
  }

 private:
  [[noreturn]] void fail(const std::string& message) const { throw RulesError(line_, message); }

  void once(std::string_view word) {
    if (std::find(seen_.begin(), seen_.end(), word) != seen_.end()) {
      fail(quotedName(word) + " is given twice");
    }
    seen_.emplace_back(word);
  }

  void needValue(std::string_view word, std::string_view value) const {
    if (value.empty()) fail(quotedName(word) + " needs a value");
  }

  std::string accountNumber(std::string_view word, std::string_view value) const {
    needValue(word, value);
    if (!isAccountNumberText(value)) {
      fail(quotedName(word) + " takes an account number, not " + quotedName(value));
    }
    return std::string(value);
  }

  void readSetting(std::string_view word, std::string_view value) {
    if (word == "skip") {
      once(word);
      int count = -1;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
      if (value.empty() || error != std::errc{} || end != value.data() + value.size() ||
          count < 0 || count > kMostSkipped) {
        fail("\"skip\" takes a number of lines from 0 to " + std::to_string(kMostSkipped));
      }
      rules_.skip = count;
    } else if (word == "separator") {
      once(word);
      if (value == ",") {
        rules_.separator = ',';
      } else if (value == ";") {
        rules_.separator = ';';
      } else if (value == "TAB") {
        rules_.separator = '\t';
      } else {
        fail("\"separator\" is \",\", \";\" or TAB, not " + quotedName(value));
      }
    } else if (word == "fields") {
      once(word);
      readFields(value);
    } else if (word == "date-format") {
      once(word);
      readDateFormat(value);
    } else if (word == "decimal-mark") {
      once(word);
      if (value != "." && value != ",") fail("\"decimal-mark\" is \".\" or \",\"");
      rules_.decimalMark = value.front();
    } else if (word == "currency") {
      once(word);
      needValue(word, value);
      rules_.currency = std::string(value);
    } else if (word == "out-mark" || word == "in-mark") {
      once(word);
      needValue(word, value);
      (word == "out-mark" ? rules_.outMark : rules_.inMark) = std::string(value);
    } else if (word == "account1") {
      once(word);
      rules_.account1 = accountNumber(word, value);
    } else if (word == "account2") {
      once(word);
      rules_.account2 = accountNumber(word, value);
    } else if (word == "description") {
      once(word);
      needValue(word, value);
      templates_.emplace_back(line_, std::string(value));
      rules_.descriptionTemplate = std::string(value);
    } else {
      fail("unknown word " + quotedName(word));
    }
  }

  void readFields(std::string_view value) {
    needValue("fields", value);
    while (true) {
      const std::size_t comma = value.find(',');
      const std::string_view name = trimmed(value.substr(0, comma), kBlanksAndTabs);
      const auto known = std::find_if(std::begin(kFieldNames), std::end(kFieldNames),
                                      [&](const NamedField& field) { return field.name == name; });
      if (known == std::end(kFieldNames) && !isOwnFieldName(name)) {
        fail("a field's name is a word of letters, digits, \"-\" and \"_\", not " +
             quotedName(name));
      }
      const ColumnField field = known == std::end(kFieldNames) ? ColumnField::kNamed : known->field;
      if (field != ColumnField::kIgnored &&
          std::find(rules_.fieldNames.begin(), rules_.fieldNames.end(), name) !=
              rules_.fieldNames.end()) {
        fail("the field " + quotedName(name) + " is named twice");
      }
      rules_.fields.push_back(field);
      rules_.fieldNames.emplace_back(name);
      if (comma == std::string_view::npos) break;
      value.remove_prefix(comma + 1);
    }
  }

  void readDateFormat(std::string_view value) {
    needValue("date-format", value);
    bool day = false, month = false, year = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (value[i] != '%') continue;
      const std::string_view directive = value.substr(i, 2);
      ++i;
      if (directive != "%d" && directive != "%m" && directive != "%Y" && directive != "%y") {
        fail("a date format takes %d, %m, %Y and %y, not " + quotedName(directive));
      }
      bool& seen = directive == "%d" ? day : directive == "%m" ? month : year;
      if (seen) fail("the date format " + quotedName(value) + " names a part twice");
      seen = true;
    }
    if (!day || !month || !year)
      fail("the date format " + quotedName(value) + " needs %d, %m and a year");
    rules_.dateFormat = std::string(value);
  }

  // "if" lines one after another from lines[index], then their indented
  // lines; index is left at the block's last line.
  void readBlock(const std::vector<std::string_view>& lines, std::size_t& index) {
    RuleBlock block;
    block.line = line_;
    std::size_t next = index;
    for (; next < lines.size(); ++next) {
      const std::string_view content = trimmed(lines[next], kBlanksAndTabs);
      if (content.empty() || content.front() == '#' || content.front() == ';') continue;
      if (isIndented(lines[next]) ||
          !(content == "if" || content.starts_with("if ") || content.starts_with("if\t"))) {
        break;
      }
      line_ = static_cast<int>(next + 1);
      block.conditions.push_back(readCondition(trimmed(content.substr(2), kBlanksAndTabs)));
    }
    bool any = false;
    std::vector<std::string> seen;
    for (; next < lines.size(); ++next) {
      const std::string_view content = trimmed(lines[next], kBlanksAndTabs);
      if (content.empty() || content.front() == '#' || content.front() == ';') continue;
      if (!isIndented(lines[next])) break;
      line_ = static_cast<int>(next + 1);
      readAction(content, block, seen);
      any = true;
      index = next;
    }
    if (!any) {
      fail(
          "\"if\" needs its indented lines after it: account2, description, negate, skip or "
          "end");
    }
    rules_.blocks.push_back(std::move(block));
  }

  RuleCondition readCondition(std::string_view text) {
    RuleCondition condition;
    if (text.starts_with('%')) {
      const std::size_t blank = text.find_first_of(" \t");
      const std::string_view name =
          text.substr(1, blank == std::string_view::npos ? blank : blank - 1);
      condition.column = fieldColumn(name);
      text = blank == std::string_view::npos ? std::string_view{}
                                             : trimmed(text.substr(blank), kBlanksAndTabs);
    }
    if (text.starts_with('!')) {
      condition.negated = true;
      text = trimmed(text.substr(1), kBlanksAndTabs);
    }
    if (text.empty()) fail("\"if\" needs a pattern");
    RE2::Options options;
    options.set_case_sensitive(false);
    options.set_log_errors(false);
    auto compiled =
        std::make_shared<const RE2>(re2::StringPiece(text.data(), text.size()), options);
    if (!compiled->ok()) {
      fail("the pattern " + quotedName(text) + " is no regular expression: " + compiled->error());
    }
    condition.pattern = std::move(compiled);
    return condition;
  }

  // The column of %NAME or %N.
  std::size_t fieldColumn(std::string_view name) {
    if (!name.empty() && std::all_of(name.begin(), name.end(), isDigit)) {
      if (name.size() > 3 || std::stoi(std::string(name)) == 0) {
        fail("the column " + quotedName(name) + " is none from 1 to 999");
      }
      return static_cast<std::size_t>(std::stoi(std::string(name)) - 1);
    }
    const auto found = std::find(rules_.fieldNames.begin(), rules_.fieldNames.end(), name);
    if (name.empty() || name == "_" || found == rules_.fieldNames.end()) {
      fail("no field of \"fields\" is named " + quotedName("%" + std::string(name)));
    }
    return static_cast<std::size_t>(found - rules_.fieldNames.begin());
  }

  void readAction(std::string_view content, RuleBlock& block, std::vector<std::string>& seen) {
    const std::size_t space = content.find_first_of(" \t");
    const std::string word(content.substr(0, space));
    const std::string_view value = space == std::string_view::npos
                                       ? std::string_view{}
                                       : trimmed(content.substr(space), kBlanksAndTabs);
    if (std::find(seen.begin(), seen.end(), word) != seen.end()) {
      fail(quotedName(word) + " is given twice in one block");
    }
    seen.push_back(word);
    const auto noValue = [&] {
      if (!value.empty()) fail(quotedName(word) + " takes no value");
    };
    if (word == "account2") {
      block.account2 = accountNumber(word, value);
    } else if (word == "description") {
      needValue(word, value);
      templates_.emplace_back(line_, std::string(value));
      block.description = std::string(value);
    } else if (word == "negate") {
      noValue();
      block.negate = true;
    } else if (word == "skip") {
      noValue();
      block.skip = true;
    } else if (word == "end") {
      noValue();
      block.end = true;
    } else {
      fail("a block takes account2, description, negate, skip or end, not " + quotedName(word));
    }
  }

  void checkTemplate(int line, const std::string& text) {
    line_ = line;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '%') continue;
      if (i + 1 < text.size() && text[i + 1] == '%') {
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      const bool byColumn = end < text.size() && isDigit(text[end]);
      while (end < text.size() &&
             (byColumn ? isDigit(text[end]) : isTemplateNameCharacter(text[end]))) {
        ++end;
      }
      fieldColumn(std::string_view(text).substr(i + 1, end - i - 1));
      i = end - 1;
    }
    line_ = 0;
  }

  void checkComplete() {
    if (rules_.fields.empty()) fail("no \"fields\" line names the columns");
    if (!rules_.columnOf(ColumnField::kDate)) fail("the fields have no date");
    const bool signedAmount = rules_.columnOf(ColumnField::kAmount).has_value();
    const bool inOrOut =
        rules_.columnOf(ColumnField::kAmountIn) || rules_.columnOf(ColumnField::kAmountOut);
    if (!signedAmount && !inOrOut) {
      fail("the fields have no amount: amount, or amount-in and amount-out");
    }
    if (signedAmount && inOrOut) {
      fail("the fields have amount and amount-in or amount-out: the one or the others");
    }
    if (rules_.account1.empty()) fail("no \"account1\" names the bank's account");
    for (const auto& [line, text] : templates_) checkTemplate(line, text);
  }

  ImportRules rules_;
  int line_ = 0;
  std::vector<std::pair<int, std::string>> templates_;  // each with its line
  std::vector<std::string> seen_;
};

// The value of %NAME or %N in a row.
std::string_view templateValue(const ImportRules& rules, const std::vector<std::string>& row,
                               std::string_view reference) {
  std::size_t column = 0;
  if (isDigit(reference.front())) {
    std::from_chars(reference.data(), reference.data() + reference.size(), column);
    column -= 1;
  } else {
    column = static_cast<std::size_t>(
        std::find(rules.fieldNames.begin(), rules.fieldNames.end(), reference) -
        rules.fieldNames.begin());
  }
  return column < row.size() ? std::string_view(row[column]) : std::string_view{};
}

bool matches(const RuleCondition& condition, const std::vector<std::string>& row,
             std::string_view description) {
  std::string_view text = description;
  if (condition.column) {
    text = *condition.column < row.size() ? std::string_view(row[*condition.column])
                                          : std::string_view{};
  }
  return RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), *condition.pattern) !=
         condition.negated;
}

}  // namespace

std::optional<std::size_t> ImportRules::columnOf(ColumnField field) const {
  const auto found = std::find(fields.begin(), fields.end(), field);
  if (found == fields.end()) return std::nullopt;
  return static_cast<std::size_t>(found - fields.begin());
}

std::vector<const RuleBlock*> ImportRules::blocksEntered(const std::vector<std::string>& row,
                                                         std::string_view description) const {
  std::vector<const RuleBlock*> entered;
  for (const RuleBlock& block : blocks) {
    if (std::any_of(
            block.conditions.begin(), block.conditions.end(),
            [&](const RuleCondition& condition) { return matches(condition, row, description); })) {
      entered.push_back(&block);
    }
  }
  return entered;
}

ImportRules readImportRules(std::string_view text) { return RulesReader().read(text); }

std::string applyTemplate(const ImportRules& rules, std::string_view text,
                          const std::vector<std::string>& row) {
  std::string description;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      description += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      description += '%';
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    const bool byColumn = end < text.size() && isDigit(text[end]);
    while (end < text.size() &&
           (byColumn ? isDigit(text[end]) : isTemplateNameCharacter(text[end])))
      ++end;
    if (end > i + 1) description += templateValue(rules, row, text.substr(i + 1, end - i - 1));
    i = end - 1;
  }
  return description;
}

bool isAccountNumberText(std::string_view text) {
  text = trimmed(text, " ");
  if (text.starts_with('-')) text.remove_prefix(1);
  if (text.empty() || text.size() > 3) return false;
  return std::all_of(text.begin(), text.end(), isDigit) && !scanNumber(text).overflow;
}

}  // namespace brambledge
