/*
 * Turns the bytes of an imported file into UTF-8, and UTF-8 text into PC characters, code points
 * or a form fit for messages. One decoder, nextCharacter, serves the UTF-8 check, pcTextOf and
 * codePointsOf, and visibleText reads through codePointsOf. On bytes it cannot decode it leaves
 * the position alone, so a caller that goes on must step past the byte itself or loop forever.
 * Nothing is kept between calls.
 */
#include "source_text.h"

#include <cstdio>
#include <optional>

#include "services/cp437.h"

namespace brambledge {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The next character of a UTF-8 text, moving `at` past it; none when the
// bytes there are not UTF-8 (overlong forms and surrogates included).
std::optional<char32_t> nextCharacter(std::string_view text, std::size_t& at) {
  // Through unsigned char, since a plain char may be signed and a byte such as 0xE9 would then
  // compare below 0x80.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  int length = 0;
  char32_t value = 0;
  // The smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is refused as
  // overlong.
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read;
  // callers keep `at` below the size, so the subtraction cannot wrap.
  if (text.size() - at < static_cast<std::size_t>(length)) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(at + i);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Six bits a byte: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  at += length;
  return value;
}

bool isUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (!nextCharacter(text, at)) return false;
  }
  return true;
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// A character in UTF-8, those beyond the 16-bit plane included.
std::string encoded(char32_t c) {
  if (c < 0x10000) return utf8(c);
  // U+1F600 comes out as F0 9F 98 80.
  return {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
          static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
}

}  // namespace

// UTF-16 after its byte order mark, little-endian or big-endian, in UTF-8;
// a lone surrogate becomes U+FFFD.
std::string utf8OfUtf16(std::string_view bytes, bool littleEndian) {
  const auto unit = [&](std::size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return littleEndian ? first | (second << 8) : (first << 8) | second;
  };
  std::string text;
  // Starts behind the two-byte mark; an odd byte at the end makes no unit and is left out.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
        unit(i + 2) <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600. The low half is then skipped
      // here, or the next turn would take it for a lone surrogate.
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    text += encoded(c);
  }
  return text;
}

std::string utf8OfFile(std::string_view bytes) {
  // The UTF-16 marks are looked for first: FF and FE never occur in UTF-8, so such a file would
  // otherwise end up read as Latin-1.
  if (bytes.starts_with("\xFF\xFE")) return utf8OfUtf16(bytes, true);
  if (bytes.starts_with("\xFE\xFF")) return utf8OfUtf16(bytes, false);
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  if (isUtf8(bytes)) return std::string(bytes);
  std::string text;
  // A Latin-1 character takes at most two bytes in UTF-8.
  text.reserve(bytes.size() * 2);
  for (const char c : bytes) text += utf8(static_cast<unsigned char>(c));
  return text;
}

PcText pcTextOf(std::string_view utf8) {
  PcText text;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto c = nextCharacter(utf8, at);
    if (!c) {  // not UTF-8 after all: the byte alone, without a form
      ++at;
      text.bytes += '?';
      ++text.questionMarks;
      continue;
    }
    // Tested before the PC lookup, so a control character is never counted as a question mark; CR
    // LF becomes two blanks.
    if (isControl(*c)) {
      text.bytes += ' ';
      continue;
    }
    const int byte = unicodeToCp437(*c);
    if (byte < 0) {
      text.bytes += '?';
      ++text.questionMarks;
    } else {
      text.bytes += static_cast<char>(byte);
    }
  }
  return text;
}

std::u32string codePointsOf(std::string_view utf8) {
  std::u32string text;
  for (std::size_t at = 0; at < utf8.size();) {
    if (const auto c = nextCharacter(utf8, at)) {
      text += *c;
    } else {
      text += static_cast<unsigned char>(utf8[at++]);
    }
  }
  return text;
}

std::string visibleText(std::string_view shown) {
  const auto invisible = [](char32_t c) {
    return isControl(c) || c == 0xA0 || c == 0xAD || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x2064) || c == 0x3000 ||
           c == 0xFEFF;
  };
  std::string text;
  for (const char32_t c : codePointsOf(shown)) {
    if (invisible(c)) {
      // Room enough: the highest character listed as invisible is U+FEFF, nine bytes with the
      // terminating null.
      char code[16];
      std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(c));
      text += code;
    } else {
      text += encoded(c);
    }
  }
  return text;
}

}  // namespace brambledge
