#include "platform/WindowList.h"

#include <algorithm>

#include "platform/Cp932.h"
#include "platform/KeptException.h"

namespace k208 {
namespace {

struct Search {
  std::string_view caption;
  std::span<const HWND> leaveOut;
  std::vector<HWND> found;
  KeptException failed;  // a caption or the list could not be had
};

void Visit(Search& search, HWND window) {
  if (GetWindow(window, GW_OWNER) != nullptr) return;
  if (!IsWindowVisible(window)) return;
  if (std::find(search.leaveOut.begin(), search.leaveOut.end(), window) != search.leaveOut.end()) {
    return;
  }
  if (!SameCaption(WindowCaption(window), search.caption)) return;
  // A message box with the title is no palette: the one of a start whose windows could
  // not be made stays open, unowned, and would refuse every later start.
  if (IsMessageBox(window)) return;
  search.found.push_back(window);
}

BOOL CALLBACK AddOne(HWND window, LPARAM param) {
  Search& search = *reinterpret_cast<Search*>(param);
  return search.failed.Run(
      [&] {
        Visit(search, window);
        return TRUE;  // always visit every window
      },
      FALSE);
}

}  // namespace

bool SameCaption(std::string_view a, std::string_view b) {
  return a.substr(0, kCaptionBytesCompared) == b.substr(0, kCaptionBytesCompared);
}

bool IsMessageBox(HWND window) {
  wchar_t name[16] = L"";
  GetClassNameW(window, name, 16);
  return std::wstring_view(name) == L"#32770";
}

std::string WindowCaption(HWND window) {
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(window, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return Narrow(text);
}

std::vector<HWND> CaptionedWindows(std::string_view caption, std::span<const HWND> leaveOut) {
  Search search{caption, leaveOut, {}, {}};
  EnumWindows(AddOne, reinterpret_cast<LPARAM>(&search));
  search.failed.Rethrow();
  return search.found;
}

int CountCaptionedWindows(std::string_view caption, std::span<const HWND> leaveOut) {
  return static_cast<int>(CaptionedWindows(caption, leaveOut).size());
}

void BringToFront(HWND window) {
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  // A starting program may take the foreground: the user has just started it.
  SetForegroundWindow(window);
  BringWindowToTop(window);
}

}  // namespace k208
