// The Windows build: wide command line, console and paths, CreateFileW.
#include <windows.h>
#include <shellapi.h>

#include <thread>

#include "platform/Cp932.h"
#include "platform/Paths.h"
#include "platform/Utf16.h"
#include "platform/WinFileAccess.h"
#include "tools/Language.h"
#include "tools/System.h"

namespace k208::cadsim {
namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(50);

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
  return Utf8FromUtf16(message);
}

// Under Wine a pipe or a file is read by a Unix program, which reads UTF-8.
bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

// Japanese when the user's display language is, or the user's locale (a Japanese
// locale on an English Windows still reads Japanese best).
Language UserLanguage() {
  const bool japanese = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ||
                        PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())) == LANG_JAPANESE;
  return japanese ? Language::Japanese : Language::English;
}

std::vector<std::string> Utf8Arguments(int, char**) {
  int n = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &n);
  std::vector<std::string> args;
  for (int i = 1; wide && i < n; ++i) args.push_back(Utf8FromUtf16(wide[i]));
  if (wide) LocalFree(wide);
  return args;
}

std::filesystem::path PathFromArgument(std::string_view utf8) { return Utf16FromUtf8(utf8); }

std::string PathForDisplay(const std::filesystem::path& path) {
  return Utf8FromUtf16(path.native());
}

bool Print(Stream stream, std::string_view utf8, Encoding encoding) {
  const HANDLE h = GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
  const std::wstring wide = Utf16FromUtf8(utf8);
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
  // A pipe or a file: what the console's code page says (chcp; 932 on a Japanese
  // Windows), which cmd and PowerShell read its output by; without a console the ANSI
  // code page. Under Wine the reader is a Unix program: UTF-8.
  if (UnderWine()) return WriteAll(h, utf8);
  UINT codePage = GetConsoleOutputCP();
  if (codePage == 0) codePage = GetACP();
  return WriteAll(h, codePage == CP_UTF8 ? std::string(utf8) : CodePageFromUtf16(wide, codePage));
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

std::unique_ptr<FileWriter> OpenInPlace(const std::filesystem::path& path,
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
    if (h != INVALID_HANDLE_VALUE) return HandleWriter(h);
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
