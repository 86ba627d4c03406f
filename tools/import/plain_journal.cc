/*
 * Turns the text of a plain-text journal into source rows, one for a transaction, in a single pass
 * from top to bottom. A blank line or a line at the margin closes the open transaction; an
 * indented line goes to that transaction or to the directive above it. Directives leave decimal
 * marks and a default commodity behind for the amounts read after them, so the order of lines
 * matters. A transaction that cannot be taken still gives a row, with the reason in its refusal,
 * while a line that has no place in a journal throws JournalError and ends the reading.
 */
#include "plain_journal.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "amount_text.h"
#include "services/numbers.h"
#include "services/one_line_text.h"
#include "services/trimmed.h"
#include "source_digest.h"
#include "source_text.h"

namespace brambledge {

namespace {

// Passed over with their indented lines: they change no transaction.
constexpr std::string_view kPassedOver[] = {"account", "payee", "tag", "P"};
// Refused: they change how the transactions after them read.
constexpr std::string_view kRefused[] = {"include", "alias",        "apply",    "end",    "year",
                                         "Y",       "decimal-mark", "!include", "bucket", "A"};

constexpr std::string_view kTypedNoteStart = "description \"";
constexpr std::string_view kTypedNoteEnd = "\" as typed";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The symbols that stand for a commodity's code.
constexpr std::pair<std::string_view, std::string_view> kSymbolsOfCodes[] = {
    {"USD", "$"}, {"EUR", "€"}, {"GBP", "£"}, {"JPY", "¥"}};

// The decimals are read as a magnitude and the flag gives the sign: "12.50" with negative set
// becomes -12.5.
double signedValue(const ReadAmount& amount) {
  const double magnitude = scanNumber(amount.decimals).value;
  return amount.negative ? -magnitude : magnitude;
}

// The commodity an amount's text names: its characters that are no digit,
// mark, sign, parenthesis or blank.
std::string commodityWordOf(std::string_view text) {
  // "-1.000,00 EUR" leaves "EUR" and "$5" leaves "$"; a bare number leaves an empty word, which
  // callers take as no commodity named.
  std::string word;
  for (const char c : text) {
    if (std::string_view("0123456789.,'+-() \t").find(c) == std::string_view::npos) word += c;
  }
  // A no-break space is no part of a commodity.
  for (const std::string_view blank :
       {std::string_view("\xC2\xA0"), std::string_view("\xE2\x80\xAF")}) {
    for (std::size_t at; (at = word.find(blank)) != std::string::npos;)
      word.erase(at, blank.size());
  }
  return word;
}

struct Posting {
  std::string account;
  // None when the posting leaves its amount out, and also when the amount was refused.
  std::optional<ReadAmount> amount;
};

struct Transaction {
  int line = 0;
  std::vector<BalanceAssertion> assertions;
  std::string text;  // its lines, for its digest
  CalendarDate date;
  std::string description;
  std::vector<Posting> postings;
  // Empty as long as the transaction can be taken.
  std::string refusal;
};

// YYYY-MM-DD, YYYY/MM/DD or YYYY.MM.DD, one or two digits for month and day.
std::optional<CalendarDate> journalDate(std::string_view text) {
  text = text.substr(0, text.find('='));  // a second date after "=" is not read
  const std::size_t first = text.find_first_of("-/.");
  // Asking for position 4 demands a year of four characters and also turns away a text without a
  // separator, where the search gives npos.
  if (first != 4) return std::nullopt;
  const char separator = text[first];
  // The second separator must be the same as the first, so "2024-03/05" is no date.
  const std::size_t second = text.find(separator, first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view year = text.substr(0, first);
  const std::string_view month = text.substr(first + 1, second - first - 1);
  const std::string_view day = text.substr(second + 1);
  for (const std::string_view part : {year, month, day}) {
    if (part.empty() || !std::all_of(part.begin(), part.end(), isDigit)) return std::nullopt;
  }
  // The parts are reordered to month/day/year: "2024-3-05" is handed on as "3/05/2024".
  return readLedgerDate(std::string(month) + "/" + std::string(day) + "/" + std::string(year));
}

class JournalReader {
 public:
  JournalReader(const std::string& file, std::string ledgerCommodity)
      : file_(file), ledgerCommodity_(std::move(ledgerCommodity)) {}

  std::vector<SourceRow> read(std::string_view text) {
    int number = 0;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      // The carriage return goes before the line joins a transaction's text, so the digest is
      // taken from the same text whether the file ends its lines with CR LF or LF.
      if (line.ends_with('\r')) line.remove_suffix(1);
      line_ = ++number;
      readLine(line, number);
    }
    // The last transaction may have no blank line after it and would otherwise be lost.
    finish();
    return std::move(rows_);
  }

 private:
  void readLine(std::string_view line, int number) {
    if (trimmed(line, kBlanksAndTabs).empty()) {
      finish();
      inDirective_ = false;
      return;
    }
    if (isBlank(line.front())) {
      if (current_) {
        // The line is kept with its indent and its comments, so a change to either changes the
        // text the digest is made from.
        current_->text += std::string(line) + "\n";
        readIndented(trimmed(line, kBlanksAndTabs));
      } else if (!inDirective_) {
        throw JournalError(number, "an indented line belongs to a transaction or a directive");
      } else if (!commodityOfDirective_.empty()) {
        readFormatLine(trimmed(line, kBlanksAndTabs), number);
      }
      return;
    }
    // From here on the line stands at the margin: it closes the open transaction and the open
    // directive before it is known what the line itself is.
    finish();
    inDirective_ = false;
    commodityOfDirective_.clear();
    const char first = line.front();
    if (first == ';' || first == '#' || first == '*' || first == '%' || first == '|') return;
    if (isDigit(first)) {
      startTransaction(line, number);
      return;
    }
    const std::string_view word = line.substr(0, line.find_first_of(" \t"));
    const std::string_view value =
        trimmed(line.substr(std::min(word.size(), line.size())), kBlanksAndTabs);
    if (word == "commodity" || word == "D") {
      readMarksDirective(word, value, number);
      return;
    }
    if (std::find(std::begin(kPassedOver), std::end(kPassedOver), word) != std::end(kPassedOver)) {
      // Lets the indented lines below pass without an error; with no commodity set they are not
      // read either.
      inDirective_ = true;
      return;
    }
    if (std::find(std::begin(kRefused), std::end(kRefused), word) != std::end(kRefused)) {
      throw JournalError(number, "the directive " + quotedName(word) +
                                     " changes how the journal reads: brambledge-import takes "
                                     "journals without it");
    }
    throw JournalError(number, "the line is no transaction, comment or directive of a journal");
  }

  void startTransaction(std::string_view line, int number) {
    current_ = Transaction{};
    current_->line = number;
    current_->text = std::string(line) + "\n";
    const std::size_t blank = line.find_first_of(" \t");
    const std::string_view dateText = line.substr(0, blank);
    std::string_view rest = blank == std::string_view::npos
                                ? std::string_view{}
                                : trimmed(line.substr(blank), kBlanksAndTabs);
    if (const auto date = journalDate(dateText)) {
      current_->date = *date;
    } else {
      // A bad date refuses this one transaction. Its lines are still read, so they do not count as
      // stray indented lines.
      current_->refusal = "the date " + quotedName(dateText) + " is not a date of the calendar";
    }
    if (rest.starts_with('*') || rest.starts_with('!'))
      rest = trimmed(rest.substr(1), kBlanksAndTabs);
    // A code in parentheses after the date and status is dropped; without a closing parenthesis
    // the text stays in the description.
    if (rest.starts_with('(')) {
      const std::size_t close = rest.find(')');
      if (close != std::string_view::npos) rest = trimmed(rest.substr(close + 1), kBlanksAndTabs);
    }
    current_->description = std::string(trimmed(rest.substr(0, rest.find(';')), kBlanksAndTabs));
  }

  void readIndented(std::string_view content) {
    Transaction& transaction = *current_;
    if (content.front() == ';' || content.front() == '#') {
      // brambledge-export's note of a description whose ";" it changed.
      const std::string_view note = trimmed(content.substr(1), kBlanksAndTabs);
      // The size check keeps the two ends from sharing one quote: in a note reading description "
      // as typed, 22 characters long, both tests hold, but the ends need 13 + 10 = 23, and the
      // length computed below would wrap around.
      if (note.starts_with(kTypedNoteStart) && note.ends_with(kTypedNoteEnd) &&
          note.size() >= kTypedNoteStart.size() + kTypedNoteEnd.size()) {
        transaction.description = std::string(note.substr(
            kTypedNoteStart.size(), note.size() - kTypedNoteStart.size() - kTypedNoteEnd.size()));
      }
      return;
    }
    if (content.starts_with("* ") || content.starts_with("! ")) {
      content = trimmed(content.substr(1), kBlanksAndTabs);
    }
    std::size_t accountEnd = content.find('\t');
    // The account ends at the first tab or pair of spaces, so a single space may stand inside its
    // name. npos is the largest value, so min picks whichever was found, and stays npos when the
    // posting has no amount.
    accountEnd = std::min(accountEnd, content.find("  "));
    Posting posting;
    posting.account = std::string(trimmed(content.substr(0, accountEnd), kBlanksAndTabs));
    std::string_view amountText =
        accountEnd == std::string_view::npos ? std::string_view{} : content.substr(accountEnd);
    amountText = trimmed(amountText.substr(0, amountText.find(';')), kBlanksAndTabs);
    const std::size_t equals = amountText.find('=');
    std::string_view asserted;
    // The balance after "=" is split off before the amount is read; the loop also takes "==", "=*"
    // and "==*". A posting such as "Assets:Bank  = 100.00" is left with an assertion of 100 and no
    // amount.
    if (equals != std::string_view::npos) {
      asserted = amountText.substr(equals);
      while (asserted.starts_with('=') || asserted.starts_with('*')) asserted.remove_prefix(1);
      asserted = trimmed(asserted, kBlanksAndTabs);
      amountText = trimmed(amountText.substr(0, equals), kBlanksAndTabs);
    }
    if (posting.account.starts_with('(') || posting.account.starts_with('[')) {
      refuse("the posting to " + quotedName(posting.account) + " is virtual");
    } else if (amountText.find('@') != std::string_view::npos) {
      refuse("the posting to " + quotedName(posting.account) + " has a price");
    } else if (!amountText.empty()) {
      posting.amount = ledgerAmount(amountText);
    }
    if (equals != std::string_view::npos) {
      const std::optional<ReadAmount> balance = ledgerAmount(asserted);
      if (balance) {
        transaction.assertions.push_back({{AccountName::Kind::kJournalName, posting.account},
                                          signedValue(*balance),
                                          std::string(asserted),
                                          line_});
      }
    }
    transaction.postings.push_back(std::move(posting));
  }

  // The amount in the ledger's commodity, read by the marks its commodity's
  // directive gives, or the refusal of the transaction.
  std::optional<ReadAmount> ledgerAmount(std::string_view text) {
    const std::string word = commodityWordOf(text);
    // An amount that names no commodity is read by the marks of the default one, if a D directive
    // has set it. With no directive for the commodity, "." is the decimal mark.
    const auto directive =
        directives_.find(word.empty() && defaultCommodity_ ? *defaultCommodity_ : word);
    const AmountMarks marks =
        directive != directives_.end() ? AmountMarks{directive->second} : AmountMarks{'.', true};
    AmountWords words;
    words.anyCurrency = true;
    AmountReading reading = readAmount(text, marks, words);
    if (!reading.amount) {
      refuse(reading.refusal);
      return std::nullopt;
    }
    std::string commodity = reading.amount->currency;
    if (commodity.empty() && defaultCommodity_) commodity = *defaultCommodity_;
    // An amount that names no commodity, with no default set, is taken to be in the ledger's.
    if (!commodity.empty() && !isLedgerCommodity(commodity)) {
      refuse("the amount " + quotedName(visibleText(text)) + " is in " + quotedName(commodity) +
             ", and the ledger is in " + quotedName(ledgerCommodity_));
      return std::nullopt;
    }
    return reading.amount;
  }

  bool isLedgerCommodity(std::string_view commodity) const {
    if (commodity == ledgerCommodity_) return true;
    // With the ledger in "EUR", both "EUR" and "€" are accepted.
    for (const auto& [code, symbol] : kSymbolsOfCodes) {
      if (code == ledgerCommodity_ && symbol == commodity) return true;
    }
    return false;
  }

  // "commodity 1.000,00 EUR", "commodity EUR" with its "format" line under
  // it, or "D 1.000,00 EUR" (the commodity of amounts that name none).
  void readMarksDirective(std::string_view word, std::string_view value, int number) {
    inDirective_ = true;
    if (value.empty()) {
      throw JournalError(number, "the directive " + quotedName(word) + " needs a commodity");
    }
    const bool sample = value.find_first_of("0123456789") != std::string_view::npos;
    // A commodity directive without digits names only the commodity, and its marks come from a
    // format line below; D goes straight to its sample.
    if (word == "D" || sample) {
      const std::string commodity = takeSample(value, number);
      if (word == "D") defaultCommodity_ = commodity;
      return;
    }
    commodityOfDirective_ = std::string(value);
  }

  void readFormatLine(std::string_view content, int number) {
    // Other indented lines under a commodity directive are passed over.
    if (!content.starts_with("format")) return;
    const std::string commodity = takeSample(trimmed(content.substr(6), kBlanksAndTabs), number);
    if (commodity != commodityOfDirective_) {
      throw JournalError(number, "the format " + quotedName(content) + " is not of the commodity " +
                                     quotedName(commodityOfDirective_));
    }
  }

  // The commodity of a directive's sample amount, its decimal mark noted:
  // the last of "." and "," when both stand in it; the other of the two
  // when one stands more than once; the one that stands once.
  std::string takeSample(std::string_view sample, int number) {
    const std::size_t lastPoint = sample.rfind('.');
    const std::size_t lastComma = sample.rfind(',');
    char decimal = '.';
    // "1.000,00" gives "," because the comma stands last; "1,000,000" gives ".", since a mark that
    // repeats groups digits; "1,000" gives ",", a lone mark being taken as the decimal one. A
    // sample with neither mark keeps ".".
    if (lastPoint != std::string_view::npos && lastComma != std::string_view::npos) {
      decimal = lastPoint > lastComma ? '.' : ',';
    } else if (lastComma != std::string_view::npos) {
      decimal = sample.find(',') != lastComma ? '.' : ',';
    } else if (lastPoint != std::string_view::npos && sample.find('.') != lastPoint) {
      decimal = ',';
    }
    const std::string commodity = commodityWordOf(sample);
    AmountWords words;
    words.anyCurrency = true;
    const AmountReading reading = readAmount(sample, AmountMarks{decimal}, words);
    if (!reading.amount) {
      throw JournalError(number, "the directive's sample: " + reading.refusal);
    }
    // A later directive for the same commodity replaces the mark for the amounts after it; those
    // already read keep their values.
    directives_[commodity] = decimal;
    return commodity;
  }

  void refuse(const std::string& reason) {
    // The first reason stays, so a later posting cannot hide what was wrong first.
    if (current_->refusal.empty()) current_->refusal = reason;
  }

  // Closes the open transaction, if there is one, and may be called at any line. current_ is
  // emptied here, so a transaction gives one row only.
  void finish() {
    if (!current_) return;
    Transaction transaction = std::move(*current_);
    current_.reset();
    SourceRow row;
    row.file = file_;
    row.line = transaction.line;
    // A digest is drawn for refused transactions too, in the order of the file.
    row.source = digests_.next(transaction.text);
    row.date = transaction.date;
    row.description = transaction.description;
    row.refusal = transaction.refusal;
    row.assertions = std::move(transaction.assertions);
    // Postings are paired only when nothing was refused before, which keeps the earlier reason in
    // the row.
    if (row.refusal.empty()) postTwo(transaction, row);
    rows_.push_back(std::move(row));
  }

  // The debit, the credit and the amount of a transaction of two postings.
  static void postTwo(const Transaction& transaction, SourceRow& row) {
    const auto& postings = transaction.postings;
    if (postings.size() != 2) {
      row.refusal = "the transaction has " + std::to_string(postings.size()) +
                    " postings: only transactions of two are taken";
      return;
    }
    const auto value = signedValue;
    if (!postings[0].amount && !postings[1].amount) {
      row.refusal = "neither posting has an amount";
      return;
    }
    // When both amounts are given they must cancel exactly: 20.00 and -20.00 pass. One amount
    // alone is enough, the other posting taking its opposite.
    if (postings[0].amount && postings[1].amount &&
        value(*postings[0].amount) != -value(*postings[1].amount)) {
      row.refusal = "the amounts of the two postings do not add up to zero";
      return;
    }
    const std::size_t given = postings[0].amount ? 0 : 1;
    const ReadAmount& amount = *postings[given].amount;
    // A positive or zero amount debits its own posting, a negative one credits it. If only the
    // second posting has an amount, -20.00, then given is 1, debit is 0 and credit is 1, with the
    // amount "20.00". A zero written with a minus sign counts as a debit.
    const bool givenIsDebit = !amount.negative || scanNumber(amount.decimals).value == 0;
    const std::size_t debit = givenIsDebit ? given : 1 - given;
    row.amount = amount.decimals;
    row.debit = {AccountName::Kind::kJournalName, postings[debit].account};
    row.credit = {AccountName::Kind::kJournalName, postings[1 - debit].account};
  }

  const std::string file_;
  std::vector<SourceRow> rows_;
  std::optional<Transaction> current_;
  bool inDirective_ = false;
  SourceDigests digests_;
  std::string ledgerCommodity_;
  // Each commodity's decimal mark, as its directive gives it.
  std::map<std::string, char, std::less<>> directives_;
  std::optional<std::string> defaultCommodity_;  // a D directive's
  std::string commodityOfDirective_;             // a commodity directive whose format lines follow
  // The line being read, kept for the assertions, which record their own line and not the
  // transaction's first.
  int line_ = 0;
};

}  // namespace

std::vector<SourceRow> readPlainJournal(std::string_view text, const std::string& file,
                                        const std::string& commodity) {
  // The reader is made anew for each call, so directives of one journal do not reach the next.
  return JournalReader(file, commodity).read(utf8OfFile(text));
}

}  // namespace brambledge
