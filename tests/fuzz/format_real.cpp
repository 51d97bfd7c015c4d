// FormatReal → SafeStrToFloat for any finite double, taken bit for bit from the input.
#include <bit>
#include <cmath>
#include <cstring>

#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (; size >= 8; data += 8, size -= 8) {
    uint64_t bits;
    std::memcpy(&bits, data, 8);
    const double v = std::bit_cast<double>(bits);
    if (std::isfinite(v)) k208::fuzz::CheckFormatRealReadsBack(v);
  }
  return 0;
}
