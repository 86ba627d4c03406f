// Where the printer's typeface, DejaVu Sans Mono, is installed. It has a glyph
// for every character of the PC character set.
#pragma once

#include <filesystem>

namespace brambledge {

// The TrueType file of DejaVu Sans Mono (Book): the path of the Debian
// package fonts-dejavu-core, which the package depends on, else the file
// fontconfig's library matches, when it really is that family. Starts no
// other program. Throws CommandError naming the package to install when
// neither is there.
std::filesystem::path findPrinterFont();

}  // namespace brambledge
