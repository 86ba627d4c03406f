/*
 * Turns bytes of the PC character set into Unicode code points and UTF-8 text, and code points
 * back into bytes. The glyph table is the one source: the UTF-8 table is built from it at compile
 * time, and the reverse lookup searches it. Text conversion runs through one writer, which fills a
 * buffer the caller has sized; the appending form provides that buffer, and the string form rests
 * on the appending one. The tables are constant, so no call depends on an earlier one.
 */
#include "services/cp437.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "services/byte_words.h"

namespace brambledge {

namespace {

// The glyph of every byte of the PC character set. Byte 0 shows as a blank.
constexpr std::array<char32_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// A code point below 0x10000 in UTF-8: one to three bytes.
struct Utf8Glyph {
  std::array<char, 3> bytes{};
  // Only the first `length` bytes belong to the glyph; the rest stay zero and must not be shown.
  std::uint8_t length = 0;
};

// The lead byte carries the high bits and each following byte six more. For example, 0x2665 takes
// the last branch and becomes E2 99 A5.
constexpr Utf8Glyph encodeUtf8(char32_t codePoint) {
  Utf8Glyph glyph;
  if (codePoint < 0x80) {
    glyph.bytes[0] = static_cast<char>(codePoint);
    glyph.length = 1;
  } else if (codePoint < 0x800) {
    glyph.bytes[0] = static_cast<char>(0xC0 | (codePoint >> 6));
    glyph.bytes[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
    glyph.length = 2;
  } else {
    glyph.bytes[0] = static_cast<char>(0xE0 | (codePoint >> 12));
    glyph.bytes[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    glyph.bytes[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    glyph.length = 3;
  }
  return glyph;
}

// Every glyph encoded once, when the program is compiled: the piped transcript
// converts every character written on the screen.
constexpr std::array<Utf8Glyph, 256> kUtf8Glyphs = [] {
  std::array<Utf8Glyph, 256> table;
  for (std::size_t byte = 0; byte < table.size(); ++byte) table[byte] = encodeUtf8(kGlyphs[byte]);
  return table;
}();

// Bytes 32 to 126 are their own glyphs, one byte each in UTF-8.
constexpr bool isPlainAscii(char byte) { return byte >= 0x20 && byte < 0x7F; }

}  // namespace

char32_t cp437ToUnicode(std::uint8_t byte) { return kGlyphs[byte]; }

std::string_view cp437GlyphUtf8(std::uint8_t byte) {
  // Bound by reference because the returned view points into the table entry; a view of a local
  // copy would dangle.
  const Utf8Glyph& glyph = kUtf8Glyphs[byte];
  return std::string_view(glyph.bytes.data(), glyph.length);
}

std::string cp437ToUtf8(std::uint8_t byte) { return std::string(cp437GlyphUtf8(byte)); }

std::string cp437ToUtf8(std::string_view bytes) {
  std::string out;
  appendCp437AsUtf8(out, bytes);
  return out;
}

// `bytes` must not view `out` itself, since the first resize may move or overwrite what it points
// to.
void appendCp437AsUtf8(std::string& out, std::string_view bytes) {
  const std::size_t start = out.size();
  // Grows to the longest possible result, three bytes for each input byte; the second resize cuts
  // it to what was written and keeps the text already there.
  out.resize(start + 3 * bytes.size());
  out.resize(start + writeCp437AsUtf8(bytes, out.data() + start));
}

std::size_t writeCp437AsUtf8(std::string_view bytes, char* out) {
  // Most texts are plain bytes only, and go as they stand.
  if (noWordHasOne(bytes, [](std::uint64_t word) {
        // These bounds must match isPlainAscii: a byte let through here is copied raw instead of
        // as its glyph.
        return anyByteBelow(word, 0x20) || anyByteAbove(word, 0x7E);
      })) {
    std::copy(bytes.begin(), bytes.end(), out);
    return bytes.size();
  }
  char* const start = out;
  for (char byte : bytes) {
    // Bytes from 128 up fail this test whether char is signed (they are negative) or unsigned
    // (they are too large).
    if (isPlainAscii(byte)) {
      *out++ = byte;
    } else {
      // All three bytes go, the room allows it; only the glyph's own count.
      const Utf8Glyph& glyph = kUtf8Glyphs[static_cast<std::uint8_t>(byte)];
      std::memcpy(out, glyph.bytes.data(), glyph.bytes.size());
      // The next glyph overwrites the filler bytes. "A" and byte 0x82 give 41 C3 A9, so 3 is
      // returned.
      out += glyph.length;
    }
  }
  return static_cast<std::size_t>(out - start);
}

std::string utf8(char32_t codePoint) {
  const Utf8Glyph glyph = encodeUtf8(codePoint);
  return std::string(glyph.bytes.data(), glyph.length);
}

int unicodeToCp437(char32_t codePoint) {
  // Besides being quick, this settles the blank, which is the glyph of both byte 0 and byte 32, as
  // 32.
  if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<int>(codePoint);
  // Starts at 1, so byte 0 is never an answer. Code point 0x7F gives -1, because byte 127 shows
  // another glyph.
  for (int byte = 1; byte < 256; ++byte) {
    if (kGlyphs[byte] == codePoint) return byte;
  }
  return -1;
}

}  // namespace brambledge
