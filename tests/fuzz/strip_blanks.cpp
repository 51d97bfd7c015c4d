// StripBlanks over arbitrary bytes: no blank, control byte or full-width space is left,
// nothing is added, and a second pass changes nothing.
#include <string>

#include "settings/MyFunc.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string out = k208::StripBlanks(text);
  K208_CHECK(out.size() <= text.size());
  for (size_t i = 0; i < out.size();) {
    const auto byte = static_cast<unsigned char>(out[i]);
    if (k208::IsLeadByte(byte) && i + 1 < out.size()) {
      K208_CHECK(out.compare(i, 2, "\x81\x40") != 0);
      i += 2;
    } else {
      K208_CHECK(byte > 0x20);
      ++i;
    }
  }
  K208_CHECK(k208::StripBlanks(out) == out);
  return 0;
}
