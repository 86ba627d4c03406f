#include "plain_journal.h"

#include <algorithm>
#include <optional>

#include "amount_text.h"
#include "services/numbers.h"
#include "source_digest.h"
#include "source_text.h"

namespace brambledge {

namespace {

// Passed over with their indented lines: they change no transaction.
constexpr std::string_view kPassedOver[] = {"commodity", "account", "payee", "tag", "P", "D"};
// Refused: they change how the transactions after them read.
constexpr std::string_view kRefused[] = {"include", "alias",        "apply",    "end",    "year",
                                         "Y",       "decimal-mark", "!include", "bucket", "A"};

constexpr std::string_view kTypedNoteStart = "description \"";
constexpr std::string_view kTypedNoteEnd = "\" as typed";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string_view withoutBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

struct Posting {
  std::string account;
  std::optional<ReadAmount> amount;
};

struct Transaction {
  int line = 0;
  std::string text;  // its lines, for its digest
  CalendarDate date;
  std::string description;
  std::vector<Posting> postings;
  std::string refusal;
};

// YYYY-MM-DD, YYYY/MM/DD or YYYY.MM.DD, one or two digits for month and day.
std::optional<CalendarDate> journalDate(std::string_view text) {
  text = text.substr(0, text.find('='));  // a second date after "=" is not read
  const std::size_t first = text.find_first_of("-/.");
  if (first != 4) return std::nullopt;
  const char separator = text[first];
  const std::size_t second = text.find(separator, first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view year = text.substr(0, first);
  const std::string_view month = text.substr(first + 1, second - first - 1);
  const std::string_view day = text.substr(second + 1);
  for (const std::string_view part : {year, month, day}) {
    if (part.empty() || !std::all_of(part.begin(), part.end(), isDigit)) return std::nullopt;
  }
  return readLedgerDate(std::string(month) + "/" + std::string(day) + "/" + std::string(year));
}

class JournalReader {
 public:
  explicit JournalReader(const std::string& file) : file_(file) {}

  std::vector<SourceRow> read(std::string_view text) {
    int number = 0;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      if (line.ends_with('\r')) line.remove_suffix(1);
      readLine(line, ++number);
    }
    finish();
    return std::move(rows_);
  }

 private:
  void readLine(std::string_view line, int number) {
    if (withoutBlanks(line).empty()) {
      finish();
      inDirective_ = false;
      return;
    }
    if (isBlank(line.front())) {
      if (current_) {
        current_->text += std::string(line) + "\n";
        readIndented(withoutBlanks(line));
      } else if (!inDirective_) {
        throw JournalError(number, "an indented line belongs to a transaction or a directive");
      }
      return;
    }
    finish();
    inDirective_ = false;
    const char first = line.front();
    if (first == ';' || first == '#' || first == '*' || first == '%' || first == '|') return;
    if (isDigit(first)) {
      startTransaction(line, number);
      return;
    }
    const std::string_view word = line.substr(0, line.find_first_of(" \t"));
    if (std::find(std::begin(kPassedOver), std::end(kPassedOver), word) != std::end(kPassedOver)) {
      inDirective_ = true;
      return;
    }
    if (std::find(std::begin(kRefused), std::end(kRefused), word) != std::end(kRefused)) {
      throw JournalError(number, "the directive " + quoted(word) +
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
    std::string_view rest =
        blank == std::string_view::npos ? std::string_view{} : withoutBlanks(line.substr(blank));
    if (const auto date = journalDate(dateText)) {
      current_->date = *date;
    } else {
      current_->refusal = "the date " + quoted(dateText) + " is not a date of the calendar";
    }
    if (rest.starts_with('*') || rest.starts_with('!')) rest = withoutBlanks(rest.substr(1));
    if (rest.starts_with('(')) {
      const std::size_t close = rest.find(')');
      if (close != std::string_view::npos) rest = withoutBlanks(rest.substr(close + 1));
    }
    current_->description = std::string(withoutBlanks(rest.substr(0, rest.find(';'))));
  }

  void readIndented(std::string_view content) {
    Transaction& transaction = *current_;
    if (content.front() == ';' || content.front() == '#') {
      // brambledge-export's note of a description whose ";" it changed.
      const std::string_view note = withoutBlanks(content.substr(1));
      if (note.starts_with(kTypedNoteStart) && note.ends_with(kTypedNoteEnd) &&
          note.size() >= kTypedNoteStart.size() + kTypedNoteEnd.size()) {
        transaction.description = std::string(note.substr(
            kTypedNoteStart.size(), note.size() - kTypedNoteStart.size() - kTypedNoteEnd.size()));
      }
      return;
    }
    if (content.starts_with("* ") || content.starts_with("! ")) {
      content = withoutBlanks(content.substr(1));
    }
    std::size_t accountEnd = content.find('\t');
    accountEnd = std::min(accountEnd, content.find("  "));
    Posting posting;
    posting.account = std::string(withoutBlanks(content.substr(0, accountEnd)));
    std::string_view amountText =
        accountEnd == std::string_view::npos ? std::string_view{} : content.substr(accountEnd);
    amountText = withoutBlanks(amountText.substr(0, amountText.find(';')));
    amountText = withoutBlanks(amountText.substr(0, amountText.find('=')));  // an assertion
    if (posting.account.starts_with('(') || posting.account.starts_with('[')) {
      refuse("the posting to " + quoted(posting.account) + " is virtual");
    } else if (amountText.find('@') != std::string_view::npos) {
      refuse("the posting to " + quoted(posting.account) + " has a price");
    } else if (!amountText.empty()) {
      posting.amount = readAmount(amountText, '.');
      if (!posting.amount) refuse("the amount " + quoted(amountText) + " is not a number");
    }
    transaction.postings.push_back(std::move(posting));
  }

  void refuse(const std::string& reason) {
    if (current_->refusal.empty()) current_->refusal = reason;
  }

  void finish() {
    if (!current_) return;
    Transaction transaction = std::move(*current_);
    current_.reset();
    SourceRow row;
    row.file = file_;
    row.line = transaction.line;
    row.source = digests_.next(transaction.text);
    row.date = transaction.date;
    row.description = transaction.description;
    row.refusal = transaction.refusal;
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
    const auto value = [](const ReadAmount& amount) {
      const double magnitude = scanNumber(amount.decimals).value;
      return amount.negative ? -magnitude : magnitude;
    };
    if (!postings[0].amount && !postings[1].amount) {
      row.refusal = "neither posting has an amount";
      return;
    }
    if (postings[0].amount && postings[1].amount &&
        value(*postings[0].amount) != -value(*postings[1].amount)) {
      row.refusal = "the amounts of the two postings do not add up to zero";
      return;
    }
    const std::size_t given = postings[0].amount ? 0 : 1;
    const ReadAmount& amount = *postings[given].amount;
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
};

}  // namespace

std::vector<SourceRow> readPlainJournal(std::string_view text, const std::string& file) {
  return JournalReader(file).read(utf8OfFile(text));
}

}  // namespace brambledge
