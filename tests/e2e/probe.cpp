// k208_probe.exe: what the end-to-end scripts read from the windows of another process,
// and the little they set up around it. Output is UTF-8, one record a line, fields as
// name=value separated by blanks; a text field comes last and runs to the line's end,
// with "\" "\r" "\n" written as \\ \r \n.
//   k208_probe top
//       every visible top-level window: hwnd owner pid class style exstyle, the window
//       and client rectangles on the screen, title
//   k208_probe tree HWND
//       HWND and every window inside it, depth first in keyboard (z) order: hwnd parent
//       class id style exstyle visible, the rectangle within HWND's client area, focus
//       (1 for the thread's focus window), text
//   k208_probe rect HWND
//       the window's rectangle on the screen
//   k208_probe focus HWND
//       the focus and active windows of the thread owning HWND (GetGUIThreadInfo)
//   k208_probe items HWND
//       the items of a list or combo box, one a line, then selected=INDEX
//   k208_probe memo HWND
//       a multi-line edit's first visible line, selection and where character 0 stands
//   k208_probe titlebar HWND
//       the screen point in the middle of the window's close box
//   k208_probe send HWND MSG [WPARAM LPARAM]
//       sends a message that carries no pointer (numbers as C literals), prints its result
//   k208_probe clipboard TEXT
//       puts TEXT (with \r \n \\ decoded) on the clipboard as Unicode text
//   k208_probe cover MS [LEFT TOP WIDTH HEIGHT]
//       shows and activates a window of its own (there, on the screen) for MS
//       milliseconds, then ends
// Exit status 0 on success, 1 when a window is not there or a call fails, 2 for usage.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>

namespace {

void Put(std::wstring_view text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n,
                      nullptr, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

std::wstring Escaped(std::wstring_view text) {
  std::wstring out;
  for (wchar_t c : text) {
    if (c == L'\\') out += L"\\\\";
    else if (c == L'\r') out += L"\\r";
    else if (c == L'\n') out += L"\\n";
    else out += c;
  }
  return out;
}

std::wstring Unescaped(std::wstring_view text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    wchar_t c = text[++i];
    out += c == L'r' ? L'\r' : c == L'n' ? L'\n' : c;
  }
  return out;
}

std::wstring Hex(unsigned long long value) {
  wchar_t buf[32];
  std::swprintf(buf, 32, L"0x%llx", value);
  return buf;
}

std::wstring HexOf(HWND hwnd) { return Hex(reinterpret_cast<unsigned long long>(hwnd)); }

HWND ParseHwnd(const wchar_t* text) {
  return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::wcstoull(text, nullptr, 0)));
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[256] = {};
  GetClassNameW(hwnd, name, 256);
  return name;
}

// WM_GETTEXT, which the system carries across processes.
std::wstring TextOf(HWND hwnd) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
    return {};
  std::wstring text(length + 1, L'\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutW(hwnd, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 5000, &got);
  text.resize(std::min<size_t>(got, length));
  return text;
}

std::wstring RectFields(const wchar_t* prefix, const RECT& r) {
  wchar_t buf[160];
  std::swprintf(buf, 160, L"%lsleft=%ld %lstop=%ld %lswidth=%ld %lsheight=%ld", prefix, r.left,
                prefix, r.top, prefix, r.right - r.left, prefix, r.bottom - r.top);
  return buf;
}

HWND FocusOf(HWND hwnd, HWND* active = nullptr) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &info)) return nullptr;
  if (active) *active = info.hwndActive;
  return info.hwndFocus;
}

BOOL CALLBACK PutTopLevel(HWND hwnd, LPARAM) {
  if (!IsWindowVisible(hwnd)) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  RECT window{}, client{};
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  MapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
  Put(L"hwnd=" + HexOf(hwnd) + L" owner=" + HexOf(GetWindow(hwnd, GW_OWNER)) +
      L" pid=" + std::to_wstring(pid) + L" class=" + ClassOf(hwnd) +
      L" style=" + Hex(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE))) +
      L" exstyle=" + Hex(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE))) + L" " +
      RectFields(L"", window) + L" " + RectFields(L"client", client) + L" text=" +
      Escaped(TextOf(hwnd)) + L"\n");
  return TRUE;
}

void PutTreeLine(HWND root, HWND hwnd, HWND focus) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  MapWindowPoints(HWND_DESKTOP, root, reinterpret_cast<POINT*>(&r), 2);
  Put(L"hwnd=" + HexOf(hwnd) + L" parent=" + HexOf(hwnd == root ? nullptr : GetParent(hwnd)) +
      L" class=" + ClassOf(hwnd) + L" id=" + std::to_wstring(GetDlgCtrlID(hwnd)) +
      L" style=" + Hex(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE))) +
      L" exstyle=" + Hex(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE))) +
      L" visible=" + (IsWindowVisible(hwnd) ? L"1 " : L"0 ") + RectFields(L"", r) +
      L" focus=" + (hwnd == focus ? L"1" : L"0") + L" text=" + Escaped(TextOf(hwnd)) + L"\n");
}

void PutTree(HWND root, HWND parent, HWND focus) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    PutTreeLine(root, child, focus);
    PutTree(root, child, focus);
  }
}

int Items(HWND hwnd) {
  std::wstring cls = ClassOf(hwnd);
  bool list = _wcsicmp(cls.c_str(), L"ListBox") == 0 || _wcsicmp(cls.c_str(), L"ComboLBox") == 0;
  UINT count = list ? LB_GETCOUNT : CB_GETCOUNT, length = list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN,
       text = list ? LB_GETTEXT : CB_GETLBTEXT, selected = list ? LB_GETCURSEL : CB_GETCURSEL;
  LRESULT n = SendMessageW(hwnd, count, 0, 0);
  if (n < 0) return 1;
  for (LRESULT i = 0; i < n; ++i) {
    LRESULT len = SendMessageW(hwnd, length, i, 0);
    std::wstring item(len > 0 ? static_cast<size_t>(len) + 1 : 1, L'\0');
    LRESULT got = SendMessageW(hwnd, text, i, reinterpret_cast<LPARAM>(item.data()));
    item.resize(got > 0 ? static_cast<size_t>(got) : 0);
    Put(Escaped(item) + L"\n");
  }
  Put(L"selected=" + std::to_wstring(SendMessageW(hwnd, selected, 0, 0)) + L"\n");
  return 0;
}

int Memo(HWND hwnd) {
  LRESULT first = SendMessageW(hwnd, EM_GETFIRSTVISIBLELINE, 0, 0);
  LRESULT sel = SendMessageW(hwnd, EM_GETSEL, 0, 0);
  LRESULT at = SendMessageW(hwnd, EM_POSFROMCHAR, 0, 0);
  Put(L"firstline=" + std::to_wstring(first) + L" selstart=" + std::to_wstring(LOWORD(sel)) +
      L" selend=" + std::to_wstring(HIWORD(sel)) + L" char0x=" +
      std::to_wstring(static_cast<short>(LOWORD(at))) + L" char0y=" +
      std::to_wstring(static_cast<short>(HIWORD(at))) + L"\n");
  return 0;
}

// Where the window itself answers HTCLOSE, asked point by point across its top right.
int TitleBar(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  long sumX = 0, sumY = 0, n = 0;
  for (LONG y = r.top; y < std::min(r.bottom, r.top + 48); ++y) {
    for (LONG x = std::max(r.left, r.right - 96); x < r.right; ++x) {
      DWORD_PTR hit = 0;
      SendMessageTimeoutW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 5000, &hit);
      if (hit != HTCLOSE) continue;
      sumX += x;
      sumY += y;
      ++n;
    }
  }
  if (n == 0) return 1;
  Put(L"x=" + std::to_wstring(sumX / n) + L" y=" + std::to_wstring(sumY / n) + L"\n");
  return 0;
}

int Clipboard(const std::wstring& text) {
  if (!OpenClipboard(nullptr)) return 1;
  EmptyClipboard();
  size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
  bool ok = false;
  if (data) {
    std::memcpy(GlobalLock(data), text.c_str(), bytes);
    GlobalUnlock(data);
    ok = SetClipboardData(CF_UNICODETEXT, data) != nullptr;
  }
  CloseClipboard();
  return ok ? 0 : 1;
}

int Cover(DWORD milliseconds, const RECT& r) {
  HWND hwnd = CreateWindowExW(0, L"STATIC", L"k208_probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, r.left,
                              r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) return 1;
  SetForegroundWindow(hwnd);
  SetActiveWindow(hwnd);
  SetFocus(hwnd);
  HWND active = nullptr;
  FocusOf(hwnd, &active);
  Put(L"hwnd=" + HexOf(hwnd) + L" active=" + HexOf(active) + L"\n");
  std::fflush(stdout);
  DWORD end = GetTickCount() + milliseconds;
  for (;;) {
    DWORD now = GetTickCount();
    if (static_cast<LONG>(end - now) <= 0) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  DestroyWindow(hwnd);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);  // lines end in LF alone
  const std::wstring_view command = argc > 1 ? argv[1] : L"";
  int rc = 2;
  if (command == L"top" && argc == 2) {
    rc = EnumWindows(&PutTopLevel, 0) ? 0 : 1;
  } else if (command == L"send" && (argc == 4 || argc == 6)) {
    HWND hwnd = ParseHwnd(argv[2]);
    auto number = [](const wchar_t* text) { return std::wcstoull(text, nullptr, 0); };
    DWORD_PTR result = 0;
    if (!IsWindow(hwnd) ||
        !SendMessageTimeoutW(hwnd, static_cast<UINT>(number(argv[3])),
                             argc == 6 ? static_cast<WPARAM>(number(argv[4])) : 0,
                             argc == 6 ? static_cast<LPARAM>(number(argv[5])) : 0, SMTO_ABORTIFHUNG,
                             10000, &result))
      return 1;
    Put(L"result=" + std::to_wstring(static_cast<long long>(result)) + L"\n");
    rc = 0;
  } else if (command == L"clipboard" && argc == 3) {
    rc = Clipboard(Unescaped(argv[2]));
  } else if (command == L"cover" && (argc == 3 || argc == 7)) {
    RECT r{0, 0, 400, 300};
    if (argc == 7) {
      r.left = std::wcstol(argv[3], nullptr, 10);
      r.top = std::wcstol(argv[4], nullptr, 10);
      r.right = r.left + std::wcstol(argv[5], nullptr, 10);
      r.bottom = r.top + std::wcstol(argv[6], nullptr, 10);
    }
    rc = Cover(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)), r);
  } else if (argc == 3) {
    HWND hwnd = ParseHwnd(argv[2]);
    if (!IsWindow(hwnd)) {
      std::fprintf(stderr, "k208_probe: no window %ls\n", argv[2]);
      return 1;
    }
    if (command == L"tree") {
      HWND focus = FocusOf(hwnd);
      PutTreeLine(hwnd, hwnd, focus);
      PutTree(hwnd, hwnd, focus);
      rc = 0;
    } else if (command == L"rect") {
      RECT r{};
      GetWindowRect(hwnd, &r);
      Put(RectFields(L"", r) + L"\n");
      rc = 0;
    } else if (command == L"focus") {
      HWND active = nullptr;
      HWND focus = FocusOf(hwnd, &active);
      Put(L"focus=" + HexOf(focus) + L" active=" + HexOf(active) + L"\n");
      rc = 0;
    } else if (command == L"items") {
      rc = Items(hwnd);
    } else if (command == L"memo") {
      rc = Memo(hwnd);
    } else if (command == L"titlebar") {
      rc = TitleBar(hwnd);
    }
  }
  if (rc == 2) std::fprintf(stderr, "k208_probe: usage: see the head of tests/e2e/probe.cpp\n");
  std::fflush(stdout);
  return rc;
}
