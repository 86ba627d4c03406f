// Printed sheets as a PDF document, through libharu: one US letter page per
// sheet, each character in its 1/10 inch by 1/6 inch cell of the paper, in
// DejaVu Sans Mono embedded in the document. The pages show only what the
// printer struck: no headers, page numbers or marks of our own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "printed_sheet.h"

namespace brambledge {

// Page geometry in PDF points (1/72 inch).
inline constexpr double kPageWidth = 612;       // 8.5 inches
inline constexpr double kPageHeight = 792;      // 11 inches
inline constexpr double kCharacterPitch = 7.2;  // 10 characters per inch
inline constexpr double kLinePitch = 12;        // 6 lines per inch
// 80 columns take 8 inches, centred across the sheet.
inline constexpr double kLeftMargin = (kPageWidth - kColumnsPerLine * kCharacterPitch) / 2;

// The bytes of a PDF with one page per sheet, in order, the characters shown
// as their code page 437 glyphs in the TrueType font at fontFile, and `title`
// (UTF-8) as the document's title. Requires at least one sheet. Throws
// PdfError when the font cannot be loaded or libharu fails.
std::string renderSheetsAsPdf(const std::vector<PrintedSheet>& sheets, const std::string& title,
                              const std::filesystem::path& fontFile);

}  // namespace brambledge
