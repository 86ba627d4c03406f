#include "font_file.h"

#include <cstdio>
#include <memory>
#include <string>

#include "pdf_error.h"

namespace brambledge {
namespace {

constexpr char kFamily[] = "DejaVu Sans Mono";
constexpr char kDebianPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// fc-match always names some font, a substitute when the family is missing,
// so its answer is taken only when the family it reports is the one asked for.
std::filesystem::path askFontconfig() {
  const char* command =
      "fc-match -f '%{family}\\n%{file}' 'DejaVu Sans Mono:style=Book' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), pclose);
  if (!pipe) return {};
  std::string answer;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) answer += buffer;
  const auto lineEnd = answer.find('\n');
  if (lineEnd == std::string::npos) return {};
  const std::string families = answer.substr(0, lineEnd);
  const std::filesystem::path file = answer.substr(lineEnd + 1);
  // The family list may name the family in several languages, comma-separated.
  if (families != kFamily && families.rfind(std::string(kFamily) + ",", 0) != 0) return {};
  if (file.extension() != ".ttf") return {};
  return file;
}

}  // namespace

std::filesystem::path findPrinterFont() {
  std::error_code ignored;
  if (const auto matched = askFontconfig();
      !matched.empty() && std::filesystem::is_regular_file(matched, ignored)) {
    return matched;
  }
  if (std::filesystem::is_regular_file(kDebianPath, ignored)) return kDebianPath;
  throw PdfError(std::string("cannot find the font ") + kFamily +
                 " (install the Debian package fonts-dejavu-core)");
}

}  // namespace brambledge
