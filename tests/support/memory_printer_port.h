// A printer port that keeps the bytes in memory, for tests and fuzz targets
// that read back what was printed.
#pragma once

#include <string>
#include <string_view>

#include "services/printer.h"

namespace brambledge::testing {

class MemoryPrinterPort : public PrinterPort {
 public:
  int send(std::string_view bytes) override {
    bytes_.append(bytes);
    return 0;
  }
  int lineEnded() override { return 0; }
  int flush() override { return 0; }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace brambledge::testing
