// SafeStrToFloat over arbitrary bytes: a finite value or FloatOverflowError, never
// anything else; a value read is written back by FormatReal and read again.
#include <cmath>
#include <string_view>

#include "settings/MyFunc.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  double value = 0.0;
  try {
    value = k208::SafeStrToFloat(text);
  } catch (const k208::FloatOverflowError&) {
    return 0;  // a magnitude beyond the double range: the one error that escapes
  }
  K208_CHECK(std::isfinite(value));
  k208::fuzz::CheckFormatRealReadsBack(value);
  return 0;
}
