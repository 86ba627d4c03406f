#include "shell/history_entry.h"

#include <charconv>
#include <ctime>
#include <vector>

#include "services/fatal.h"
#include "services/sha256.h"
#include "shell/ledger_layout.h"

namespace brambledge {

namespace {

constexpr std::string_view kNoBytes = "-";
constexpr std::string_view kHexDigits = "0123456789abcdef";

std::string toHex(std::string_view bytes) {
  std::string text;
  text.reserve(2 * bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0x0f];
  }
  return text;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> fromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = hexValue(text[i]);
    const int low = hexValue(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

bool isDigest(std::string_view text) {
  return text.size() == kSha256HexLength &&
         text.find_first_not_of(kHexDigits) == std::string_view::npos;
}

std::vector<std::string_view> wordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

template <typename Number>
std::optional<Number> numberOf(std::string_view word) {
  Number value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < 0) return std::nullopt;
  return value;
}

std::optional<std::string> recordOf(std::string_view word) {
  std::optional<std::string> bytes = fromHex(word);
  if (!bytes || bytes->size() != static_cast<std::size_t>(kRecordLength)) return std::nullopt;
  return bytes;
}

}  // namespace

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
  } else {
    text += ' ' + std::string(historyFileWord(entry.fileNumber)) + ' ' +
            std::to_string(entry.recordNumber) + ' ' + std::to_string(entry.lengthBefore) + ' ' +
            (entry.before ? toHex(*entry.before) : std::string(kNoBytes)) + ' ' +
            toHex(entry.after);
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

std::optional<HistoryEntry> parseEntry(std::string_view bytes) {
  if (bytes.size() != kHistoryEntryLength || bytes.back() != '\n') return std::nullopt;
  if (bytes[kHistoryDigestOffset - 1] != ' ' || !isDigest(storedDigest(bytes))) {
    return std::nullopt;
  }
  const std::vector<std::string_view> words = wordsOf(bytes.substr(0, kHistoryDigestOffset));
  if (words.size() < 4) return std::nullopt;
  HistoryEntry entry;
  const std::optional<std::int64_t> number = numberOf<std::int64_t>(words[0]);
  if (!number) return std::nullopt;
  entry.number = *number;
  entry.time = words[1];
  entry.command = words[2];
  entry.operation = words[3];
  entry.digest = storedDigest(bytes);
  if (entry.isStart()) {
    if (words.size() != 7) return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i) {
      if (words[4 + i] == kNoBytes) continue;
      if (!isDigest(words[4 + i])) return std::nullopt;
      entry.fileDigests[i] = std::string(words[4 + i]);
    }
    return entry;
  }
  if (words.size() != 9) return std::nullopt;
  entry.fileNumber = fileNumberOfWord(words[4]);
  const std::optional<int> record = numberOf<int>(words[5]);
  const std::optional<std::uint64_t> length = numberOf<std::uint64_t>(words[6]);
  std::optional<std::string> after = recordOf(words[8]);
  if (entry.fileNumber == 0 || !record || *record == 0 || !length || !after) return std::nullopt;
  if (words[7] != kNoBytes) {
    entry.before = recordOf(words[7]);
    if (!entry.before) return std::nullopt;
  }
  entry.recordNumber = *record;
  entry.lengthBefore = *length;
  entry.after = std::move(*after);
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
