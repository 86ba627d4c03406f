// Output shapes shared by the accounts summary, the income statement and the
// balance sheet: a block written to the screen and then, when printing, to
// the printer; the company name and date a report stands under; a run of
// amounts through a field mask ending a line, after a label or not.
#pragma once

#include <initializer_list>
#include <string_view>

#include "services/console.h"
#include "services/output_lines.h"

namespace brambledge {

// Calls writeBlock(Channel::kScreen), then writeBlock(Channel::kPrinter)
// when printing.
template <typename WriteBlock>
void toScreenAndPaper(bool printing, WriteBlock writeBlock) {
  writeBlock(Channel::kScreen);
  if (printing) writeBlock(Channel::kPrinter);
}

// What stands above a report: the company name as stored and the working
// date.
struct ReportHeading {
  std::string_view companyName;
  std::string_view date;
};

// Continues the current statement with the double-precision values laid out
// by the mask, one after another, and ends the line.
inline void printAmounts(Console& console, std::string_view mask,
                         std::initializer_list<double> values) {
  console.useMask(FieldMask(mask));
  std::size_t left = values.size();
  for (double value : values) {
    --left;
    console.printNumber(value, Precision::kDouble,
                        left == 0 ? ItemSeparator::kLineEnd : ItemSeparator::kAdjacent);
  }
}

// Begins a statement on `channel`: a tab to labelColumn, the label, a tab
// to amountColumn, where the amounts follow.
inline void beginLabelledLine(Console& console, Channel channel, int labelColumn,
                              std::string_view label, int amountColumn) {
  console.beginStatement(channel);
  console.tabTo(labelColumn);
  console.printText(label, ItemSeparator::kAdjacent);
  console.tabTo(amountColumn);
}

// A labelled line, then the values through the mask, ending the line.
inline void printLabelledAmounts(Console& console, Channel channel, int labelColumn,
                                 std::string_view label, int amountColumn, std::string_view mask,
                                 std::initializer_list<double> values) {
  beginLabelledLine(console, channel, labelColumn, label, amountColumn);
  printAmounts(console, mask, values);
}

}  // namespace brambledge
