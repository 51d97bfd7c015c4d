#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/Cp932.h"
#include "platform/Paths.h"

namespace k208 {
namespace {

// Calls fill(buffer, size) with a growing buffer until the text fits. fill returns the
// length written, 0 on failure, or at least size when the buffer was too small (the
// length needed, or size itself when the text was cut short).
template <typename Fill>
std::wstring GrowingText(Fill fill) {
  std::wstring buf(MAX_PATH, L'\0');
  while (buf.size() <= (1u << 20)) {
    const size_t n = fill(buf.data(), buf.size());
    if (n == 0) return {};
    if (n < buf.size()) {
      buf.resize(n);
      return buf;
    }
    buf.resize(std::max(n + 1, buf.size() * 2));
  }
  return {};
}

}  // namespace

std::filesystem::path ProgramPath() {
  return GrowingText([](wchar_t* buf, size_t size) -> size_t {
    return GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(size));
  });
}

std::string GetWindowsFolder() {
  return Narrow(GrowingText([](wchar_t* buf, size_t size) -> size_t {
    return GetWindowsDirectoryW(buf, static_cast<UINT>(size));
  }));
}

size_t FileNameStartOf(const std::filesystem::path::string_type& fileName) {
  const size_t colon = fileName.rfind(L':');
  return colon == std::wstring::npos ? 0 : colon + 1;
}

}  // namespace k208
