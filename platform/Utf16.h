#pragma once
// UTF-16 ⇄ UTF-8 and the console's code page, for command lines, consoles and messages
// (Windows). The program's own texts go through Cp932.h.
#include <string>
#include <string_view>

namespace k208 {

// A malformed sequence becomes U+FFFD.
std::wstring Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::wstring_view text);
// text in any code page, as the system converts by default (its best-fit look-alikes
// and its default character included).
std::string CodePageFromUtf16(std::wstring_view text, unsigned codePage);

}  // namespace k208
