#include "pdf_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "font_file.h"
#include "pdf_error.h"
#include "pdf_writer.h"
#include "printed_sheet.h"
#include "services/cp437.h"
#include "services/spool_printer_port.h"
#include "shell/ledger_names.h"

namespace brambledge {
namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

std::string systemError(const std::string& doing, const std::filesystem::path& path, int error) {
  return "cannot " + doing + " " + path.string() + ": " + std::strerror(error);
}

std::string readSpool(const std::filesystem::path& spool) {
  File file(std::fopen(spool.c_str(), "rb"), std::fclose);
  if (!file) throw PdfError(systemError("read", spool, errno));
  std::string bytes;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, got);
  if (std::ferror(file.get())) throw PdfError(systemError("read", spool, errno));
  return bytes;
}

void writePdf(const std::filesystem::path& output, const std::string& pdf) {
  FILE* file = std::fopen(output.c_str(), "wb");
  if (file == nullptr) throw PdfError(systemError("write", output, errno));
  int failure = 0;
  if (std::fwrite(pdf.data(), 1, pdf.size(), file) != pdf.size()) failure = errno;
  if (std::fclose(file) != 0 && failure == 0) failure = errno;
  if (failure == 0) return;
  std::remove(output.c_str());
  throw PdfError(systemError("write", output, failure));
}

bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code absent;
  return std::filesystem::equivalent(a, b, absent);
}

}  // namespace

void convertSpoolToPdf(const PdfOptions& options) {
  const std::string spool = readSpool(options.spool);
  if (spool.empty()) {
    throw PdfError(options.spool.string() +
                   " is empty: nothing was printed, so no PDF was written");
  }
  const std::vector<PrintedSheet> sheets = layOutSpool(spool);
  if (sheets.empty()) {
    throw PdfError(options.spool.string() + " holds no printed characters, so no PDF was written");
  }
  if (isSameFile(options.spool, options.output)) {
    throw PdfError("the PDF would replace the spool " + options.spool.string() +
                   " (name another with -o)");
  }
  // The program's own spool holds hard copies not yet turned into paper.
  if (isSameFile(kDefaultSpoolPath, options.output)) {
    throw PdfError("the PDF would replace the printer spool " + std::string(kDefaultSpoolPath) +
                   " (name another with -o)");
  }
  if (const auto ledger = ledgerWithFile(options.output.string())) {
    throw PdfError("the PDF would replace " + options.output.string() + ", a file of the ledger " +
                   *ledger + " (name another with -o)");
  }
  const auto firstLine = firstPrintedLine(sheets);
  const std::string title = firstLine ? cp437ToUtf8(*firstLine) : options.spool.filename().string();
  writePdf(options.output, renderSheetsAsPdf(sheets, title, findPrinterFont()));
}

}  // namespace brambledge
