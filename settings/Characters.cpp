/*
 * Searches and compares code page 932 texts by whole characters, taking the steps from one walk of
 * Characters.
 */
#include "settings/Characters.h"

namespace k208 {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool ContainsCharacter(std::string_view text, std::string_view character) {
  for (std::string_view c : Characters(text))
    if (c == character) return true;
  return false;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  size_t at = 0;
  for (std::string_view c : Characters(a)) {
    // Never cut short: both texts are equally long, so at + c.size() stays within b.
    const std::string_view other = b.substr(at, c.size());
    if (c.size() == 2 ? c != other : LowerAscii(c[0]) != LowerAscii(other[0])) return false;
    at += c.size();
  }
  return true;
}

}  // namespace k208
