// SplitFields over arbitrary bytes with 1, 2, 4, 8 and 9 slots: the count does not
// depend on the slots, fewer slots get the same first fields, slots beyond the fields
// keep the caller's text, and no field is longer than the text.
#include <array>
#include <string>
#include <vector>

#include "settings/MyFunc.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string untouched = "\x01untouched";

  std::vector<std::string> widest(9, untouched);
  const int count = k208::SplitFields(text, widest);
  K208_CHECK(count >= 0);
  K208_CHECK(static_cast<size_t>(count) <= text.size() + 1);
  for (size_t i = 0; i < widest.size(); ++i) {
    if (i < static_cast<size_t>(count)) {
      K208_CHECK(widest[i].size() <= text.size());
    } else {
      K208_CHECK(widest[i] == untouched);
    }
  }

  for (size_t k : {1, 2, 4, 8}) {
    std::vector<std::string> slots(k, untouched);
    K208_CHECK(k208::SplitFields(text, slots) == count);
    for (size_t i = 0; i < k; ++i) K208_CHECK(slots[i] == widest[i]);
  }
  return 0;
}
