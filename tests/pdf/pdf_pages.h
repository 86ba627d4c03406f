// The pages of a PDF that brambledge-pdf wrote, read back as printed lines.
// One pdftotext -bbox over the whole document gives every word's box; each
// word goes to the line whose band holds its box and to the column its left
// edge stands at. (pdftotext -layout alone shortens long runs of blank lines
// and guesses the blanks between words.)
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "pdf_writer.h"
#include "support/shell_quoted.h"

namespace brambledge::testing {

// One page: 66 lines, each without its trailing blanks.
using PageText = std::vector<std::string>;

// The text between a word's tags with pdftotext's escapes taken back.
inline std::string unescaped(std::string_view text) {
  static const std::pair<std::string_view, char> kEscapes[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    bool replaced = false;
    for (const auto& [escape, character] : kEscapes) {
      if (text.substr(at).starts_with(escape)) {
        out += character;
        at += escape.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[at++];
  }
  return out;
}

// The UTF-8 text split into its characters, one printed column each.
inline std::vector<std::string> characters(std::string_view utf8) {
  std::vector<std::string> out;
  for (char byte : utf8) {
    if ((static_cast<unsigned char>(byte) & 0xC0) == 0x80 && !out.empty()) {
      out.back() += byte;
    } else {
      out.emplace_back(1, byte);
    }
  }
  return out;
}

// The number in attribute="number" of a tag.
inline double attribute(const std::string& tag, const std::string& name) {
  const std::size_t at = tag.find(" " + name + "=\"");
  return at == std::string::npos ? NAN : std::strtod(tag.c_str() + at + name.size() + 3, nullptr);
}

// The pages of pdftotext -bbox's HTML.
inline std::vector<PageText> pagesOfWordBoxes(const std::string& html) {
  std::vector<std::vector<std::vector<std::string>>> grids;  // page, line, column
  std::istringstream lines(html);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("<page ") != std::string::npos) {
      grids.emplace_back(kLinesPerSheet);
      continue;
    }
    const std::size_t open = line.find("<word ");
    if (open == std::string::npos || grids.empty()) continue;
    const std::size_t textStart = line.find('>', open) + 1;
    const std::string text =
        unescaped(std::string_view(line).substr(textStart, line.find("</word>") - textStart));
    const double middle = (attribute(line, "yMin") + attribute(line, "yMax")) / 2;
    const long row = std::lround(std::floor((middle - kTopMargin) / kLinePitch));
    const long column = std::lround((attribute(line, "xMin") - kLeftMargin) / kCharacterPitch);
    if (row < 0 || row >= kLinesPerSheet || column < 0 || column >= kColumnsPerLine) {
      ADD_FAILURE() << "a word outside the paper: " << line;
      continue;
    }
    std::vector<std::string>& printed = grids.back()[row];
    if (static_cast<long>(printed.size()) > column) {
      ADD_FAILURE() << "a word over another one: " << line;
      continue;
    }
    printed.resize(column, " ");
    for (std::string& character : characters(text)) printed.push_back(std::move(character));
  }
  std::vector<PageText> pages;
  for (const auto& grid : grids) {
    PageText page;
    for (const auto& printed : grid) {
      std::string joined;
      for (const std::string& character : printed) joined += character;
      page.push_back(joined);
    }
    pages.push_back(page);
  }
  return pages;
}

// Every page of the PDF, through one run of pdftotext that writes its word
// boxes to `scratch`.
inline std::vector<PageText> printedPages(const std::string& pdftotext, const std::string& pdf,
                                          const std::string& scratch) {
  const std::string command =
      shellQuoted(pdftotext) + " -q -bbox " + shellQuoted(pdf) + " " + shellQuoted(scratch);
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(scratch, std::ios::binary);
  std::ostringstream html;
  html << in.rdbuf();
  return pagesOfWordBoxes(html.str());
}

}  // namespace brambledge::testing
