// Where the printer's typeface, DejaVu Sans Mono, is installed. It has a glyph
// for every character of the PC character set.
#pragma once

#include <filesystem>

namespace brambledge {

// The TrueType file of DejaVu Sans Mono (Book): the one fontconfig's fc-match
// names, when it really is that family, else the Debian package's own path.
// Throws PdfError naming the package to install when neither is there.
std::filesystem::path findPrinterFont();

}  // namespace brambledge
