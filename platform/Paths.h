#pragma once
// Where the program is and where Windows is, as code page 932 paths.
#include <string>
#include <string_view>

namespace k208 {

// path up to and including its last backslash, "" when it has none. A 0x5C that is the
// second byte of a double-byte character is no backslash.
std::string ProgramDirOf(std::string_view path);

#ifdef _WIN32
// The running executable's full path, whatever its length.
std::string ProgramPath();
// The Windows folder as the system reports it (no backslash added); "" when it cannot.
std::string GetWindowsFolder();
#endif

}  // namespace k208
