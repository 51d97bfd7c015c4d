#pragma once
// Code page 932 ⇄ UTF-8 for printing to a terminal or reading a command line, in both
// builds.
#include <string>
#include <string_view>

namespace k208 {

// Bytes that form no code page 932 character come out as a replacement character.
std::string ToUtf8(std::string_view cp932);
// Characters that code page 932 cannot hold, and bytes that are no UTF-8, become "?".
std::string FromUtf8(std::string_view utf8);

}  // namespace k208
