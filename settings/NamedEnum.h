#pragma once
// Outcomes that can tell their names, for the lines a debug viewer shows:
//   K208_NAMED_ENUM(SaveOutcome, Written, TempNotCreated, WriteFailed, MoveFailed);
// declares the enum class and NameOf(SaveOutcome), which gives "WriteFailed" and so on.
// The names are the values' own spelling, so the two cannot drift apart.
#include <cstddef>
#include <string_view>

namespace k208 {

// The n-th name (from 0) of a comma-separated list; "" past its end.
constexpr std::string_view NthName(std::string_view list, size_t n) {
  for (;; --n) {
    const size_t comma = list.find(',');
    std::string_view name = list.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (n == 0) return name;
    if (comma == std::string_view::npos) return {};
    list.remove_prefix(comma + 1);
  }
}

}  // namespace k208

#define K208_NAMED_ENUM(Name, ...)                                  \
  enum class Name { __VA_ARGS__ };                                  \
  constexpr std::string_view NameOf(Name value) {                   \
    return ::k208::NthName(#__VA_ARGS__, static_cast<size_t>(value)); \
  }
