#pragma once
// Where the program is and where Windows is.
#include <filesystem>
#include <string>

namespace k208 {

// The running executable's full path, whatever its length, in UTF-16: the files are
// reached through it whatever the folder's name.
std::filesystem::path ProgramPath();
// The Windows folder as the system reports it (no backslash added), code page 932, a
// text for k208.dat; "" when it cannot.
std::string GetWindowsFolder();
// Where a file name proper begins: past its last colon, which ends a drive or stream name
// ("C:prog.exe", "a.b:prog") and never starts an extension.
size_t FileNameStartOf(const std::filesystem::path::string_type& fileName);

}  // namespace k208
