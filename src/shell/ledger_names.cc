#include "shell/ledger_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <climits>
#include <set>

#include "services/control_characters.h"
#include "services/fatal.h"
#include "services/path_parts.h"

namespace brambledge {

namespace {

constexpr std::size_t kLongestNameCharacters = 8;
constexpr std::size_t kLongestFileName = NAME_MAX;
constexpr std::size_t kLongestPath = PATH_MAX - 1;

constexpr std::array<std::string_view, 11> kDeviceNames = {
    "CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3",
};

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool isDriveLetter(char c) { return upper(c) >= 'A' && upper(c) <= 'Y'; }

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
    return namesDevice(fileNameOf(path.substr(0, colon))) ? BaseNameRefusal::kDevice
                                                          : BaseNameRefusal::kBadFileName;
  }
  const std::string_view fileName = fileNameOf(path);
  if (isBadFileName(fileName)) return BaseNameRefusal::kBadFileName;
  if (namesDevice(fileName)) return BaseNameRefusal::kDevice;
  // The history's name is the longest of the ledger's.
  if (fileName.size() + kHistorySuffix.size() > kLongestFileName ||
      path.size() + kHistorySuffix.size() > kLongestPath) {
    return BaseNameRefusal::kBadFileName;
  }
  return BaseNameRefusal::kNone;
}

bool isRegular(FileSeam& seam, const std::string& path) {
  struct stat status {};
  return seam.stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Something that is not a regular file, or a link that leads nowhere: a
// file would be made through it. The name itself is looked at first, so a
// file another program makes under it meanwhile is seen as that file, never
// as a link leading nowhere.
bool isNonRegular(FileSeam& seam, const std::string& path) {
  struct stat status {};
  if (seam.lstat(path.c_str(), &status) != 0) return false;
  if (!S_ISLNK(status.st_mode)) return !S_ISREG(status.st_mode);
  return seam.stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode);
}

// A ledger whose chart or company file has gone is still books: its journal
// and the other file must not become another ledger's.
bool ledgerExists(FileSeam& seam, std::string_view baseName) {
  return isRegular(seam, journalFileName(baseName)) &&
         (isRegular(seam, chartFileName(baseName)) || isRegular(seam, companyFileName(baseName)));
}

// The existing ledger whose chart or company file is `path`.
std::optional<std::string> ledgerWithChartOrCompanyFile(FileSeam& seam, std::string_view path) {
  const std::string_view shorter = path.substr(0, path.size() - 1);
  const bool othersFile = chartFileName(shorter) == path || companyFileName(shorter) == path;
  if (!othersFile || !ledgerExists(seam, shorter)) return std::nullopt;
  return std::string(shorter);
}

// The other ledgers one of whose files would be one of this ledger's: the
// ledger named after its chart or company file, and the ledger whose chart
// or company file is its journal.
bool overlapsOtherLedger(FileSeam& seam, const std::string& path) {
  if (ledgerExists(seam, chartFileName(path)) || ledgerExists(seam, companyFileName(path))) {
    return true;
  }
  return ledgerWithChartOrCompanyFile(seam, path).has_value();
}

BaseNameRefusal folderRefusal(const std::string& path, const LedgerFileNames& names,
                              std::string_view spoolPath, FileSeam& seam) {
  std::vector<std::string> files = ledgerFiles(names);
  files.push_back(names.history);
  if (std::any_of(files.begin(), files.end(),
                  [&](const std::string& file) { return isNonRegular(seam, file); })) {
    return BaseNameRefusal::kBadFileName;
  }
  const std::string spool(spoolPath);
  if (std::any_of(files.begin(), files.end(),
                  [&](const std::string& file) { return sameDiskFile(seam, file, spool); })) {
    return BaseNameRefusal::kPrinterSpool;
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      if (sameDiskFile(seam, files[i], files[j])) return BaseNameRefusal::kSharedFile;
    }
  }
  if (overlapsOtherLedger(seam, path)) return BaseNameRefusal::kOtherLedger;
  return BaseNameRefusal::kNone;
}

}  // namespace

std::string_view withoutDrive(std::string_view baseName) {
  const bool hasDrive = baseName.size() >= 2 && baseName[1] == ':' && isDriveLetter(baseName[0]);
  return hasDrive ? baseName.substr(2) : baseName;
}

LedgerNames ledgerFileNames(std::string_view baseName, std::string_view spoolPath, FileSeam& seam) {
  if (baseName.empty() || holdsControlCharacter(baseName)) {
    return {BaseNameRefusal::kBadFileName, {}};
  }
  const std::string path(withoutDrive(baseName));
  if (const BaseNameRefusal refusal = textRefusal(path); refusal != BaseNameRefusal::kNone) {
    return {refusal, {}};
  }
  LedgerFileNames names = fileNamesOf(path);
  if (const BaseNameRefusal refusal = folderRefusal(path, names, spoolPath, seam);
      refusal != BaseNameRefusal::kNone) {
    return {refusal, {}};
  }
  return {BaseNameRefusal::kNone, std::move(names)};
}

bool isNamedAsTheSpool(std::string_view path, std::string_view spoolPath) {
  return fileNameOf(path) == fileNameOf(spoolPath);
}

bool ledgersIn(const std::string& folder, FileSeam& seam, std::vector<LedgerFileNames>& ledgers) {
  std::vector<std::string> names;
  if (seam.listFolder(folder.c_str(), names) != 0) return false;
  const std::set<std::string> present(names.begin(), names.end());
  ledgers.clear();
  for (const std::string& name : names) {
    // Only a name beside its chart's or company file's name can be a
    // journal: the folder's other names cost no look at the disk.
    if (!present.contains(chartFileName(name)) && !present.contains(companyFileName(name))) {
      continue;
    }
    const std::string base = folder + "/" + name;
    if (ledgerExists(seam, base)) ledgers.push_back(fileNamesOf(base));
  }
  return true;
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
    case BaseNameRefusal::kHistoryLinked:
      return "THE HISTORY OF THAT LEDGER HAS A SECOND NAME.  USE ANOTHER NAME";
  }
  return "";
}

}  // namespace brambledge
