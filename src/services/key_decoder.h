// The bytes a terminal sends, as keys: characters in UTF-8 (or in the
// locale's own single-byte set) turned into their code page 437 bytes, the
// control keys, and escape sequences taken whole. A pure model: the terminal
// back end feeds it the bytes its terminal library did not recognise as a
// named key, and the moments when nothing more came.
//
// - A character arrives as its code page 437 byte (é as 0x82, £ as 0x9C);
//   one the set lacks is a key the PC does not have: a beep, and the
//   characters after it still arrive.
// - UTF-8 is taken whatever the locale says, since a terminal sends what it
//   sends; a byte that cannot be UTF-8 is read in the locale's single-byte
//   set when it has one (ISO-8859-1), else beeps.
// - Esc alone (nothing after it within the escape delay) is the Esc key;
//   Esc Esc is two. Esc with a character at once is an Alt key: one beep.
// - A control sequence (Esc [ with any number of parameters, or Esc O and one
//   byte) the library did not know is a key the program does not know: one
//   beep. A control string (OSC Esc ], DCS Esc P, SOS Esc X, PM Esc ^, APC
//   Esc _) is the terminal talking, not a key: taken silently up to its
//   terminator (Esc \, or BEL after OSC).
// - A sequence longer than kLongestSequence bytes beeps once and is taken
//   silently to its end; a pause in the middle of one ends it with a beep.
//   Nothing of any sequence ever reaches an answer.
// - Ctrl-J (what a terminal sends for Ctrl-Enter) only beeps; every other
//   byte below 128 is the key keyFromByte gives.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "services/keys.h"

namespace brambledge {

class KeyDecoder {
 public:
  // The bytes of a sequence after its Esc that are taken before it is cut
  // off with a beep.
  static constexpr std::size_t kLongestSequence = 4096;

  // What the bytes 128 to 255 stand for in the locale's single-byte
  // character set (index 0 for byte 128), 0 for a byte without a meaning;
  // all 0 for a locale in UTF-8 or in ASCII.
  using UpperHalf = std::array<char32_t, 128>;

  explicit KeyDecoder(const UpperHalf& upperHalf = {}) : upperHalf_(upperHalf) {}

  // Takes the next byte from the terminal; the keys it completes become
  // ready.
  void takeByte(std::uint8_t byte);

  // Nothing came within the escape delay (or a named key came): what is
  // unfinished ends, a lone Esc as the Esc key.
  void pause();

  // True while a key is unfinished: the caller waits at most the escape
  // delay for the next byte, then calls pause().
  bool midKey() const { return state_ != State::kGround || pendingLength_ > 0; }

  bool hasKey() const { return !ready_.empty(); }
  // The oldest ready key; requires hasKey().
  Key nextKey();

 private:
  enum class State {
    kGround,
    kEscape,            // Esc taken: what follows says what it was
    kControlSequence,   // Esc [ and its parameters
    kSingleShift,       // Esc O: one byte follows
    kControlString,     // OSC, DCS, SOS, PM or APC, up to its terminator
    kControlStringEsc,  // an Esc inside a control string
  };

  void takeInGround(std::uint8_t byte);
  void takeAfterEscape(std::uint8_t byte);
  void takeInSequence(std::uint8_t byte);
  void takeUtf8(std::uint8_t byte);
  void finishSequence(bool beeps);
  void dropPendingUtf8();
  void deliverCharacter(char32_t codePoint);
  void deliver(Key key);

  UpperHalf upperHalf_;
  std::deque<Key> ready_;
  State state_ = State::kGround;
  bool stringEndsAtBell_ = false;  // an OSC string, which BEL also ends
  std::size_t sequenceLength_ = 0;
  bool cutOff_ = false;        // the sequence beeped as too long; the rest goes silently
  bool altCharacter_ = false;  // the character being assembled came after an Esc
  std::array<std::uint8_t, 4> pending_{};  // a UTF-8 character's bytes so far
  std::size_t pendingLength_ = 0;
  std::size_t expectedLength_ = 0;
};

}  // namespace brambledge
