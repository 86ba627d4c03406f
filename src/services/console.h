// The console: the screen and the printer channel with their output
// statements, print zones, tabs and fit rule, formatted items through field
// masks, and prompted answers read with the line editor.
//
// The console is a model: it does no terminal I/O. A ConsoleBackEnd shows it
// and supplies the keys; a PrinterPort takes the printer's bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/answers.h"
#include "services/call_site.h"
#include "services/field_mask.h"
#include "services/keys.h"
#include "services/line_editor.h"
#include "services/numbers.h"
#include "services/printer.h"
#include "services/screen.h"

namespace brambledge {

enum class Channel { kScreen, kPrinter };

// What follows an item of an output statement.
enum class ItemSeparator {
  kNextZone,  // a move to the start of the next 14-column print zone
  kAdjacent,  // nothing: the next item follows directly
  kLineEnd,   // a line end; the last item of a statement
};

inline constexpr int kZoneWidth = 14;

class Console : private PaperFollower {
 public:
  Console(ConsoleBackEnd& backEnd, PrinterPort& printerPort);

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Blanks the screen and homes the cursor.
  void clearScreen();

  // Moves the cursor. Outside rows 1 to 25 or columns 1 to 80 is the fatal
  // "Illegal function call".
  void locate(int row, int column, CallSite where = {});

  // Starts an output statement on a channel; ends any mask in use. Prints
  // nothing: a statement continues where the last one left the position.
  // Printer failures during the statement are fatal at `where`.
  void beginStatement(Channel channel, CallSite where = {});

  // A text item (each byte one character) and a number item (its plain
  // number text and one blank), then the separator. Without a mask the fit
  // rule applies: an item that does not fit in the rest of a line that has
  // something on it starts a new line. With a mask the item is laid out by
  // the mask and its characters go out under the channel's wrap rules only.
  void printText(std::string_view text, ItemSeparator separator);
  void printNumber(double value, Precision precision, ItemSeparator separator);

  // Characters laid out by masks beforehand (MaskWalk), then the separator:
  // they go out under the channel's wrap rules only, as a masked item's do,
  // so a line laid out once prints alike on the screen and on paper.
  void printLaidOut(std::string_view characters, ItemSeparator separator);
  // The same for characters the caller knows to be printable ASCII only
  // (isPlainText), which are then not looked at again.
  void printPlainLaidOut(std::string_view characters, ItemSeparator separator);

  // Moves the output position of the statement's channel to a 1-based
  // column, starting a new line first when the position is already past it.
  void tabTo(int column);

  // Lays out the following items of the current statement, on its channel,
  // by the mask.
  void useMask(std::string_view mask);

  // Shows the prompt (and "? " when showQuestionMark), reads a line with the
  // line editor, ends the line and converts it. A line of the wrong form
  // brings "?Redo from start" (after "Overflow" for a number out of range)
  // and the whole prompt again. A break ends the program (ProgramStop).
  ParsedAnswer ask(std::string_view prompt, bool showQuestionMark, AnswerKind kind);
  std::string askText(std::string_view prompt, bool showQuestionMark);
  std::int16_t askInteger(std::string_view prompt, bool showQuestionMark);
  float askSingle(std::string_view prompt, bool showQuestionMark);

  // Puts everything printed so far on paper; done before every wait for a
  // key, and by the program's end and stop. A printer failure is fatal at
  // the last statement.
  //
  // The paper may be written in pieces, behind the screen. When a write to
  // it fails, the screen is taken back to how it stood when the paper line
  // that failed ended (its journal), and the back end's output with it, so
  // that nothing shown is ahead of that line when the stop's message comes.
  void flushPrinter();

  // Writes text on the screen by the character rules, "\n" as a line end:
  // for the program's last words (the fatal stop's message).
  void showOnScreen(std::string_view text);

  const Screen& screen() const { return screen_; }
  Screen& screen() { return screen_; }

  // The line being edited while an answer is read, for back ends that show
  // the cursor larger in insert mode; nullptr otherwise.
  const LineEditor* lineEditor() const { return editor_ ? &*editor_ : nullptr; }

  // Caps Lock as the keyboard has it; start-up switches it on, and the
  // Caps Lock key of a back end switches it while an answer is read.
  bool capsLock() const { return capsLock_; }
  void setCapsLock(bool on) { capsLock_ = on; }

 private:
  int channelColumn() const;  // 0-based
  void writeCharacters(std::string_view characters, bool knownPlain = false);
  void writeBlanks(int count);
  void writeLineEnd();
  void writeItem(std::string_view characters, bool fitRule, ItemSeparator separator,
                 bool knownPlain = false);
  std::string readLine();
  void showEditedLine(int startRow, int startColumn, std::size_t shownLength);
  Key nextKey();

  void paperBehind() override;
  void paperLineEnded() override;
  void paperCaughtUp() override;
  void paperFailed(std::optional<std::size_t> line) override;

  ConsoleBackEnd& backEnd_;
  Screen screen_;
  Printer printer_;
  Channel channel_ = Channel::kScreen;
  CallSite statementSite_;
  // The walks of the masks used last, each of which has found its fields
  // once: a report prints line after line through the same few masks.
  std::array<MaskWalk, 8> maskWalks_;
  std::size_t nextMaskSlot_ = 0;  // the slot a mask not among them takes
  MaskWalk* mask_ = nullptr;      // the statement's, while a mask is in use
  std::string maskedItem_;        // the characters of the item being printed
  std::optional<LineEditor> editor_;
  bool capsLock_ = false;
  // Where the screen and the back end's output stood at each paper line's
  // end since the paper fell behind.
  struct LineEndMarks {
    std::size_t screen;
    std::uint64_t output;
  };
  std::vector<LineEndMarks> lineEndMarks_;
};

}  // namespace brambledge
