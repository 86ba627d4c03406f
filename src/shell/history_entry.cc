#include "shell/history_entry.h"

#include <array>
#include <charconv>
#include <ctime>

#include "services/fatal.h"
#include "services/sha256.h"
#include "shell/ledger_layout.h"

namespace brambledge {

namespace {

constexpr std::string_view kNoBytes = "-";
constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::size_t kRecordHexLength = 2 * static_cast<std::size_t>(kRecordLength);

// Each byte's value as a lowercase hexadecimal digit, or -1.
constexpr std::array<signed char, 256> kHexValues = [] {
  std::array<signed char, 256> values{};
  values.fill(-1);
  for (int i = 0; i < 16; ++i)
    values[static_cast<unsigned char>(kHexDigits[i])] = static_cast<signed char>(i);
  return values;
}();

// Without a branch a digit, so that the check of a record's 256 digits
// runs in a few instructions a digit.
bool isHex(std::string_view text, std::size_t length) {
  if (text.size() != length) return false;
  unsigned bad = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool digit = static_cast<unsigned char>(byte - '0') < 10;
    const bool letter = static_cast<unsigned char>(byte - 'a') < 6;
    bad |= static_cast<unsigned>(!(digit || letter));
  }
  return bad == 0;
}

// A decimal number of up to 64 bits, without sign or leading zero.
std::optional<std::uint64_t> numberOf(std::string_view word) {
  if (word.empty() || (word.size() > 1 && word[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// How far viewEntry looks: every byte, or only the words a scan for the
// records to write needs (the digits of the records and the digest, and
// the blanks after the words, unchecked).
enum class Look { kEverything, kWords };

// "-", or a record in hexadecimal: none for anything else.
std::optional<std::string_view> recordWord(std::string_view word, bool mayBeNone, Look look) {
  if (mayBeNone && word == kNoBytes) return std::string_view();
  if (word.size() != kRecordHexLength) return std::nullopt;
  if (look == Look::kEverything && !isHex(word, kRecordHexLength)) return std::nullopt;
  return word;
}

}  // namespace

int recordsFileCanHold(int fileNumber) {
  switch (fileNumber) {
    case kJournalFile:
      return kMaxJournalRecords;
    case kChartFile:
      return 110;
    case kCompanyFile:
      return 1;
  }
  return 0;
}

std::string hexOf(std::string_view bytes) {
  std::string text(2 * bytes.size(), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    text[2 * i] = kHexDigits[byte >> 4];
    text[2 * i + 1] = kHexDigits[byte & 0x0f];
  }
  return text;
}

void bytesOfHex(std::string_view text, char* out) {
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = kHexValues[static_cast<unsigned char>(text[i])];
    const int low = kHexValues[static_cast<unsigned char>(text[i + 1])];
    *out++ = static_cast<char>(high * 16 + low);
  }
}

namespace {

std::optional<HistoryEntryView> viewEntryAs(std::string_view bytes, Look look) {
  if (bytes.size() != kHistoryEntryLength || bytes.back() != '\n') return std::nullopt;
  const std::string_view digest = bytes.substr(kHistoryDigestOffset, kSha256HexLength);
  if (bytes[kHistoryDigestOffset - 1] != ' ' ||
      (look == Look::kEverything && !isHex(digest, kSha256HexLength))) {
    return std::nullopt;
  }
  // Words one blank apart, then blanks alone to the digest (the last byte
  // before it is a blank, so every word ends at one).
  const std::string_view text = bytes.substr(0, kHistoryDigestOffset);
  std::array<std::string_view, 9> words;
  std::size_t count = 0;
  std::size_t at = 0;
  while (at < text.size() && text[at] != ' ') {
    if (count == words.size()) return std::nullopt;
    const std::size_t end = text.find(' ', at);
    words[count++] = text.substr(at, end - at);
    at = end + 1;
  }
  if (look == Look::kEverything && at < text.size() &&
      text.find_first_not_of(' ', at) != std::string_view::npos) {
    return std::nullopt;
  }
  if (count < 4) return std::nullopt;
  HistoryEntryView entry;
  const std::optional<std::uint64_t> number = numberOf(words[0]);
  if (!number) return std::nullopt;
  entry.number = *number;
  entry.time = words[1];
  entry.command = words[2];
  entry.operation = words[3];
  entry.digest = digest;
  if (entry.isStart()) {
    if (count != 7 && count != 8) return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i) {
      const std::string_view word = words[4 + i];
      if (word == kNoBytes) continue;
      if (!isHex(word, kSha256HexLength)) return std::nullopt;
      entry.fileDigests[i] = word;
    }
    if (count == 8) {
      const std::string_view follows = words[7];
      const std::size_t colon = follows.find(':');
      if (colon == std::string_view::npos || !numberOf(follows.substr(0, colon)) ||
          !isHex(follows.substr(colon + 1), kSha256HexLength)) {
        return std::nullopt;
      }
      entry.follows = follows;
    }
    return entry;
  }
  if (count != 9) return std::nullopt;
  entry.fileNumber = fileNumberOfWord(words[4]);
  const std::optional<std::uint64_t> record = numberOf(words[5]);
  const std::optional<std::uint64_t> length = numberOf(words[6]);
  const std::optional<std::string_view> before = recordWord(words[7], true, look);
  const std::optional<std::string_view> after = recordWord(words[8], false, look);
  if (entry.fileNumber == 0 || !record || *record == 0 || !length || !before || !after) {
    return std::nullopt;
  }
  entry.recordNumber = *record;
  entry.lengthBefore = *length;
  entry.before = *before;
  entry.after = *after;
  return entry;
}

}  // namespace

std::optional<HistoryEntryView> viewEntry(std::string_view bytes) {
  return viewEntryAs(bytes, Look::kEverything);
}

std::optional<HistoryEntryView> viewEntryWords(std::string_view bytes) {
  return viewEntryAs(bytes, Look::kWords);
}

std::string_view historyFileWord(int fileNumber) {
  switch (fileNumber) {
    case kJournalFile:
      return "journal";
    case kChartFile:
      return "chart";
    case kCompanyFile:
      return "company";
  }
  return "";
}

int fileNumberOfWord(std::string_view word) {
  for (const int file : {kJournalFile, kChartFile, kCompanyFile}) {
    if (historyFileWord(file) == word) return file;
  }
  return 0;
}

std::string chainedDigest(std::string_view bytes, std::string_view previousDigest) {
  Sha256 digest;
  digest.add(previousDigest);
  digest.add(bytes.substr(0, kHistoryDigestOffset));
  return digest.hex();
}

std::string_view storedDigest(std::string_view bytes) {
  return bytes.substr(kHistoryDigestOffset, kSha256HexLength);
}

std::string entryBytes(HistoryEntry& entry, std::string_view previousDigest) {
  std::string text =
      std::to_string(entry.number) + ' ' + entry.time + ' ' + entry.command + ' ' + entry.operation;
  if (entry.isStart()) {
    for (const std::optional<std::string>& file : entry.fileDigests) {
      text += ' ';
      text += file ? std::string_view(*file) : kNoBytes;
    }
    if (entry.follows) text += ' ' + *entry.follows;
  } else {
    text += ' ' + std::string(historyFileWord(entry.fileNumber)) + ' ' +
            std::to_string(entry.recordNumber) + ' ' + std::to_string(entry.lengthBefore) + ' ' +
            (entry.before ? hexOf(*entry.before) : std::string(kNoBytes)) + ' ' +
            hexOf(entry.after);
  }
  // Every word is bounded (the longest change is 627 bytes): a longer one
  // would be a fault of the caller's, and is never cut.
  if (text.size() >= kHistoryDigestOffset) fatalError(kInternalError);
  text.resize(kHistoryDigestOffset, ' ');
  entry.digest = chainedDigest(text, previousDigest);
  text += entry.digest;
  text += '\n';
  return text;
}

HistoryEntry changeHeader(const HistoryEntryView& change) {
  HistoryEntry entry;
  entry.number = static_cast<std::int64_t>(change.number);
  entry.operation = change.operation;
  entry.fileNumber = change.fileNumber;
  entry.recordNumber = static_cast<int>(change.recordNumber);
  entry.lengthBefore = change.lengthBefore;
  return entry;
}

std::optional<HistoryEntry> parseEntry(std::string_view bytes) {
  const std::optional<HistoryEntryView> view = viewEntry(bytes);
  if (!view || (!view->isStart() && !view->recordFits())) return std::nullopt;
  HistoryEntry entry;
  entry.number = static_cast<std::int64_t>(view->number);
  if (entry.number < 0) return std::nullopt;
  entry.time = view->time;
  entry.command = view->command;
  entry.operation = view->operation;
  entry.digest = view->digest;
  if (view->isStart()) {
    for (std::size_t i = 0; i < 3; ++i) {
      if (!view->fileDigests[i].empty()) entry.fileDigests[i] = std::string(view->fileDigests[i]);
    }
    if (!view->follows.empty()) entry.follows = std::string(view->follows);
    return entry;
  }
  const auto decoded = [](std::string_view hex) {
    std::string record(hex.size() / 2, '\0');
    bytesOfHex(hex, record.data());
    return record;
  };
  entry.fileNumber = view->fileNumber;
  entry.recordNumber = static_cast<int>(view->recordNumber);
  entry.lengthBefore = view->lengthBefore;
  if (!view->before.empty()) entry.before = decoded(view->before);
  entry.after = decoded(view->after);
  return entry;
}

std::string historyTimeNow(FileSeam& seam) {
  const std::time_t now = seam.now();
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace brambledge
