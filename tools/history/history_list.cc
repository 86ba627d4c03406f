/*
 * Turns a history entry into its line in the list and decides whether a filter lets it through. A
 * table of named fields, picked by the entry's file number, tells which bytes of the record belong
 * to which heading; the old and new record are compared field by field and only the fields that
 * differ are shown. No state is kept between entries, so a caller can read, filter and print them
 * one at a time.
 */
#include "history_list.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "shell/ledger_layout.h"

namespace brambledge {

namespace {

// A table's fields have to cover the record from its first byte without a gap, since differences()
// adds up their widths to find where the bytes outside the fields begin.
struct NamedField {
  std::string_view name;
  FieldPlace place;
};

constexpr std::array<NamedField, 5> kJournalFields = {{{"DATE", kDateField},
                                                       {"DESCRIPTION", kDescriptionField},
                                                       {"AMOUNT", kAmountField},
                                                       {"DEBIT", kDebitAccountField},
                                                       {"CREDIT", kCreditAccountField}}};
constexpr std::array<NamedField, 3> kChartFields = {
    {{"NUMBER", kAccountNumberField}, {"NAME", kAccountNameField}, {"TYPE", kAccountTypeField}}};
constexpr std::array<NamedField, 2> kCompanyFields = {
    {{"COMPANY", kCompanyNameField}, {"LAST TRANSACTION", kLastTransactionField}}};

std::span<const NamedField> fieldsOf(int fileNumber) {
  switch (fileNumber) {
    case kJournalFile:
      return kJournalFields;
    case kChartFile:
      return kChartFields;
    default:
      return kCompanyFields;
  }
}

// A field's bytes as text: padding blanks and zero bytes at its end left
// out, other bytes that are not printable as \xHH, in quotes when it is
// empty or holds a blank.
std::string shown(std::string_view bytes) {
  // The length 2 is needed: without it the view would end at the zero byte and hold the blank
  // alone.
  const std::size_t end = bytes.find_last_not_of(std::string_view(" \0", 2));
  bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(0, end + 1);
  std::string text;
  for (const char c : bytes) {
    // Where char is signed, a byte above 127 would be negative and index kDigits out of range. As
    // unsigned, 0x9C gives digits 9 and 12, shown as \x9C.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      text += c;
    } else {
      constexpr std::string_view kDigits = "0123456789ABCDEF";
      text += "\\x";
      text += kDigits[byte >> 4];
      text += kDigits[byte & 15];
    }
  }
  // The quotes make an empty field visible and keep a text such as "Petty cash" apart from the
  // words around it in the line.
  const bool quoted = text.empty() || text.find(' ') != std::string::npos;
  return quoted ? "\"" + text + "\"" : text;
}

std::string placeOf(const HistoryEntry& change) {
  const std::string number = std::to_string(change.recordNumber);
  std::string place = change.fileNumber == kJournalFile ? "transaction " + number
                      : change.fileNumber == kChartFile ? "account " + number
                                                        : "company record";
  if (change.fileNumber == kCompanyFile && change.recordNumber != 1) place += " " + number;
  return change.before ? place : place + " (new)";
}

std::string differences(const HistoryEntry& change) {
  // A record that was added is compared with zero bytes, so its fields that hold only zeros are
  // left out of the line.
  const std::string before = change.before.value_or(std::string(kRecordLength, '\0'));
  std::string text;
  std::size_t inFields = 0;
  for (const NamedField& field : fieldsOf(change.fileNumber)) {
    inFields += field.place.width;
    const std::string_view was =
        std::string_view(before).substr(field.place.offset, field.place.width);
    const std::string_view is =
        std::string_view(change.after).substr(field.place.offset, field.place.width);
    // Raw bytes are compared, padding included: a field whose padding alone changed is listed with
    // the same text on both sides of the arrow.
    if (was == is) continue;
    if (!text.empty()) text += "  ";
    // A new record's fields are shown as they came.
    text += std::string(field.name) + " " + (change.before ? shown(was) + " -> " : "") + shown(is);
  }
  if (std::string_view(before).substr(inFields) !=
      std::string_view(change.after).substr(inFields)) {
    if (!text.empty()) text += "  ";
    text += "bytes outside the fields";
  }
  return text.empty() ? "no byte changed" : text;
}

}  // namespace

std::string changeLine(const HistoryEntry& change) {
  // 2026-12-26T10:14:03Z as 2026-12-26 10:14
  std::string time = change.time.substr(0, 16);
  std::replace(time.begin(), time.end(), 'T', ' ');
  // An import's record carries its row's source after the word; the list
  // shows the word only.
  std::string operation = change.operation.starts_with(kImportRecordPrefix)
                              ? std::string(kImportOperation)
                              : change.operation;
  // Done after the prefix test above, which needs the operation as it is stored, hyphens included.
  std::replace(operation.begin(), operation.end(), '-', ' ');
  return std::to_string(change.number) + "  " + time + "  " + operation + "  " + placeOf(change) +
         "  " + differences(change);
}

bool isListed(const HistoryEntry& change, const ListFilter& filter) {
  if (change.isStart()) return false;
  // The conditions add up. A transaction and an account asked for together let nothing through, as
  // one entry belongs to one file.
  if (filter.transaction &&
      (change.fileNumber != kJournalFile || change.recordNumber != *filter.transaction)) {
    return false;
  }
  if (filter.account &&
      (change.fileNumber != kChartFile || change.recordNumber != *filter.account)) {
    return false;
  }
  // Days written as YYYY-MM-DD sort as text in calendar order, so comparing strings is enough; the
  // day given is itself included.
  return !filter.since || change.time.substr(0, 10) >= *filter.since;
}

}  // namespace brambledge
