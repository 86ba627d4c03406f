#include "shell/ledger_names.h"

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <system_error>

#include "services/control_characters.h"
#include "services/fatal.h"

namespace brambledge {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLongestNameCharacters = 8;
constexpr std::size_t kLongestFileName = NAME_MAX;
constexpr std::size_t kLongestPath = PATH_MAX - 1;

constexpr std::array<std::string_view, 11> kDeviceNames = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3",
};

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool isDriveLetter(char c) { return upper(c) >= 'A' && upper(c) <= 'Y'; }

// What follows the last "/" of a path.
std::string_view fileNamePart(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A file name whose part before the dot is a device's, in any case.
bool namesDevice(std::string_view fileName) {
  const std::string_view name = fileName.substr(0, fileName.find('.'));
  return std::any_of(kDeviceNames.begin(), kDeviceNames.end(), [&](std::string_view device) {
    return device.size() == name.size() && std::equal(name.begin(), name.end(), device.begin(),
                                                      [](char a, char b) { return upper(a) == b; });
  });
}

bool isBadFileName(std::string_view fileName) {
  if (fileName.empty() || fileName.front() == '.') return true;
  const std::size_t dot = fileName.find('.');
  if (dot == std::string_view::npos) return false;
  return dot > kLongestNameCharacters || fileName.find('.', dot + 1) != std::string_view::npos;
}

// The rules on the name's text alone; `path` is the name without its drive.
BaseNameRefusal textRefusal(std::string_view path) {
  const std::size_t colon = path.find(':');
  if (colon != std::string_view::npos) {
    return namesDevice(fileNamePart(path.substr(0, colon))) ? BaseNameRefusal::kDevice
                                                            : BaseNameRefusal::kBadFileName;
  }
  const std::string_view fileName = fileNamePart(path);
  if (isBadFileName(fileName)) return BaseNameRefusal::kBadFileName;
  if (namesDevice(fileName)) return BaseNameRefusal::kDevice;
  // The history's name is the longest of the ledger's.
  if (fileName.size() + kHistorySuffix.size() > kLongestFileName ||
      path.size() + kHistorySuffix.size() > kLongestPath) {
    return BaseNameRefusal::kBadFileName;
  }
  return BaseNameRefusal::kNone;
}

bool isRegular(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool isNonRegular(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  return fs::exists(status) && !fs::is_regular_file(status);
}

// A history must be a file of its own, where it exists: through a second
// name or a link it could be some other ledger's file.
bool historyShared(const std::string& history) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(history, error);
  if (!fs::exists(status)) return false;
  return fs::is_symlink(status) || fs::hard_link_count(history, error) != 1 || error;
}

bool sameDiskFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

// A ledger whose chart or company file has gone is still books: its journal
// and the other file must not become another ledger's.
bool ledgerExists(std::string_view baseName) {
  return isRegular(journalFileName(baseName)) &&
         (isRegular(chartFileName(baseName)) || isRegular(companyFileName(baseName)));
}

// The existing ledger whose chart or company file is `path`.
std::optional<std::string> ledgerWithChartOrCompanyFile(std::string_view path) {
  const std::string_view shorter = path.substr(0, path.size() - 1);
  const bool othersFile = chartFileName(shorter) == path || companyFileName(shorter) == path;
  if (!othersFile || !ledgerExists(shorter)) return std::nullopt;
  return std::string(shorter);
}

// The other ledgers one of whose files would be one of this ledger's: the
// ledger named after its chart or company file, and the ledger whose chart
// or company file is its journal.
bool overlapsOtherLedger(const std::string& path) {
  if (ledgerExists(chartFileName(path)) || ledgerExists(companyFileName(path))) return true;
  return ledgerWithChartOrCompanyFile(path).has_value();
}

BaseNameRefusal folderRefusal(const std::string& path, const LedgerFileNames& names,
                              std::string_view spoolPath) {
  const std::array<const std::string*, 4> files = {&names.journal, &names.chart, &names.company,
                                                   &names.history};
  if (std::any_of(files.begin(), files.end(), [](auto* file) { return isNonRegular(*file); })) {
    return BaseNameRefusal::kBadFileName;
  }
  const std::string spool(spoolPath);
  if (std::any_of(files.begin(), files.end(),
                  [&](auto* file) { return sameDiskFile(*file, spool); })) {
    return BaseNameRefusal::kPrinterSpool;
  }
  if (sameDiskFile(names.journal, names.chart) || sameDiskFile(names.journal, names.company) ||
      sameDiskFile(names.chart, names.company) || historyShared(names.history)) {
    return BaseNameRefusal::kSharedFile;
  }
  if (overlapsOtherLedger(path)) return BaseNameRefusal::kOtherLedger;
  return BaseNameRefusal::kNone;
}

}  // namespace

std::string_view withoutDrive(std::string_view baseName) {
  const bool hasDrive = baseName.size() >= 2 && baseName[1] == ':' && isDriveLetter(baseName[0]);
  return hasDrive ? baseName.substr(2) : baseName;
}

LedgerNames ledgerFileNames(std::string_view baseName, std::string_view spoolPath) {
  if (baseName.empty() || holdsControlCharacter(baseName)) {
    return {BaseNameRefusal::kBadFileName, {}};
  }
  const std::string path(withoutDrive(baseName));
  if (const BaseNameRefusal refusal = textRefusal(path); refusal != BaseNameRefusal::kNone) {
    return {refusal, {}};
  }
  LedgerFileNames names = fileNamesOf(path);
  if (const BaseNameRefusal refusal = folderRefusal(path, names, spoolPath);
      refusal != BaseNameRefusal::kNone) {
    return {refusal, {}};
  }
  return {BaseNameRefusal::kNone, std::move(names)};
}

std::optional<std::string> ledgerWithFile(std::string_view path) {
  if (path.empty()) return std::nullopt;
  if (ledgerExists(path)) return std::string(path);
  if (path.ends_with(kHistorySuffix)) {
    const std::string_view base = path.substr(0, path.size() - kHistorySuffix.size());
    if (ledgerExists(base)) return std::string(base);
  }
  return ledgerWithChartOrCompanyFile(path);
}

std::string_view refusalMessage(BaseNameRefusal refusal) {
  switch (refusal) {
    case BaseNameRefusal::kNone:
      return "";
    case BaseNameRefusal::kBadFileName:
      return errorMessage(kBadFileNumber);
    case BaseNameRefusal::kDevice:
      return "THAT NAME IS A DEVICE, NOT A FILE.  USE ANOTHER NAME";
    case BaseNameRefusal::kPrinterSpool:
      return "THAT NAME IS THE PRINTER'S SPOOL FILE.  USE ANOTHER NAME";
    case BaseNameRefusal::kOtherLedger:
      return "THAT NAME SHARES A FILE WITH ANOTHER LEDGER.  USE ANOTHER NAME";
    case BaseNameRefusal::kSharedFile:
      return "TWO FILES OF THAT LEDGER ARE ONE DISK FILE.  USE ANOTHER NAME";
  }
  return "";
}

}  // namespace brambledge
