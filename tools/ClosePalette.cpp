// k208-close-palette: asks the palette that runs from one executable to close, as its
// close button would, and no other program. scripts/run ends its palette with it: under
// Wine a Windows program knows nothing of the terminal's Ctrl+C, and taskkill names
// programs only by their file name, which every copy of the palette shares.
//   k208-close-palette EXE_PATH
// Exit status 0 when such a palette was asked to close, 1 when none runs, 2 for bad usage.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/WindowList.h"
#include "settings/Texts.h"

namespace {

std::wstring FullPath(const wchar_t* path) {
  std::wstring full(MAX_PATH, L'\0');
  DWORD n = GetFullPathNameW(path, static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n >= full.size()) {
    full.resize(n);
    n = GetFullPathNameW(path, static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  full.resize(n < full.size() ? n : 0);
  return full;
}

std::wstring ImageOf(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return {};
  std::wstring image(32768, L'\0');
  DWORD size = static_cast<DWORD>(image.size());
  if (!QueryFullProcessImageNameW(process, 0, image.data(), &size)) size = 0;
  CloseHandle(process);
  image.resize(size);
  return image;
}

// The windows the single-instance guard counts (its settings dialog is owned by the
// palette, an error box is none) whose process runs exe.
std::vector<HWND> PalettesOf(const std::wstring& exe) {
  std::vector<HWND> palettes;
  for (HWND window : k208::CaptionedWindows(k208::text::kTitle)) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const std::wstring image = ImageOf(processId);
    if (!image.empty() &&
        CompareStringOrdinal(image.c_str(), -1, exe.c_str(), -1, TRUE) == CSTR_EQUAL)
      palettes.push_back(window);
  }
  return palettes;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: k208-close-palette EXE_PATH\n", stderr);
    return 2;
  }
  const std::vector<HWND> palettes = PalettesOf(FullPath(argv[1]));
  for (HWND palette : palettes) PostMessageW(palette, WM_CLOSE, 0, 0);
  if (palettes.empty()) {
    std::fputs("k208-close-palette: no palette runs from that executable\n", stderr);
    return 1;
  }
  return 0;
}
