#include "services/key_decoder.h"

#include "services/cp437.h"

namespace brambledge {

namespace {

constexpr std::uint8_t kEscapeByte = 27;
constexpr std::uint8_t kBell = 7;

// The length of the UTF-8 character a byte starts; 0 when it starts none
// (ASCII, a continuation byte, or a lead byte no character may have).
std::size_t utf8Length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether `byte` may follow `lead` as the character's second byte: this
// leaves out overlong forms, surrogates and code points beyond U+10FFFF.
bool continuesLead(std::uint8_t lead, std::uint8_t byte) {
  switch (lead) {
    case 0xE0:
      return byte >= 0xA0 && byte <= 0xBF;
    case 0xED:
      return byte >= 0x80 && byte <= 0x9F;
    case 0xF0:
      return byte >= 0x90 && byte <= 0xBF;
    case 0xF4:
      return byte >= 0x80 && byte <= 0x8F;
    default:
      return byte >= 0x80 && byte <= 0xBF;
  }
}

bool continuation(std::uint8_t byte) { return byte >= 0x80 && byte <= 0xBF; }

char32_t decodeUtf8(const std::array<std::uint8_t, 4>& bytes, std::size_t length) {
  char32_t codePoint = bytes[0] & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
  return codePoint;
}

}  // namespace

Key KeyDecoder::nextKey() {
  const Key key = ready_.front();
  ready_.pop_front();
  return key;
}

void KeyDecoder::deliver(Key key) {
  if (altCharacter_) {
    // Alt with a character: one key the program does not know.
    altCharacter_ = false;
    key = Key::of(KeyCode::kOtherSpecial);
  }
  ready_.push_back(key);
}

// A character of the terminal's: 0 stands for a byte that means nothing.
void KeyDecoder::deliverCharacter(char32_t codePoint) {
  if (codePoint > 0 && codePoint < 0x80) {
    deliver(keyFromByte(static_cast<std::uint8_t>(codePoint)));
    return;
  }
  const int byte = codePoint == 0 ? -1 : unicodeToCp437(codePoint);
  deliver(byte < 0 ? Key::of(KeyCode::kOtherSpecial)
                   : Key::characterKey(static_cast<std::uint8_t>(byte)));
}

void KeyDecoder::takeByte(std::uint8_t byte) {
  switch (state_) {
    case State::kGround:
      takeInGround(byte);
      return;
    case State::kEscape:
      takeAfterEscape(byte);
      return;
    case State::kControlSequence:
    case State::kSingleShift:
    case State::kControlString:
    case State::kControlStringEsc:
      takeInSequence(byte);
      return;
  }
}

void KeyDecoder::takeInGround(std::uint8_t byte) {
  if (pendingLength_ > 0 || byte >= 0x80) {
    takeUtf8(byte);
    return;
  }
  if (byte == kEscapeByte) {
    state_ = State::kEscape;
    sequenceLength_ = 0;
    cutOff_ = false;
    return;
  }
  // Ctrl-J is what a terminal sends for Ctrl-Enter, a key that only beeps.
  deliver(byte == '\n' ? Key::of(KeyCode::kOtherSpecial) : keyFromByte(byte));
}

void KeyDecoder::takeAfterEscape(std::uint8_t byte) {
  state_ = State::kGround;
  switch (byte) {
    case kEscapeByte:
      // Esc pressed twice: each erases as Esc does.
      deliver(Key::of(KeyCode::kEscape));
      state_ = State::kEscape;
      return;
    case '[':
      state_ = State::kControlSequence;
      break;
    case 'O':
      state_ = State::kSingleShift;
      break;
    case ']':
    case 'P':
    case 'X':
    case '^':
    case '_':
      state_ = State::kControlString;
      stringEndsAtBell_ = byte == ']';
      break;
    default:
      if (byte >= 0x80) {
        altCharacter_ = true;
        takeUtf8(byte);
      } else {
        deliver(Key::of(KeyCode::kOtherSpecial));
      }
      return;
  }
  sequenceLength_ = 1;
}

void KeyDecoder::takeInSequence(std::uint8_t byte) {
  if (++sequenceLength_ > kLongestSequence && !cutOff_) {
    ready_.push_back(Key::of(KeyCode::kOtherSpecial));
    cutOff_ = true;
  }
  switch (state_) {
    case State::kControlSequence:
      // Parameters and intermediates run from blank to '?'; the final byte
      // is '@' to '~'. Anything else breaks the sequence off and counts anew.
      if (byte >= 0x20 && byte <= 0x3F) return;
      finishSequence(true);
      if (byte < 0x40 || byte > 0x7E) takeByte(byte);
      return;
    case State::kSingleShift:
      finishSequence(true);
      if (byte < 0x20 || byte > 0x7E) takeByte(byte);
      return;
    case State::kControlString:
      if (byte == kEscapeByte) {
        state_ = State::kControlStringEsc;
      } else if (byte == kBell && stringEndsAtBell_) {
        finishSequence(false);
      }
      return;
    case State::kControlStringEsc:
      // Esc \ is the string terminator; an Esc with anything else ends the
      // string too and starts a sequence of its own.
      finishSequence(false);
      if (byte != '\\') {
        state_ = State::kEscape;
        takeAfterEscape(byte);
      }
      return;
    case State::kGround:
    case State::kEscape:
      return;
  }
}

void KeyDecoder::finishSequence(bool beeps) {
  if (beeps && !cutOff_) ready_.push_back(Key::of(KeyCode::kOtherSpecial));
  state_ = State::kGround;
  cutOff_ = false;
}

void KeyDecoder::takeUtf8(std::uint8_t byte) {
  if (pendingLength_ == 0) {
    expectedLength_ = utf8Length(byte);
    if (expectedLength_ == 0) {
      deliverCharacter(upperHalf_[byte & 0x7F]);
      return;
    }
    pending_[0] = byte;
    pendingLength_ = 1;
    return;
  }
  const bool continues =
      pendingLength_ == 1 ? continuesLead(pending_[0], byte) : continuation(byte);
  if (!continues) {
    dropPendingUtf8();
    takeByte(byte);
    return;
  }
  pending_[pendingLength_++] = byte;
  if (pendingLength_ < expectedLength_) return;
  pendingLength_ = 0;
  deliverCharacter(decodeUtf8(pending_, expectedLength_));
}

// The bytes of a character that UTF-8 cannot finish: each read in the
// locale's single-byte set (a Latin-1 terminal's é then a letter), or a beep.
void KeyDecoder::dropPendingUtf8() {
  const std::size_t length = pendingLength_;
  pendingLength_ = 0;
  for (std::size_t i = 0; i < length; ++i) deliverCharacter(upperHalf_[pending_[i] & 0x7F]);
}

void KeyDecoder::pause() {
  dropPendingUtf8();
  altCharacter_ = false;
  if (state_ == State::kEscape) {
    ready_.push_back(Key::of(KeyCode::kEscape));
    state_ = State::kGround;
  } else if (state_ != State::kGround) {
    finishSequence(true);
  }
}

}  // namespace brambledge
