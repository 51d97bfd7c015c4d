// SafeStrToInt over arbitrary bytes; decimal and hexadecimal texts are checked against
// strtoll / strtoull.
#include <cstdlib>
#include <string>

#include "settings/MyFunc.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

bool AllOf(std::string_view s, bool (*pred)(char)) {
  for (char c : s)
    if (!pred(c)) return false;
  return !s.empty();
}
bool Dec(char c) { return c >= '0' && c <= '9'; }
bool Hex(char c) { return Dec(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// What the text must give, when it is short enough for the C library to judge; nullopt
// otherwise.
std::optional<int32_t> Expected(std::string_view text) {
  size_t pos = text.find_first_not_of(' ');
  if (pos == std::string_view::npos) return 0;
  bool negative = false;
  if (text[pos] == '+' || text[pos] == '-') negative = text[pos++] == '-';
  std::string_view rest = text.substr(pos);
  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (!rest.starts_with(prefix)) continue;
    const std::string digits(rest.substr(prefix.size()));
    if (!AllOf(digits, Hex)) return 0;
    if (digits.size() > 15) return std::nullopt;
    const unsigned long long v = std::strtoull(digits.c_str(), nullptr, 16);
    // The sign has no effect on a hexadecimal value.
    return v > 0xFFFFFFFFull ? 0 : static_cast<int32_t>(static_cast<uint32_t>(v));
  }
  const std::string digits(rest);
  if (!AllOf(digits, Dec)) return 0;
  if (digits.size() > 18) return std::nullopt;
  long long v = std::strtoll(digits.c_str(), nullptr, 10);
  if (negative) v = -v;
  return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int32_t value = k208::SafeStrToInt(text);
  if (const std::optional<int32_t> expected = Expected(text)) K208_CHECK(value == *expected);
  K208_CHECK(k208::SafeStrToInt(k208::FormatInteger(value)) == value);
  return 0;
}
