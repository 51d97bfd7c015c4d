#pragma once
// Paths held as code page 932 texts (ProgramDir, EditorPath, the Windows folder as the
// system reports it). A separator counts only as a character of its own: 表 (0x95 0x5C)
// ends in the byte of a backslash and is none.
#include <string>
#include <string_view>

namespace k208 {

// The path up to and including its last character that is one of separators; "" when
// it has none.
std::string_view FolderPartOf(std::string_view path, std::string_view separators = "\\");

// folder with a backslash appended unless its last character is one.
std::string WithBackslash(std::string_view folder);

}  // namespace k208
