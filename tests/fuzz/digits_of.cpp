// DigitsOf over arbitrary bytes: ASCII digits only, no more than the text holds, and a
// second pass changes nothing.
#include <algorithm>
#include <string>

#include "settings/MyFunc.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string out = k208::DigitsOf(text);
  K208_CHECK(std::all_of(out.begin(), out.end(), [](char c) { return c >= '0' && c <= '9'; }));
  K208_CHECK(static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
               return c >= '0' && c <= '9';
             })) >= out.size());
  K208_CHECK(k208::DigitsOf(out) == out);
  return 0;
}
