// One-line output statements, the commonest shapes of the screens and
// reports: a text ending its line, from the current position or after a tab;
// and the prompt asked again until its answer fits a field.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "services/call_site.h"
#include "services/console.h"

namespace brambledge {

// beginStatement, then the text as one item ending the line.
inline void showLine(Console& console, Channel channel, std::string_view text,
                     CallSite where = {}) {
  console.beginStatement(channel, where);
  console.printText(text, ItemSeparator::kLineEnd);
}

// beginStatement, a tab to the 1-based column, then the text ending the line.
inline void showLineAt(Console& console, Channel channel, int column, std::string_view text,
                       CallSite where = {}) {
  console.beginStatement(channel, where);
  console.tabTo(column);
  console.printText(text, ItemSeparator::kLineEnd);
}

// The line a printed listing or report ends with: a form feed (byte 12),
// then the line end.
inline void showFormFeedLine(Console& console, CallSite where = {}) {
  showLine(console, Channel::kPrinter, "\f", where);
}

// Asks (without "? ") until the answer has at most `width` characters,
// showing `refusal` on a line of its own after each longer one. The answer
// is returned as typed: "E" and the empty answer are the caller's to judge.
inline std::string askFitting(Console& console, std::string_view prompt, std::size_t width,
                              std::string_view refusal) {
  for (;;) {
    std::string answer = console.askText(prompt, false);
    if (answer.size() <= width) return answer;
    showLine(console, Channel::kScreen, refusal);
  }
}

}  // namespace brambledge
