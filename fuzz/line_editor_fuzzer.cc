// Answers typed into the console under random key sequences: printable and
// control characters, Enter, the editing keys, Tab, Esc, Ins, beeping keys
// and breaks, at prompts of every length, one prompt after another until the
// keys run out. Properties, checked at every wait for a key: the line holds
// at most 255 characters, the editor's cursor lies inside it, and the screen
// cursor stays on the scrolling rows; a run ends only by a break.
//
// Input: each byte is a key as typed (keyFromByte, with '\n' as Enter); a
// zero byte makes the next byte one of the keys that have no byte of their
// own. The first byte sets the length of the first prompt.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "private_folder.h"
#include "services/console.h"
#include "services/fatal.h"
#include "services/keys.h"
#include "services/printer.h"
#include "support/break_request.h"
#include "support/memory_printer_port.h"

namespace {

using brambledge::Key;
using brambledge::KeyCode;

constexpr KeyCode kKeysWithoutByte[] = {
    KeyCode::kDelete,     KeyCode::kLeft,   KeyCode::kRight,        KeyCode::kEnd,
    KeyCode::kEraseToEnd, KeyCode::kInsert, KeyCode::kOtherSpecial, KeyCode::kBreak,
};

// A prompt text long enough to wrap over several rows when cut long.
constexpr std::string_view kPromptText =
    "ENTER TRANSACTION DATE (EXIT=E)      ENTER AMOUNT                     "
    "ACCOUNT CREDITED                 WHAT IS FILE NUMBER";

class FuzzedKeys : public brambledge::ConsoleBackEnd {
 public:
  explicit FuzzedKeys(std::string_view bytes) : bytes_(bytes) {}

  Key waitForKey(const brambledge::Console& console) override {
    checkConsole(console);
    if (bytes_.empty()) return Key::of(KeyCode::kEndOfInput);
    const auto byte = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    if (byte == '\n') return Key::of(KeyCode::kEnter);
    if (byte != 0 || bytes_.empty()) return brambledge::keyFromByte(byte);
    const auto choice = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return Key::of(kKeysWithoutByte[choice % std::size(kKeysWithoutByte)]);
  }

  void beep() override {}

 private:
  static void checkConsole(const brambledge::Console& console) {
    const brambledge::Screen& screen = console.screen();
    FUZZ_CHECK(screen.row() >= 1 && screen.row() <= brambledge::kScrollingRows);
    FUZZ_CHECK(screen.column() >= 1 && screen.column() <= brambledge::kScreenColumns);
    const brambledge::LineEditor* editor = console.lineEditor();
    FUZZ_CHECK(editor != nullptr);
    FUZZ_CHECK(editor->text().size() <= brambledge::kMaxAnswerLength);
    FUZZ_CHECK(editor->cursor() <= editor->text().size());
  }

  std::string_view bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brambledge::fuzzing::privateFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::size_t promptLength = data[0] % (kPromptText.size() + 1);
  FuzzedKeys keys(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  brambledge::testing::MemoryPrinterPort printer;
  brambledge::Console console(keys, printer);
  brambledge::testing::clearBreakRequest();
  try {
    for (int answer = 0;; ++answer) {
      const std::string_view prompt = kPromptText.substr(0, promptLength);
      const bool questionMark = answer % 2 == 0;
      switch (answer % 3) {
        case 0:
          FUZZ_CHECK(console.askText(prompt, questionMark).size() <= brambledge::kMaxAnswerLength);
          break;
        case 1:
          console.askInteger(prompt, questionMark);
          break;
        case 2:
          console.askSingle(prompt, questionMark);
          break;
      }
      promptLength = (promptLength * 7 + 13) % (kPromptText.size() + 1);
    }
  } catch (const brambledge::ProgramStop& stop) {
    FUZZ_CHECK(stop.kind() == brambledge::ProgramStop::Kind::kBreak);
  }
  return 0;
}
