// The native build: POSIX files, UTF-8 terminal.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "platform/Utf8.h"
#include "settings/Descriptors.h"
#include "tools/Language.h"
#include "tools/System.h"

namespace k208::cadsim {
// Skips the program name; with argc 0 there is no such entry, so start and end meet and the result
// is empty.
std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// The locale of messages as POSIX picks it: LC_ALL, then LC_MESSAGES, then LANG.
Language UserLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset: an empty LC_ALL with LANG=ja_JP.UTF-8 goes on to LANG and
    // gives Japanese.
    if (value == nullptr || *value == '\0') continue;
    // The first variable with a value settles it, so LC_ALL=C gives English even when LANG starts
    // with "ja".
    return std::string_view(value).starts_with("ja") ? Language::Japanese : Language::English;
  }
  return Language::English;
}

std::filesystem::path PathFromArgument(std::string_view utf8) {
  return std::filesystem::path(std::string(utf8));
}

std::string PathForDisplay(const std::filesystem::path& path) { return path.native(); }

bool Print(Stream stream, std::string_view utf8, Encoding encoding) {
  // Kept in a local because bytes views it until the write is done. Encoding::Auto goes out as
  // UTF-8 here.
  const std::string converted = encoding == Encoding::Cp932 ? FromUtf8(utf8) : std::string();
  const std::string_view bytes = encoding == Encoding::Cp932 ? converted : utf8;
  FILE* out = stream == Stream::Out ? stdout : stderr;
  // Flushing at once lets a failure of the buffered write show in the result too.
  return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() &&
         std::fflush(out) == 0;
}

FileAccess& SystemFiles() { return StdFileAccess(); }

std::string ReportedWindowsFolder() { return {}; }

bool IsFolder(const std::filesystem::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ClearLastError() { errno = 0; }

// Library calls do not set errno back to 0, so call ClearLastError before the operation whose
// error is wanted.
std::string LastErrorText() { return errno == 0 ? std::string() : std::strerror(errno); }

std::unique_ptr<FileWriter> OpenInPlace(const std::filesystem::path& path,
                                        std::chrono::milliseconds,
                                        const std::function<void()>&, std::string& error) {
  // POSIX has no share modes, so nothing refuses the open and there is nothing to wait
  // for.
  errno = 0;
  const int fd = fd::OpenToOverwrite(path);
  if (fd < 0) {
    // errno was cleared before the open, so 0 here means that no system call reported an error.
    error = errno != 0 ? std::strerror(errno) : Say("not a regular file", "普通のファイルではありません");
    return nullptr;
  }
  return fd::DescriptorWriter(fd);
}

}  // namespace k208::cadsim
