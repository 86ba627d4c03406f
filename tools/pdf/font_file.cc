#include "font_file.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>
#include <string_view>

#include "common/command_error.h"

namespace brambledge {
namespace {

constexpr char kFamily[] = "DejaVu Sans Mono";
// Where the package's font dependency, fonts-dejavu-core, puts the font.
constexpr char kPackagedPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

bool isRegularFile(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

// Any font fontconfig knows, matched to the family and style. A match is
// always some font, a substitute when the family is missing, so its answer
// is taken only when the family it reports is the one asked for.
std::filesystem::path askFontconfig() {
  std::unique_ptr<FcConfig, void (*)(FcConfig*)> config(FcInitLoadConfigAndFonts(),
                                                        FcConfigDestroy);
  if (!config) return {};
  std::unique_ptr<FcPattern, void (*)(FcPattern*)> pattern(
      FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans Mono:style=Book")),
      FcPatternDestroy);
  if (!pattern) return {};
  FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, void (*)(FcPattern*)> match(
      FcFontMatch(config.get(), pattern.get(), &result), FcPatternDestroy);
  if (!match) return {};
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
      FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
    return {};
  }
  if (std::string_view(reinterpret_cast<const char*>(family)) != kFamily) return {};
  const std::filesystem::path path(reinterpret_cast<const char*>(file));
  if (path.extension() != ".ttf") return {};
  return path;
}

}  // namespace

std::filesystem::path findPrinterFont() {
  if (isRegularFile(kPackagedPath)) return kPackagedPath;
  if (const auto matched = askFontconfig(); !matched.empty() && isRegularFile(matched)) {
    return matched;
  }
  throw refusal(std::string("cannot find the font ") + kFamily + " (" + kPackagedPath +
                " is missing and fontconfig knows no such font: install the Debian package "
                "fonts-dejavu-core)");
}

}  // namespace brambledge
