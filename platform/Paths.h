#pragma once
// Where the program is and where Windows is.
#include <filesystem>
#include <string>
#include <string_view>

namespace k208 {

// path up to and including its last backslash, "" when it has none. A 0x5C that is the
// second byte of a double-byte character is no backslash.
std::string ProgramDirOf(std::string_view path);

#ifdef _WIN32
// The running executable's full path, whatever its length, in UTF-16: the files are
// reached through it whatever the folder's name.
std::filesystem::path ProgramPath();
// The Windows folder as the system reports it (no backslash added), code page 932, a
// text for k208.dat; "" when it cannot.
std::string GetWindowsFolder();
#endif

}  // namespace k208
