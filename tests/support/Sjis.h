#pragma once
// Tests write their Japanese texts in UTF-8 and turn them into the program's code page
// 932 bytes here, so a fixture reads as what a user would type.
#include <string>
#include <string_view>

namespace k208::test {

std::string Sjis(std::string_view utf8);
std::string Utf8(std::string_view sjis);

}  // namespace k208::test
