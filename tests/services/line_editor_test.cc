/*
 * Checks the editing of one input line, first on LineEditor alone and then through
 * Console::askText. The editor tests press keys and read the text, the cursor and the insert mode,
 * or the outcome that press returns. The console tests play a scripted list of keys through a back
 * end that records its screens and beeps, and then compare whole screen rows. A script has to end
 * the answer itself, since askText returns only once the line is accepted.
 */
#include "services/line_editor.h"

#include <gtest/gtest.h>

#include "services/console.h"
#include "support/memory_printer_port.h"
#include "support/scripted_back_end.h"

namespace brambledge::testing {
namespace {

// Presses the keys on a fresh editor whose line starts at column 1.
LineEditor edited(const std::vector<Key>& keys, int startColumn = 1) {
  LineEditor editor(startColumn);
  for (const Key& key : keys) editor.press(key);
  return editor;
}

// Puts the special keys after the typed text, so a case reads in the order the keys are pressed.
std::vector<Key> keys(std::string_view text, std::vector<Key> more = {}) {
  std::vector<Key> all = typed(text);
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

Key k(KeyCode code) { return Key::of(code); }

TEST(LineEditor, EditingKeys) {
  // The cursor is an index into the text, from 0 to its length. In the tab case "AB" starts in
  // column 1, so the cursor is in column 3; five blanks bring it to column 8, which is index 7.
  struct Case {
    const char* label;
    std::vector<Key> keys;
    std::string text;
    std::size_t cursor;
  } cases[] = {
      {"typing appends", keys("ABC"), "ABC", 3},
      {"backspace", keys("ABC", {k(KeyCode::kBackspace)}), "AB", 2},
      {"backspace at start", {k(KeyCode::kBackspace)}, "", 0},
      {"left then overwrite",
       keys("ABC", {k(KeyCode::kLeft), k(KeyCode::kLeft), Key::characterKey('X')}), "AXC", 2},
      {"insert mode", keys("AC", {k(KeyCode::kLeft), k(KeyCode::kInsert), Key::characterKey('B')}),
       "ABC", 2},
      {"delete at cursor", keys("ABC", {k(KeyCode::kLeft), k(KeyCode::kLeft), k(KeyCode::kDelete)}),
       "AC", 1},
      {"delete at end", keys("AB", {k(KeyCode::kDelete)}), "AB", 2},
      {"right stops at end", keys("AB", {k(KeyCode::kRight)}), "AB", 2},
      {"left stops at start", keys("A", {k(KeyCode::kLeft), k(KeyCode::kLeft)}), "A", 0},
      {"end", keys("AB", {k(KeyCode::kLeft), k(KeyCode::kLeft), k(KeyCode::kEnd)}), "AB", 2},
      {"erase to end",
       keys("ABCD", {k(KeyCode::kLeft), k(KeyCode::kLeft), k(KeyCode::kEraseToEnd)}), "AB", 2},
      {"escape erases all", keys("ABCD", {k(KeyCode::kEscape), Key::characterKey('Z')}), "Z", 1},
      {"tab to column 8", keys("AB", {k(KeyCode::kTab)}), "AB     ", 7},
      {"control letters",
       {Key::characterKey('A'), keyFromByte(18), Key::characterKey('B'), keyFromByte(14)},
       "AB",
       2},
  };
  for (const Case& c : cases) {
    LineEditor editor = edited(c.keys);
    EXPECT_EQ(editor.text(), c.text) << c.label;
    EXPECT_EQ(editor.cursor(), c.cursor) << c.label;
  }
}

TEST(LineEditor, TabCountsScreenColumnsFromThePrompt) {
  // The line starts in column 6: a tab from there reaches column 8.
  EXPECT_EQ(edited({k(KeyCode::kTab)}, 6).text(), "  ");
  // From a column that is a multiple of 8 it goes on to the next one.
  EXPECT_EQ(edited({k(KeyCode::kTab)}, 8).text(), std::string(8, ' '));
}

TEST(LineEditor, MovingKeysSwitchInsertOff) {
  for (KeyCode code : {KeyCode::kLeft, KeyCode::kRight, KeyCode::kEnd, KeyCode::kEraseToEnd,
                       KeyCode::kEscape, KeyCode::kEnter}) {
    // Each key gets its own editor, because the key before it has already switched insert off.
    LineEditor editor(1);
    editor.press(k(KeyCode::kInsert));
    // Without this check the test would also pass if the insert key did nothing.
    ASSERT_TRUE(editor.insertMode());
    editor.press(k(code));
    EXPECT_FALSE(editor.insertMode()) << static_cast<int>(code);
  }
}

TEST(LineEditor, TheLineHoldsAtMost255Characters) {
  LineEditor editor(1);
  for (int i = 0; i < 255; ++i) editor.press(Key::characterKey('A'));
  // The cursor is at the end of a full line, so the character is refused and the text stays as it
  // was.
  EXPECT_EQ(editor.press(Key::characterKey('B')), LineEditor::Outcome::kBeep);
  EXPECT_EQ(editor.text(), std::string(255, 'A'));
  // Inserting into a full line pushes the last character out.
  editor.press(k(KeyCode::kLeft));
  // Two steps left put the cursor at 253 of 255. The B goes in there, the two characters after it
  // move right, and the last one drops out, leaving 253 + 1 + 1 characters.
  editor.press(k(KeyCode::kLeft));
  editor.press(k(KeyCode::kInsert));
  EXPECT_EQ(editor.press(Key::characterKey('B')), LineEditor::Outcome::kEditing);
  EXPECT_EQ(editor.text(), std::string(253, 'A') + "BA");
}

TEST(LineEditor, SpecialKeysBeepAndBreakEnds) {
  LineEditor editor(1);
  EXPECT_EQ(editor.press(k(KeyCode::kOtherSpecial)), LineEditor::Outcome::kBeep);
  EXPECT_EQ(editor.press(k(KeyCode::kEnter)), LineEditor::Outcome::kAccepted);
  EXPECT_EQ(editor.press(keyFromByte(3)), LineEditor::Outcome::kBreak);
}

TEST(AskOnScreen, TheEditedLineIsShownWhereThePromptEnds) {
  // Going left twice and erasing to the end leaves "AB" of "ABCD". The special key adds the one
  // beep counted below without changing the line.
  std::vector<Key> script = keys("ABCD", {k(KeyCode::kLeft), k(KeyCode::kLeft),
                                          k(KeyCode::kEraseToEnd), k(KeyCode::kOtherSpecial)});
  script.push_back(k(KeyCode::kEnter));
  ScriptedBackEnd backEnd(script);
  MemoryPrinterPort printer;
  Console console(backEnd, printer);
  EXPECT_EQ(console.askText("NAME", true), "AB");
  std::string expected = "NAME? AB";
  // rowText gives the full 80 columns, so the expected text is padded. This also proves that the
  // erased "CD" is gone from the screen.
  expected.resize(80, ' ');
  EXPECT_EQ(console.screen().rowText(1), expected);
  EXPECT_EQ(console.screen().row(), 2);
  EXPECT_EQ(backEnd.beeps(), 1);
  // While "ABCD" was typed, the cursor followed the text.
  EXPECT_EQ(backEnd.screens()[4][0].substr(0, 10), "NAME? ABCD");
}

TEST(AskOnScreen, ALongAnswerWrapsAndScrollsOnTheLastRow) {
  ScriptedBackEnd backEnd(typed(std::string(100, 'Q') + "\n"));
  MemoryPrinterPort printer;
  Console console(backEnd, printer);
  // Starting on row 24 makes the answer scroll. The prompt and answer take 102 characters: 80 on
  // the first row and 22 on the second. The wrap moves the prompt up to row 23 and the line end
  // moves it to row 22, with the tail on row 23.
  console.locate(24, 1);
  EXPECT_EQ(console.askText("P ", false), std::string(100, 'Q'));
  // The line end after the answer scrolls once more.
  EXPECT_EQ(console.screen().rowText(22), "P " + std::string(78, 'Q'));
  std::string tail(22, 'Q');
  tail.resize(80, ' ');
  EXPECT_EQ(console.screen().rowText(23), tail);
  EXPECT_EQ(console.screen().row(), 24);
}

}  // namespace
}  // namespace brambledge::testing
