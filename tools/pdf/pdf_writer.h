// Printed sheets as a PDF document, through libharu: one US letter page per
// sheet, in DejaVu Sans Mono embedded in the document. The pages show only
// what the printer struck: no headers, page numbers or marks of our own.
//
// The printer's 66 lines of 80 columns (11 by 8 inches at 6 lines and 10
// characters per inch) fill the whole sheet, but a sheet printed from a PDF
// loses an edge of up to a quarter inch on every side. So the paper is shown
// scaled down, in its own proportions, to leave half an inch clear above and
// below, and centred across.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "printed_sheet.h"

namespace brambledge {

// Page geometry in PDF points (1/72 inch).
inline constexpr double kPageWidth = 612;   // 8.5 inches
inline constexpr double kPageHeight = 792;  // 11 inches
inline constexpr double kClearMargin = 36;  // half an inch
inline constexpr double kPaperScale =
    std::min((kPageWidth - 2 * kClearMargin) / (kColumnsPerLine * 7.2),
             (kPageHeight - 2 * kClearMargin) / (kLinesPerSheet * 12.0));
inline constexpr double kCharacterPitch = 7.2 * kPaperScale;  // 10 characters per inch, scaled
inline constexpr double kLinePitch = 12 * kPaperScale;        // 6 lines per inch, scaled
inline constexpr double kLeftMargin = (kPageWidth - kColumnsPerLine * kCharacterPitch) / 2;
inline constexpr double kTopMargin = (kPageHeight - kLinesPerSheet * kLinePitch) / 2;

// The bytes of a PDF with one page per sheet, in order, the characters shown
// as their code page 437 glyphs in the TrueType font at fontFile, and `title`
// (UTF-8) as the document's title. Requires at least one sheet. Throws
// CommandError when the font cannot be loaded or libharu fails.
std::string renderSheetsAsPdf(const std::vector<PrintedSheet>& sheets, const std::string& title,
                              const std::filesystem::path& fontFile);

}  // namespace brambledge
