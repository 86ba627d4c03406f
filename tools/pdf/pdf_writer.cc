#include "pdf_writer.h"

#include <hpdf.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/command_error.h"
#include "services/cp437.h"

namespace brambledge {
namespace {

// libharu reports failures to a handler and then returns an error status;
// the handler keeps the first one so the caller can turn it into a message.
struct HaruFailure {
  HPDF_STATUS error = HPDF_OK;
  HPDF_STATUS detail = 0;
};

void HPDF_STDCALL keepFirstFailure(HPDF_STATUS error, HPDF_STATUS detail, void* userData) {
  auto& failure = *static_cast<HaruFailure*>(userData);
  if (failure.error != HPDF_OK) return;
  failure.error = error;
  failure.detail = detail;
}

class HaruDocument {
 public:
  HaruDocument() : doc_(HPDF_New(keepFirstFailure, &failure_)) {
    if (doc_ == nullptr) throw refusal("cannot start a PDF document: out of memory");
  }
  ~HaruDocument() { HPDF_Free(doc_); }
  HaruDocument(const HaruDocument&) = delete;
  HaruDocument& operator=(const HaruDocument&) = delete;

  HPDF_Doc get() const { return doc_; }

  // Throws CommandError about `doing` when a libharu call has failed so far.
  void check(const std::string& doing) const {
    if (failure_.error == HPDF_OK) return;
    char codes[64];
    std::snprintf(codes, sizeof codes, "libharu error 0x%04X, detail %u",
                  static_cast<unsigned>(failure_.error), static_cast<unsigned>(failure_.detail));
    throw refusal("cannot " + doing + " (" + codes + ")");
  }

 private:
  HaruFailure failure_;  // declared first: the handler holds its address from the start
  HPDF_Doc doc_;
};

// libharu's character map for text extraction (ToUnicode) says nothing
// useful and is malformed: PDF readers warn about it. Each character's code
// in the text is its Unicode value, which this map says, 256 codes a range.
std::string identityToUnicodeMap() {
  std::vector<std::string> ranges;
  for (int high = 0; high <= 0xFF; ++high) {
    if (high >= 0xD8 && high <= 0xDF) continue;  // surrogates are no characters
    char range[32];
    std::snprintf(range, sizeof range, "<%02X00> <%02XFF> <%02X00>\n", high, high, high);
    ranges.push_back(range);
  }
  std::string map =
      "/CIDInit /ProcSet findresource begin\n"
      "12 dict begin\n"
      "begincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n"
      "/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  constexpr std::size_t kRangesPerBlock = 100;  // the most one block may hold
  for (std::size_t first = 0; first < ranges.size(); first += kRangesPerBlock) {
    const std::size_t count = std::min(kRangesPerBlock, ranges.size() - first);
    map += std::to_string(count) + " beginbfrange\n";
    for (std::size_t i = first; i < first + count; ++i) map += ranges[i];
    map += "endbfrange\n";
  }
  return map +
         "endcmap\n"
         "CMapName currentdict /CMap defineresource pop\n"
         "end\n"
         "end\n";
}

void replaceToUnicodeMap(HaruDocument& document, HPDF_Font font) {
  const auto map = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT));
  if (map == nullptr || map->stream == nullptr) {
    throw refusal("cannot find the font's character map in libharu's PDF");
  }
  HPDF_MemStream_FreeData(map->stream);
  HPDF_Stream_WriteStr(map->stream, identityToUnicodeMap().c_str());
  document.check("write the font's character map");
}

// The font at the size that puts one character in each column.
struct PrinterFont {
  HPDF_Font font;
  double size;
  // From the bottom of a line's 1/6 inch band up to its baseline.
  double baselineLift;
};

PrinterFont loadPrinterFont(HaruDocument& document, const std::filesystem::path& fontFile) {
  HPDF_UseUTFEncodings(document.get());
  HPDF_SetCurrentEncoder(document.get(), "UTF-8");
  const char* name = HPDF_LoadTTFontFromFile(document.get(), fontFile.c_str(), HPDF_TRUE);
  document.check("load the font " + fontFile.string());
  HPDF_Font font = HPDF_GetFont(document.get(), name, "UTF-8");
  document.check("use the font " + fontFile.string());
  replaceToUnicodeMap(document, font);
  // The advance is measured in the widths the PDF itself carries (1/1000 em),
  // so viewers step exactly one column per character.
  const HPDF_INT advance = HPDF_Font_GetUnicodeWidth(font, 'M');
  if (advance <= 0) throw refusal("cannot measure the width of the font " + fontFile.string());
  const double size = kCharacterPitch * 1000 / advance;
  // Lifting the baseline by the font's descent keeps every glyph's descender
  // inside its line's band.
  return {font, size, -HPDF_Font_GetDescent(font) * size / 1000};
}

void drawSheet(HaruDocument& document, const PrinterFont& font, const PrintedSheet& sheet) {
  HPDF_Page page = HPDF_AddPage(document.get());
  document.check("add a page");
  HPDF_Page_SetWidth(page, kPageWidth);
  HPDF_Page_SetHeight(page, kPageHeight);
  HPDF_Page_BeginText(page);
  HPDF_Page_SetFontAndSize(page, font.font, font.size);
  for (int line = 0; line < kLinesPerSheet; ++line) {
    const std::string& printed = sheet.lines[line];
    if (printed.empty()) continue;
    const double baseline = kPageHeight - kTopMargin - (line + 1) * kLinePitch + font.baselineLift;
    HPDF_Page_TextOut(page, kLeftMargin, baseline, cp437ToUtf8(printed).c_str());
  }
  HPDF_Page_EndText(page);
  document.check("draw a page");
}

std::string savedBytes(HaruDocument& document) {
  HPDF_SaveToStream(document.get());
  document.check("lay out the PDF");
  std::string bytes(HPDF_GetStreamSize(document.get()), '\0');
  auto size = static_cast<HPDF_UINT32>(bytes.size());
  HPDF_ReadFromStream(document.get(), reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
  document.check("read back the PDF");
  bytes.resize(size);
  return bytes;
}

}  // namespace

std::string renderSheetsAsPdf(const std::vector<PrintedSheet>& sheets, const std::string& title,
                              const std::filesystem::path& fontFile) {
  HaruDocument document;
  HPDF_SetCompressionMode(document.get(), HPDF_COMP_ALL);
  const PrinterFont font = loadPrinterFont(document, fontFile);
  HPDF_SetInfoAttr(document.get(), HPDF_INFO_TITLE, title.c_str());
  HPDF_SetInfoAttr(document.get(), HPDF_INFO_CREATOR, "brambledge-pdf");
  document.check("set the PDF's title");
  for (const PrintedSheet& sheet : sheets) drawSheet(document, font, sheet);
  return savedBytes(document);
}

}  // namespace brambledge
