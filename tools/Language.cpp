/*
 * Keeps the chosen language in one variable shared by the whole process; Say reads it afresh on
 * each call.
 */
#include "tools/Language.h"

namespace k208::cadsim {
namespace {
Language current = Language::English;
}

void SetLanguage(Language language) { current = language; }
Language CurrentLanguage() { return current; }

std::string Say(std::string_view english, std::string_view japanese) {
  return std::string(current == Language::Japanese ? japanese : english);
}

}  // namespace k208::cadsim
