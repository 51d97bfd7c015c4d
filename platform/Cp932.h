#pragma once
// Code page 932 ⇄ UTF-16, the one place where the program's byte strings meet the wide
// Win32 calls. Independent of the system's ANSI code page.
#include <cstddef>
#include <string>
#include <string_view>

namespace k208 {

std::wstring Wide(std::string_view cp932);
// The same, appended to out: many texts converted into one buffer.
void AppendWide(std::string_view cp932, std::wstring& out);
// A character that code page 932 cannot hold becomes "?" (no best-fit look-alikes).
std::string Narrow(std::wstring_view text);
// Whether Narrow keeps every character of text.
bool CanHoldInCp932(std::wstring_view text);
// 1 or 2: the bytes of the character that starts at byte `at` (< text.size()), walked as
// the program walks its texts everywhere (a lead byte at the very end stands alone).
size_t Cp932CharacterLength(std::string_view text, size_t at);

}  // namespace k208
