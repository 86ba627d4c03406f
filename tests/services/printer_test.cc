#include "services/printer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_printer_port.h"

namespace brambledge {
namespace {

// A run of characters goes to paper as its characters would one by one,
// whether the run is taken whole or byte by byte.
TEST(Printer, ARunOfCharactersIsPrintedAsItsCharactersOneByOne) {
  const struct {
    const char* label;
    int column;  // printable characters already on the line
    std::string text;
  } cases[] = {
      {"a short run", 0, "ACCOUNT TOTAL IS "},
      {"a run that ends one short of the line's end", 60, std::string(19, 'P')},
      {"a run that fills the line", 60, std::string(20, 'P')},
      {"a run past the end of the line", 70, std::string(30, 'P')},
      {"a carriage return inside", 0, "ABCDEFGHIJ\rKLMN"},
      {"a form feed, not counted", 75, "\f1234567"},
      {"code 0 and code 31 in a long run", 10, std::string("ABCDEFGHIJK\0MNOPQ\x1FRS", 20)},
      {"bytes above 127", 78, "\x80\xC9\xFE\xFF\x7F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    testing::MemoryPrinterPort wholePort;
    testing::MemoryPrinterPort singlePort;
    Printer whole(wholePort);
    Printer single(singlePort);
    const std::string start(static_cast<std::size_t>(c.column), '.');
    for (Printer* printer : {&whole, &single}) printer->writeCharacters(start, {});
    whole.writeCharacters(c.text, {});
    for (char character : c.text) single.writeCharacters(std::string(1, character), {});
    EXPECT_EQ(wholePort.bytes(), singlePort.bytes());
    EXPECT_EQ(whole.column(), single.column());
  }
}

}  // namespace
}  // namespace brambledge
