#pragma once
// What k208-cad-sim needs from the system beyond the settings layer: its arguments and
// its console in the terminal's encoding, the text of a system error, and the careless
// in-place writer the drawing transform stands for. SystemPosix.cpp and SystemWin.cpp
// hold the two builds' versions.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/FileAccess.h"

namespace k208::cadsim {

// The arguments after the program name, as UTF-8 (Windows: from the wide command line,
// whatever the console's code page).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// A path given on the command line (UTF-8) as the file layer names it: the bytes as
// they are natively, UTF-16 on Windows, so any folder name will do.
std::filesystem::path PathFromArgument(std::string_view utf8);
// A path of the file layer as UTF-8, for messages.
std::string PathForDisplay(const std::filesystem::path& path);

enum class Encoding { Auto, Utf8, Cp932 };
enum class Stream { Out, Err };
// Writes UTF-8 text: to a Windows console as characters; otherwise as bytes in the
// encoding asked for, Auto meaning UTF-8 natively and under Wine, the console's code page
// on Windows.
bool Print(Stream stream, std::string_view utf8, Encoding encoding = Encoding::Auto);

// The build's file access: the standard one natively, the Windows one with its share
// modes.
FileAccess& SystemFiles();
// The Windows folder as the system reports it; "" natively.
std::string ReportedWindowsFolder();
bool IsFolder(const std::filesystem::path& path);

// errno or GetLastError: cleared before a call whose failure is to be explained, read
// right after it. LastErrorText is "" when no error was recorded.
void ClearLastError();
std::string LastErrorText();

// Opens path for writing in place, as a careless writer does: created or truncated at
// open, held open while written, others may read it meanwhile. An open refused because
// another program holds the file (on Windows, a reader that keeps writers out) is retried
// until `wait` has passed; onRefused runs once, at the first refusal. nullptr with error
// set when it cannot.
std::unique_ptr<FileWriter> OpenInPlace(const std::filesystem::path& path,
                                        std::chrono::milliseconds wait,
                                        const std::function<void()>& onRefused,
                                        std::string& error);

}  // namespace k208::cadsim
