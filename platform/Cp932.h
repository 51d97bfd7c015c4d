#pragma once
// Code page 932 ⇄ UTF-16, the one place where the program's byte strings meet the wide
// Win32 calls. Independent of the system's ANSI code page.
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

}  // namespace k208
