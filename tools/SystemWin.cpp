// The Windows build: wide command line, console and paths, CreateFileW.
#include <windows.h>
#include <shellapi.h>

#include <climits>
#include <thread>

#include "platform/Cp932.h"
#include "platform/Paths.h"
#include "platform/Utf8.h"
#include "platform/WinFileAccess.h"
#include "tools/System.h"

namespace k208::cadsim {
namespace {

constexpr DWORD kChunk = 1u << 30;
constexpr auto kRetryPause = std::chrono::milliseconds(50);

std::wstring WideFromUtf8(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  const int in = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), in, out.data(), n);
  return out;
}

std::string BytesFromWide(std::wstring_view wide, UINT codePage) {
  if (wide.empty() || wide.size() > INT_MAX) return {};
  const int in = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(codePage, 0, wide.data(), in, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  if (n > 0) WideCharToMultiByte(codePage, 0, wide.data(), in, out.data(), n, nullptr, nullptr);
  return out;
}

bool WriteAll(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD put = 0;
    const DWORD want = bytes.size() > kChunk ? kChunk : static_cast<DWORD>(bytes.size());
    if (!WriteFile(h, bytes.data(), want, &put, nullptr) || put == 0) return false;
    bytes.remove_prefix(put);
  }
  return true;
}

std::string ErrorText(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text ? text : L"", n);
  if (text) LocalFree(text);
  while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  if (message.empty()) return "system error " + std::to_string(code);
  return BytesFromWide(message, CP_UTF8);
}

class WinOutputFile final : public OutputFile {
 public:
  explicit WinOutputFile(HANDLE h) : h_(h) {}
  ~WinOutputFile() override { Close(); }
  WinOutputFile(const WinOutputFile&) = delete;
  WinOutputFile& operator=(const WinOutputFile&) = delete;

  bool Write(std::string_view bytes) override {
    SetLastError(0);
    return h_ != INVALID_HANDLE_VALUE && WriteAll(h_, bytes);
  }
  bool Close() override {
    if (h_ == INVALID_HANDLE_VALUE) return true;
    SetLastError(0);
    const bool closed = CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE h_;
};

}  // namespace

std::vector<std::string> Utf8Arguments(int, char**) {
  int n = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
  std::vector<std::string> args;
  for (int i = 1; wide && i < n; ++i) args.push_back(BytesFromWide(wide[i], CP_UTF8));
  if (wide) LocalFree(wide);
  return args;
}

std::filesystem::path PathFromArgument(std::string_view utf8) { return WideFromUtf8(utf8); }

std::string PathForDisplay(const std::filesystem::path& path) {
  return BytesFromWide(path.native(), CP_UTF8);
}

bool Print(Stream stream, std::string_view utf8, Encoding encoding) {
  const HANDLE h = GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
  const std::wstring wide = WideFromUtf8(utf8);
  DWORD mode = 0;
  if (GetConsoleMode(h, &mode)) {
    // A console shows characters, whatever its code page.
    for (std::wstring_view rest = wide; !rest.empty();) {
      DWORD put = 0;
      const DWORD want = rest.size() > 16384 ? 16384 : static_cast<DWORD>(rest.size());
      if (!WriteConsoleW(h, rest.data(), want, &put, nullptr) || put == 0) return false;
      rest.remove_prefix(put);
    }
    return true;
  }
  switch (encoding) {
    case Encoding::Utf8:
      return WriteAll(h, utf8);
    case Encoding::Cp932:
      return WriteAll(h, Narrow(wide));
    case Encoding::Auto:
      break;
  }
  UINT codePage = GetConsoleOutputCP();
  if (codePage == 0) codePage = GetACP();
  return WriteAll(h, codePage == CP_UTF8 ? std::string(utf8) : BytesFromWide(wide, codePage));
}

FileAccess& SystemFiles() { return WinFiles(); }

std::string ReportedWindowsFolder() { return GetWindowsFolder(); }

bool IsFolder(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void ClearLastError() { SetLastError(0); }

std::string LastErrorText() {
  const DWORD code = GetLastError();
  return code == 0 ? std::string() : ErrorText(code);
}

std::unique_ptr<OutputFile> OpenInPlace(const std::filesystem::path& path,
                                        std::chrono::milliseconds wait,
                                        const std::function<void()>& onRefused,
                                        std::string& error) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  bool told = false;
  for (;;) {
    // Others may read while we write; a reader that refuses writers (the palette's
    // share mode) makes this open fail with a sharing violation.
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) return std::make_unique<WinOutputFile>(h);
    const DWORD code = GetLastError();
    const bool held = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
    if (!held || std::chrono::steady_clock::now() >= deadline) {
      error = ErrorText(code);
      return nullptr;
    }
    if (!told && onRefused) onRefused();
    told = true;
    std::this_thread::sleep_for(kRetryPause);
  }
}

}  // namespace k208::cadsim
