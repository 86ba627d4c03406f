#include "pdf_command.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "common/command_error.h"
#include "common/output_file.h"
#include "common/output_text.h"
#include "font_file.h"
#include "pdf_writer.h"
#include "printed_sheet.h"
#include "services/cp437.h"
#include "services/file_seam.h"
#include "services/one_line_text.h"
#include "services/path_parts.h"
#include "services/spool_printer_port.h"
#include "services/whole_file.h"
#include "shell/ledger_identity.h"

namespace brambledge {
namespace {

// The spool open and locked until the end of the run, through the seam.
class LockedSpool {
 public:
  LockedSpool(FileSeam& seam, const std::string& path, bool take) : seam_(seam), path_(path) {
    // Opened without waiting, so that a pipe there cannot hold the command
    // up; a spool is a regular file (a pipe or a device would never end).
    fd_ = retryInterrupted([&] {
      return seam_.open(path.c_str(),
                        (take ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    });
    if (fd_ < 0) throw systemFailure(FailureKind::kCannotRead, path, errno);
    struct stat status {};
    if (seam_.fstat(fd_, &status) != 0) {
      const int error = errno;
      seam_.close(fd_);
      throw systemFailure(FailureKind::kCannotExamine, path, error);
    }
    if (!S_ISREG(status.st_mode)) {
      seam_.close(fd_);
      throw refusal("the spool " + quotedName(path) + " is not a regular file");
    }
    lock(take ? LOCK_EX : LOCK_SH);
  }
  ~LockedSpool() { seam_.close(fd_); }
  LockedSpool(const LockedSpool&) = delete;
  LockedSpool& operator=(const LockedSpool&) = delete;

  std::string readAll() const {
    std::string bytes;
    if (const int error = readWholeFile(seam_, fd_, bytes); error != 0) {
      throw systemFailure(FailureKind::kCannotRead, path_, error);
    }
    return bytes;
  }

  void empty() const {
    if (seam_.ftruncate(fd_, 0) != 0 || retryInterrupted([&] { return seam_.fsync(fd_); }) != 0) {
      throw systemFailure(FailureKind::kCannotEmpty, path_, errno, "the PDF is written");
    }
  }

  // The spool as an open file, by its descriptor.
  OpenFile openFile() const {
    OpenFile file;
    if (const int error = openFileOn(seam_, fd_, path_, file); error != 0) {
      throw systemFailure(FailureKind::kCannotExamine, path_, error);
    }
    return file;
  }

 private:
  // The program holds the lock only while it prints one report, so a short
  // wait finds it free. A file system without locks is read unlocked.
  void lock(int operation) {
    constexpr auto kPause = std::chrono::milliseconds(20);
    constexpr int kTries = 250;  // five seconds
    for (int tries = 0; seam_.flock(fd_, operation | LOCK_NB) != 0; ++tries) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) return;
      if (tries == kTries) {
        throw refusal(quotedName(path_) +
                      " is being printed to by Brambledge: try again once the report is "
                      "printed");
      }
      std::this_thread::sleep_for(kPause);
    }
  }

  FileSeam& seam_;
  std::string path_;
  int fd_ = -1;
};

// The kept file the output or the spool is, or a refusal when it cannot be
// told apart from one.
std::optional<KeptFile> keptFile(const KeptFileAnswer& answer, const std::string& path) {
  if (answer.lookError != 0) {
    throw CommandError(
        Failure{.kind = FailureKind::kKeptFileUnknown, .file = path, .osError = answer.lookError});
  }
  return answer.kept;
}

void refuseKeptOutput(FileSeam& seam, const PdfOptions& options, const LockedSpool& spool) {
  const std::string output = options.output;
  // The output's file, found by its name before anything replaces it.
  DiskIdentity outputFile;
  if (identityAt(seam, output, outputFile) == 0 && outputFile == spool.openFile().identity) {
    throw refusal("the PDF would replace the spool " + quotedName(options.spool) +
                  " (name another with -o)");
  }
  const auto kept = keptFile(keptFileAt(seam, output, true), output);
  if (!kept) return;
  if (kept->kind == KeptFile::Kind::kPrinterSpool) {
    throw refusal("the PDF would replace the printer spool " + quotedName(kept->path) +
                  " (name another with -o)");
  }
  const std::string which = kept->throughLink ? ", which is " + quotedName(kept->path) : "";
  throw refusal("the PDF would replace " + quotedName(output) + which + ", a file of the ledger " +
                quotedName(kept->ledger) + " (name another with -o)");
}

// Emptying a ledger's file would lose the books: --take empties only a
// spool, and a spool that is a ledger's file, by its name or through a
// link, judged on the descriptor held, is refused before anything is
// written.
void refuseTakingALedgerFile(FileSeam& seam, const PdfOptions& options, const LockedSpool& spool) {
  KeptFileQuestion question;
  question.files = {spool.openFile()};
  question.spoolPath = kDefaultSpoolPath;
  question.lookForSpool = false;
  const auto kept = keptFile(findKeptFile(question, seam), options.spool);
  if (!kept) return;
  const std::string which = kept->throughLink ? ", which is " + quotedName(kept->path) + "," : "";
  throw refusal(quotedName(options.spool) + which + " is a file of the ledger " +
                quotedName(kept->ledger) + ", not a spool: --take would empty it");
}

std::vector<PrintedSheet> selectedPages(std::vector<PrintedSheet> sheets,
                                        const std::vector<PageRange>& ranges) {
  if (ranges.empty()) return sheets;
  const int count = static_cast<int>(sheets.size());
  std::vector<PrintedSheet> selected;
  for (const PageRange& range : ranges) {
    if (range.first > count) {
      throw refusal("the spool holds " + std::to_string(count) + (count == 1 ? " page" : " pages") +
                    ", so there is no page " + std::to_string(range.first) +
                    "; no PDF was written");
    }
    for (int page = range.first; page <= std::min(range.last, count); ++page) {
      selected.push_back(sheets[page - 1]);
    }
  }
  return selected;
}

}  // namespace

std::string convertSpoolToPdf(const PdfOptions& options, FileSeam& seam) {
  const LockedSpool spool(seam, options.spool, options.take);
  if (options.take) refuseTakingALedgerFile(seam, options, spool);
  const std::string bytes = spool.readAll();
  if (bytes.empty()) {
    throw refusal(quotedName(options.spool) +
                  " is empty: nothing was printed, so no PDF was written");
  }
  const std::vector<PrintedSheet> sheets = selectedPages(layOutSpool(bytes), options.pages);
  if (sheets.empty()) {
    throw refusal(quotedName(options.spool) +
                  " holds no printed characters, so no PDF was written");
  }
  refuseKeptOutput(seam, options, spool);
  const auto firstLine = firstPrintedLine(sheets);
  const std::string title =
      firstLine ? cp437ToUtf8(*firstLine) : std::string(fileNameOf(options.spool));
  const std::string pdf = renderSheetsAsPdf(sheets, title, findPrinterFont());
  if (const int error = replaceFileWith(seam, options.output, pdf); error != 0) {
    throw systemFailure(FailureKind::kCannotWrite, options.output, error);
  }
  std::string written = options.output + ": " + std::to_string(sheets.size()) +
                        (sheets.size() == 1 ? " page" : " pages");
  if (options.take) {
    spool.empty();
    written += ", " + options.spool + " emptied";
  }
  return written;
}

}  // namespace brambledge
