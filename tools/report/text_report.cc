// The text form: the program's headings and number form, 80 columns while
// the columns fit in them.
#include <algorithm>

#include "report_formats.h"
#include "services/field_mask.h"

namespace brambledge {

namespace {

constexpr std::size_t kLabelWidth = 32;
// A column of figures: at least "   1234.50" after two blanks, wider where a
// figure or the heading needs it.
constexpr std::size_t kAmountWidth = 12;
constexpr std::size_t kTitleColumn = 20;
constexpr std::size_t kPageWidth = 80;

std::string padded(std::string text, std::size_t width) {
  const std::size_t shown = displayWidth(text);
  if (shown < width) text.append(width - shown, ' ');
  return text;
}

std::string rightAligned(const std::string& text, std::size_t width) {
  const std::size_t shown = displayWidth(text);
  return shown < width ? std::string(width - shown, ' ') + text : text;
}

std::string at(std::size_t column, const std::string& text) {
  return std::string(column - 1, ' ') + text;
}

void addLine(std::string& out, std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out += line;
  out += '\n';
}

// Each cell's figure as text; "" for an empty cell.
using CellTexts = std::vector<std::vector<std::string>>;

CellTexts cellTextsOf(const ReportTable& table) {
  CellTexts texts;
  for (const ReportLine& line : table.lines) {
    std::vector<std::string>& row = texts.emplace_back();
    for (const std::optional<double>& cell : line.cells) {
      row.push_back(cell ? plainAmount(*cell) : std::string());
    }
  }
  return texts;
}

// Each column's width: its heading's or its widest figure's, with at least
// one blank before it.
std::vector<std::size_t> columnWidths(const ReportTable& table, const CellTexts& texts) {
  std::vector<std::size_t> widths;
  for (const std::string& label : table.columns) {
    widths.push_back(std::max(kAmountWidth, displayWidth(label) + 1));
  }
  for (const std::vector<std::string>& row : texts) {
    for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
      widths[i] = std::max(widths[i], row[i].size() + 1);
    }
  }
  return widths;
}

// A figure as the program writes it, right-justified in `width`.
std::string amountIn(double amount, std::size_t width) {
  return rightAligned(plainAmount(amount), width);
}

void addHeading(std::string& out, const std::string& companyName, const std::string& title,
                const std::string& dates, std::size_t width) {
  addLine(out, at(kTitleColumn, companyName));
  addLine(out, at(kTitleColumn, title));
  addLine(out, "FROM " + dates);
  addLine(out, std::string(std::max(width, kPageWidth), '-'));
}

std::string accountLabel(const ReportTable& table, const ReportLine& line) {
  if (!table.numbered) return line.label;
  // The number as the program's summary shows it, through "##".
  return rightAligned(line.number, 2) + std::string(9, ' ') + line.label;
}

}  // namespace

std::size_t displayWidth(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string plainAmount(double amount) {
  // Room for every figure the number range holds in plain digits; the mask
  // walk gives the program's form, with its overflow mark beyond. One walk
  // serves every amount: it reads the mask's fields once.
  thread_local MaskWalk walk(std::string(21, '#') + ".##");
  walk.rewind();
  std::string text;
  walk.appendNumber(text, amount, Precision::kDouble);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

std::string textReport(const ReportTable& table) {
  const CellTexts texts = cellTextsOf(table);
  const std::vector<std::size_t> widths = columnWidths(table, texts);
  std::size_t width = kLabelWidth;
  for (const std::size_t column : widths) width += column;
  std::string out;
  addHeading(out, table.companyName, table.title, table.dates, width);
  std::string labels = padded(table.numbered ? "ACCT       NAME" : "", kLabelWidth);
  for (std::size_t i = 0; i < widths.size(); ++i)
    labels += rightAligned(table.columns[i], widths[i]);
  addLine(out, labels);
  for (std::size_t l = 0; l < table.lines.size(); ++l) {
    const ReportLine& line = table.lines[l];
    std::string text;
    switch (line.kind) {
      case LineKind::kBlank:
        break;
      case LineKind::kHeading:
        text = at(line.column, line.label);
        break;
      case LineKind::kRule:
        text = std::string(kLabelWidth, ' ');
        for (const std::size_t column : widths) {
          text += " " + std::string(column - 1, '-');
        }
        break;
      case LineKind::kAccount:
      case LineKind::kTotal:
        text = padded(line.kind == LineKind::kAccount ? accountLabel(table, line)
                                                      : at(line.column, line.label),
                      kLabelWidth);
        for (std::size_t i = 0; i < widths.size(); ++i) {
          text += rightAligned(texts[l][i], widths[i]);
        }
        break;
    }
    addLine(out, text);
  }
  return out;
}

std::string textRegister(const Register& report) {
  const bool running = report.account.has_value();
  std::size_t amountWidth = kAmountWidth;
  std::size_t balanceWidth = kAmountWidth;
  for (const RegisterLine& line : report.lines) {
    amountWidth = std::max(amountWidth, plainAmount(line.amount).size() + 1);
    if (line.balance) balanceWidth = std::max(balanceWidth, plainAmount(*line.balance).size() + 1);
  }
  std::string out;
  addHeading(out, report.companyName, report.title, report.dates, kPageWidth);
  addLine(out, padded("DATE", 11) + rightAligned("TN", 4) + "  " + padded("DESCRIPTION", 20) +
                   rightAligned("AMOUNT", amountWidth) + rightAligned("DEBIT", 7) +
                   rightAligned("CREDIT", 7) +
                   (running ? rightAligned("BALANCE", balanceWidth) : ""));
  for (const RegisterLine& line : report.lines) {
    std::string text = padded(isoDate(line.date), 11) +
                       rightAligned(std::to_string(line.transaction), 4) + "  " +
                       padded(line.description, 20) + amountIn(line.amount, amountWidth) +
                       rightAligned(line.debitAccount, 7) + rightAligned(line.creditAccount, 7);
    if (line.balance) text += amountIn(*line.balance, balanceWidth);
    addLine(out, text);
  }
  return out;
}

}  // namespace brambledge
