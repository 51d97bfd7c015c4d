// k208_empty_window.exe: the floor for the palette's start-up and working set. An empty
// top-level window with a caption, built and linked as k208z.exe is (static, with the
// same manifest), shown at once, running its message loop until closed.
//   k208_empty_window.exe            the empty window, "k208 empty window"
//   k208_empty_window.exe controls   the palette's controls from its layout table, made
//                                    with bare Win32 calls in the palette's font, as a
//                                    row: "k208 bare controls"
//   k208_empty_window.exe full       the same, its five editable boxes holding "(無指定)"
//                                    and five lists of 32,766 entries, as the palette
//                                    with such a k208z.dat holds them
// Built again as k208_bare_typing.exe (K208_BARE_TYPING): the bare controls, each change
// of the text box saved to k208.dat in the current folder by the bare calls, the floor of
// a typed key. A program of its own, so that the floors above carry none of its code
// (Wine reads a whole program into memory: its size is part of the working set).
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "resources/PaletteLayout.h"
#include "settings/Texts.h"
#include "tests/bench/BenchData.h"
#ifdef K208_BARE_TYPING
#include "settings/SettingsFile.h"
#include "tests/bench/BareFiles.h"
#endif

namespace {

constexpr const wchar_t* kClassName = L"k208EmptyWindow";
#ifdef K208_BARE_TYPING
constexpr bool kTyping = true;
#else
constexpr bool kTyping = false;
#endif
HWND textBox = nullptr;  // ComboBox2, saved at each change when typing

std::wstring WideOf(std::string_view cp932) {
  std::wstring wide(cp932.size(), L'\0');
  wide.resize(static_cast<size_t>(MultiByteToWideChar(932, 0, cp932.data(),
                                                      static_cast<int>(cp932.size()), wide.data(),
                                                      static_cast<int>(wide.size()))));
  return wide;
}

#ifdef K208_BARE_TYPING
std::string Cp932Of(std::wstring_view wide) {
  const int size = WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(std::max(size, 0)), '\0');
  WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

// The text box's text as the palette saves it: into a usual choice, composed, written.
void SaveText() {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(textBox)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(textBox, text.data(), static_cast<int>(text.size()))));
  k208::CurrentSelection selection = k208::bench::TypicalSelection();
  selection.SelText = Cp932Of(text);
  static const k208::SettingsStore options = k208::bench::TypicalOptions();
  k208::bench::BareSave(L"k208.dat.tmp", L"k208.dat", k208::ComposeSettingsFile(selection, options));
}
#endif

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY && !GetParent(window)) {
    PostQuitMessage(0);
    return 0;
  }
#ifdef K208_BARE_TYPING
  if (message == WM_COMMAND && textBox && reinterpret_cast<HWND>(lParam) == textBox &&
      HIWORD(wParam) == CBN_EDITCHANGE) {
    SaveText();
    return 0;
  }
#endif
  return DefWindowProcW(window, message, wParam, lParam);
}

// "(無指定)" and the list, the fastest way: drawing off, the storage taken at once.
void Fill(HWND box, const std::vector<std::string>& entries) {
  SendMessageW(box, WM_SETREDRAW, FALSE, 0);
  size_t bytes = 0;
  for (const std::string& entry : entries) bytes += (entry.size() + 1) * sizeof(wchar_t);
  SendMessageW(box, CB_INITSTORAGE, entries.size() + 1, static_cast<LPARAM>(bytes));
  SendMessageW(box, CB_ADDSTRING, 0,
               reinterpret_cast<LPARAM>(WideOf(k208::text::kUnspecified).c_str()));
  for (const std::string& entry : entries)
    SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideOf(entry).c_str()));
  SendMessageW(box, WM_SETREDRAW, TRUE, 0);
}

void CreateControls(HWND window, HINSTANCE instance, bool full) {
  const k208::SettingsStore presets = full ? k208::bench::LargePresets() : k208::SettingsStore{};
  size_t list = 0;
  using k208::layout::Kind;
  const HFONT font = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 FIXED_PITCH | FF_MODERN, L"ＭＳ ゴシック");
  std::map<std::string_view, HWND> made;
  int panelLeft = 0;
  for (const k208::layout::ControlSpec& spec : k208::layout::kPaletteLayout) {
    const wchar_t* kind = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    int left = spec.Left, top = spec.Top;
    switch (spec.Kind) {
      case Kind::Panel:  // side by side, as the palette's row
        // Of the window's class where the text box's changes must reach WindowProc.
        if (kTyping) kind = kClassName;
        left = panelLeft, top = 0;
        panelLeft += spec.Width;
        break;
      case Kind::CheckBox:
        kind = L"BUTTON", style |= WS_TABSTOP | BS_AUTOCHECKBOX;
        break;
      case Kind::Button:
        kind = L"BUTTON", style |= WS_TABSTOP | BS_PUSHBUTTON;
        break;
      case Kind::ComboBox:
        kind = L"COMBOBOX", style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
        break;
      case Kind::DropDownList:
        kind = L"COMBOBOX", style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        break;
      default:
        break;
    }
    const HWND parent = spec.Parent.empty() ? window : made.at(spec.Parent);
    const HWND control =
        CreateWindowExW(0, kind, std::wstring(spec.Caption).c_str(), style, left, top, spec.Width,
                        spec.Height, parent, nullptr, instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (spec.Kind == Kind::DropDownList) {
      for (std::wstring_view item : k208::layout::kBasePoints)
        SendMessageW(control, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(std::wstring(item).c_str()));
      SendMessageW(control, CB_SETCURSEL, 0, 0);
    }
    if (full && spec.Kind == Kind::ComboBox && list < presets.Lists().size())
      Fill(control, presets.Lists()[list++]->Entries);
    made[spec.Name] = control;
    if (kTyping && spec.Name == "ComboBox2") textBox = control;
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show) {
  const bool full = std::wcscmp(commandLine, L"full") == 0;
  const bool controls = kTyping || full || std::wcscmp(commandLine, L"controls") == 0;
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = kClassName;
  if (!RegisterClassW(&windowClass)) return 1;
  HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_CONTROLPARENT, windowClass.lpszClassName,
                                controls ? L"k208 bare controls" : L"k208 empty window",
                                WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 196, 102, 1009, 72,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  if (controls) CreateControls(window, instance, full);
  ShowWindow(window, show);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
