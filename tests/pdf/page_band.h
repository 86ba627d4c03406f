// Reading one printed line of a PDF page back with pdftotext, at the place
// the PDF writer puts it.
#pragma once

#include <string>

#include "pdf_writer.h"

namespace brambledge::testing {

inline std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The shell command that writes the text of line `line` (from 0) of page
// `page` (from 1) to the file `band`. pdftotext -layout alone shortens long
// runs of blank lines and guesses the blanks between words, so the line's
// band (which holds its baseline) is read on its own, from the left margin,
// at the paper's pitch a column.
inline std::string lineBandCommand(const std::string& pdftotext, const std::string& pdf, int page,
                                   int line, const std::string& band) {
  const int top = static_cast<int>(kTopMargin + line * kLinePitch);
  return shellQuoted(pdftotext) + " -q -layout -fixed " + std::to_string(kCharacterPitch) +
         " -nopgbrk -f " + std::to_string(page) + " -l " + std::to_string(page) + " -x " +
         std::to_string(static_cast<int>(kLeftMargin)) + " -W " +
         std::to_string(static_cast<int>(kColumnsPerLine * kCharacterPitch) + 2) + " -y " +
         std::to_string(top) + " -H " + std::to_string(static_cast<int>(kLinePitch)) + " " +
         shellQuoted(pdf) + " " + shellQuoted(band);
}

}  // namespace brambledge::testing
