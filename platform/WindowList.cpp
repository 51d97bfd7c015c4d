#include "platform/WindowList.h"

#include <algorithm>

#include "platform/Cp932.h"

namespace k208 {
namespace {

struct Search {
  std::string_view caption;
  std::span<const HWND> leaveOut;
  int count = 0;
};

BOOL CALLBACK CountOne(HWND window, LPARAM param) {
  Search& search = *reinterpret_cast<Search*>(param);
  if (GetWindow(window, GW_OWNER) != nullptr) return TRUE;
  if (!IsWindowVisible(window)) return TRUE;
  if (std::find(search.leaveOut.begin(), search.leaveOut.end(), window) != search.leaveOut.end()) {
    return TRUE;
  }
  if (!SameCaption(WindowCaption(window), search.caption)) return TRUE;
  // A message box with the title is no palette: the one of a start whose windows could
  // not be made stays open, unowned, and would refuse every later start.
  if (IsMessageBox(window)) return TRUE;
  ++search.count;
  return TRUE;  // always visit every window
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

int CountCaptionedWindows(std::string_view caption, std::span<const HWND> leaveOut) {
  Search search{caption, leaveOut};
  EnumWindows(CountOne, reinterpret_cast<LPARAM>(&search));
  return search.count;
}

}  // namespace k208
