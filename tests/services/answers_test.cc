/*
 * Pins down how a typed line becomes an answer. The parsing tests hand single lines to parseAnswer
 * and check the status, then the value if the line was accepted. The last test drives a whole
 * Console from scripted keys and compares the screen's transcript, so it also covers asking again
 * after a refused line.
 */
#include "services/answers.h"

#include <gtest/gtest.h>

#include "services/console.h"
#include "support/memory_printer_port.h"
#include "support/scripted_back_end.h"

namespace brambledge::testing {
namespace {

using Status = ParsedAnswer::Status;

// Blanks outside quotes are dropped and blanks inside are kept. A comma counts as text only within
// quotes; outside them the line is refused.
TEST(ParseAnswer, TextForms) {
  struct Case {
    const char* label;
    std::string line;
    Status status;
    std::string text;
  } cases[] = {
      {"blanks around", " E ", Status::kAccepted, "E"},
      {"leading tab", "\tAB", Status::kAccepted, "AB"},
      {"comma after", "E,", Status::kRedo, ""},
      {"quoted comma", "\"A,B\"", Status::kAccepted, "A,B"},
      {"quoted keeps blanks", "\" A \"  ", Status::kAccepted, " A "},
      {"quote without end", "\"AB", Status::kAccepted, "AB"},
      {"letter after quote", "\"A\" B", Status::kRedo, ""},
      {"empty", "", Status::kAccepted, ""},
      {"all blanks", "   ", Status::kAccepted, ""},
      {"case kept", "e", Status::kAccepted, "e"},
  };
  for (const Case& c : cases) {
    ParsedAnswer answer = parseAnswer(c.line, AnswerKind::kText);
    EXPECT_EQ(answer.status, c.status) << c.label;
    if (c.status == Status::kAccepted) {
      EXPECT_EQ(answer.text, c.text) << c.label;
    }
  }
}

TEST(ParseAnswer, NumberForms) {
  struct Case {
    const char* label;
    std::string line;
    AnswerKind kind;
    Status status;
    double number;
  } cases[] = {
      {"blanks inside", "12 34", AnswerKind::kInteger, Status::kAccepted, 1234},
      {"letters after", "12AB", AnswerKind::kInteger, Status::kRedo, 0},
      {"empty", "", AnswerKind::kInteger, Status::kAccepted, 0},
      {"half up", "2.5", AnswerKind::kInteger, Status::kAccepted, 3},
      {"half down", "-2.5", AnswerKind::kInteger, Status::kAccepted, -3},
      {"too big", "32768", AnswerKind::kInteger, Status::kOverflow, 0},
      {"lowest", "-32768", AnswerKind::kInteger, Status::kAccepted, -32768},
      {"1.6", "1.6", AnswerKind::kInteger, Status::kAccepted, 2},
      {"single rounds", "0.1", AnswerKind::kSingle, Status::kAccepted, static_cast<double>(0.1f)},
      {"huge exponent", "1E99", AnswerKind::kSingle, Status::kOverflow, 0},
      {"letter", "E", AnswerKind::kSingle, Status::kRedo, 0},
      {"trailing blanks", "7  ", AnswerKind::kSingle, Status::kAccepted, 7},
  };
  for (const Case& c : cases) {
    ParsedAnswer answer = parseAnswer(c.line, c.kind);
    EXPECT_EQ(answer.status, c.status) << c.label;
    if (c.status == Status::kAccepted) {
      // Exact comparison works because the expected 0.1 is rounded to single precision first, as
      // the answer is.
      EXPECT_EQ(answer.number, c.number) << c.label;
    }
  }
}

TEST(Ask, RefusalShowsRedoAndTheWholePromptAgain) {
  ScriptedBackEnd backEnd(typed("E,\nYES\n32768\n5\n"));
  MemoryPrinterPort printer;
  Console console(backEnd, printer);
  Transcript transcript;
  // The observer has to be in place before the first question, or the transcript would lack its
  // start.
  console.screen().setObserver(&transcript);
  EXPECT_EQ(console.askText("ANSWER", true), "YES");
  EXPECT_EQ(console.askInteger("N ", false), 5);
  // The first prompt gets a question mark and a blank, the second is shown as given. A number out
  // of range puts Overflow before the usual redo line.
  EXPECT_EQ(transcript.text(),
            "ANSWER? E,\n?Redo from start\nANSWER? YES\n"
            "N 32768\nOverflow\n?Redo from start\nN 5\n");
}

}  // namespace
}  // namespace brambledge::testing
