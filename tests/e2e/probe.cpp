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
//   k208_probe list HWND
//       a list box (a combo box's dropped list too): count, itemheight, clientheight,
//       shown (whole items in the client area), top (first shown item), vscroll (1
//       when its scroll bar is on)
//   k208_probe tabs HWND
//       a tab control: stripwidth (its client width), rows, then a line per tab: its
//       rectangle (TCM_GETITEMRECT) and its caption (the font is the other process's:
//       captions are measured in-process, by the layout tests)
//   k208_probe xwindow HWND
//       the X window Wine shows the window in (its __wine_x11_whole_window property), as
//       a decimal number; status 1 where there is none
//   k208_probe state HWND
//       iconic, visible, foreground (GetForegroundWindow) and above (the visible top-level
//       windows higher in the z order that overlap it), pid
//   k208_probe icons FILE
//       the images of FILE's first icon, a line each: width, height, bits (per pixel)
//   k208_probe version FILE
//       the version resource's strings of FILE, one NAME=VALUE a line, in the first
//       language the resource lists
//   k208_probe serve
//       runs the commands above but cover, one a line from stdin, until stdin ends; the
//       arguments separated by single blanks, a blank, line break or "\" within one
//       written as \s \r \n \\ (on top of clipboard's own \r \n \\). Each answer
//       is a head line, "\x1e" STATUS LINES ERRORS, then LINES lines of the command's
//       output and ERRORS lines of what it would say on stderr; flushed at once. The head
//       comes first, so no line the command prints is taken for the end of an answer.
// Exit status 0 on success, 1 when a window is not there or a call fails, 2 for usage.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string Utf8(std::wstring_view text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n,
                      nullptr, nullptr);
  return bytes;
}

std::wstring Wide(std::string_view bytes) {
  int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
  return text;
}

// While serving, a command's output and complaints are kept for its answer.
bool serving = false;
std::string answer_out, answer_err;

void Put(std::wstring_view text) {
  std::string bytes = Utf8(text);
  if (serving) answer_out += bytes;
  else std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void Complain(std::wstring_view text) {
  std::wstring line = L"k208_probe: " + std::wstring(text) + L"\n";
  std::string bytes = Utf8(line);
  if (serving) answer_err += bytes;
  else std::fwrite(bytes.data(), 1, bytes.size(), stderr);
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
      if (!SendMessageTimeoutW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 5000,
                               &hit)) {
        Complain(L"the window did not answer WM_NCHITTEST");
        return 1;
      }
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

int List(HWND hwnd) {
  const LRESULT count = SendMessageW(hwnd, LB_GETCOUNT, 0, 0);
  const LRESULT item = SendMessageW(hwnd, LB_GETITEMHEIGHT, 0, 0);
  if (count < 0 || item <= 0) return 1;
  RECT client{};
  GetClientRect(hwnd, &client);
  const bool vscroll = (GetWindowLongW(hwnd, GWL_STYLE) & WS_VSCROLL) != 0;
  Put(L"count=" + std::to_wstring(count) + L" itemheight=" + std::to_wstring(item) +
      L" clientheight=" + std::to_wstring(client.bottom) + L" shown=" +
      std::to_wstring(client.bottom / item) + L" top=" +
      std::to_wstring(SendMessageW(hwnd, LB_GETTOPINDEX, 0, 0)) + L" vscroll=" +
      (vscroll ? L"1" : L"0") + L"\n");
  return 0;
}

// Memory in another process, for messages whose pointers the system does not carry
// across (TCM_GETITEMRECT, TCM_GETITEMW): the window's own process answers into it.
class RemoteBuffer {
 public:
  RemoteBuffer(HWND hwnd, size_t bytes) : bytes_(bytes) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_)
      at_ = VirtualAllocEx(process_, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~RemoteBuffer() {
    if (at_) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;
  bool Usable() const { return at_ != nullptr; }
  char* At() const { return static_cast<char*>(at_); }
  bool Write(size_t offset, const void* data, size_t size) const {
    return offset + size <= bytes_ && WriteProcessMemory(process_, At() + offset, data, size, nullptr);
  }
  bool Read(size_t offset, void* data, size_t size) const {
    return offset + size <= bytes_ && ReadProcessMemory(process_, At() + offset, data, size, nullptr);
  }

 private:
  HANDLE process_ = nullptr;
  void* at_ = nullptr;
  size_t bytes_;
};

int Tabs(HWND hwnd) {
  const LRESULT count = SendMessageW(hwnd, TCM_GETITEMCOUNT, 0, 0);
  if (count < 0) return 1;
  RECT client{};
  GetClientRect(hwnd, &client);
  Put(L"stripwidth=" + std::to_wstring(client.right) + L" rows=" +
      std::to_wstring(SendMessageW(hwnd, TCM_GETROWCOUNT, 0, 0)) + L"\n");
  constexpr size_t kTextChars = 128;
  const size_t itemAt = sizeof(RECT), textAt = itemAt + sizeof(TCITEMW);
  RemoteBuffer remote(hwnd, textAt + kTextChars * sizeof(wchar_t));
  if (!remote.Usable()) return 1;
  for (LRESULT i = 0; i < count; ++i) {
    RECT r{};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = reinterpret_cast<wchar_t*>(remote.At() + textAt);
    item.cchTextMax = kTextChars;
    wchar_t text[kTextChars] = {};
    if (!remote.Write(itemAt, &item, sizeof item) ||
        !SendMessageW(hwnd, TCM_GETITEMRECT, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(remote.At())) ||
        !SendMessageW(hwnd, TCM_GETITEMW, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(remote.At() + itemAt)) ||
        !remote.Read(0, &r, sizeof r) || !remote.Read(textAt, text, sizeof text))
      return 1;
    text[kTextChars - 1] = L'\0';
    Put(RectFields(L"", r) + L" text=" + Escaped(text) + L"\n");
  }
  return 0;
}

int State(HWND hwnd) {
  RECT self{};
  GetWindowRect(hwnd, &self);
  int above = 0;
  for (HWND w = GetWindow(hwnd, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
    RECT r{}, both{};
    if (IsWindowVisible(w) && GetWindowRect(w, &r) && IntersectRect(&both, &r, &self)) ++above;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  Put(L"iconic=" + std::wstring(IsIconic(hwnd) ? L"1" : L"0") + L" visible=" +
      (IsWindowVisible(hwnd) ? L"1" : L"0") + L" foreground=" + HexOf(GetForegroundWindow()) +
      L" above=" + std::to_wstring(above) + L" pid=" + std::to_wstring(pid) + L"\n");
  return 0;
}

// A function of library, through void (*)(), the one cast between function types that is
// never suspect.
void (*Function(HMODULE library, const char* name))() {
  return reinterpret_cast<void (*)()>(GetProcAddress(library, name));
}

// Through version.dll, looked up here: the probe links nothing beyond the system's core.
int Version(const std::wstring& file) {
  HMODULE library = LoadLibraryW(L"version.dll");
  if (!library) return 1;
  using SizeFn = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
  using InfoFn = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
  using QueryFn = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);
  auto size = reinterpret_cast<SizeFn>(Function(library, "GetFileVersionInfoSizeW"));
  auto info = reinterpret_cast<InfoFn>(Function(library, "GetFileVersionInfoW"));
  auto query = reinterpret_cast<QueryFn>(Function(library, "VerQueryValueW"));
  DWORD handle = 0;
  const DWORD bytes = size && info && query ? size(file.c_str(), &handle) : 0;
  std::vector<unsigned char> data(bytes);
  WORD* languages = nullptr;
  UINT length = 0;
  if (bytes == 0 || !info(file.c_str(), 0, bytes, data.data()) ||
      !query(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&languages),
             &length) ||
      length < 4) {
    FreeLibrary(library);
    return 1;
  }
  wchar_t block[64];
  std::swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", languages[0], languages[1]);
  for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
                              L"LegalCopyright", L"OriginalFilename", L"ProductName",
                              L"ProductVersion"}) {
    wchar_t* value = nullptr;
    UINT chars = 0;
    if (query(data.data(), (block + std::wstring(name)).c_str(), reinterpret_cast<void**>(&value),
              &chars) &&
        value)
      Put(std::wstring(name) + L"=" + Escaped(value) + L"\n");
  }
  FreeLibrary(library);
  return 0;
}

// The images of FILE's first icon group: their sizes as the group lists them.
int Icons(const std::wstring& file) {
  HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return 1;
  HRSRC found = nullptr;
  EnumResourceNamesW(
      module, MAKEINTRESOURCEW(14),  // RT_GROUP_ICON
      [](HMODULE m, LPCWSTR type, LPWSTR name, LONG_PTR param) CALLBACK -> BOOL {
        *reinterpret_cast<HRSRC*>(param) = FindResourceW(m, name, type);
        return FALSE;
      },
      reinterpret_cast<LONG_PTR>(&found));
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const auto* group = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
  const DWORD size = found ? SizeofResource(module, found) : 0;
  // GRPICONDIR: reserved, type, count (WORDs), then 14 bytes an image: width, height
  // (0 for 256), colours, reserved, planes, bit count, bytes (DWORD), id (WORD).
  if (!group || size < 6) {
    FreeLibrary(module);
    return 1;
  }
  const unsigned count = group[4] | (group[5] << 8);
  for (unsigned i = 0; i < count && 6 + 14 * (i + 1) <= size; ++i) {
    const unsigned char* entry = group + 6 + 14 * i;
    const int width = entry[0] ? entry[0] : 256, height = entry[1] ? entry[1] : 256;
    const int bits = entry[6] | (entry[7] << 8);
    Put(L"width=" + std::to_wstring(width) + L" height=" + std::to_wstring(height) + L" bits=" +
        std::to_wstring(bits) + L"\n");
  }
  FreeLibrary(module);
  return 0;
}

// One command, args[0] its name; the status it ends with.
int Run(const std::vector<std::wstring>& args) {
  const size_t argc = args.size();
  const std::wstring_view command = argc > 0 ? std::wstring_view(args[0]) : L"";
  if (command == L"top" && argc == 1) return EnumWindows(&PutTopLevel, 0) ? 0 : 1;
  if (command == L"send" && (argc == 3 || argc == 5)) {
    HWND hwnd = ParseHwnd(args[1].c_str());
    auto number = [&](size_t i) { return std::wcstoull(args[i].c_str(), nullptr, 0); };
    DWORD_PTR result = 0;
    if (!IsWindow(hwnd) ||
        !SendMessageTimeoutW(hwnd, static_cast<UINT>(number(2)),
                             argc == 5 ? static_cast<WPARAM>(number(3)) : 0,
                             argc == 5 ? static_cast<LPARAM>(number(4)) : 0, SMTO_ABORTIFHUNG,
                             10000, &result))
      return 1;
    Put(L"result=" + std::to_wstring(static_cast<long long>(result)) + L"\n");
    return 0;
  }
  if (command == L"clipboard" && argc == 2) return Clipboard(Unescaped(args[1]));
  // A server that shows a window would answer nobody meanwhile.
  if (command == L"cover" && (argc == 2 || argc == 6) && !serving) {
    RECT r{0, 0, 400, 300};
    if (argc == 6) {
      r.left = std::wcstol(args[2].c_str(), nullptr, 10);
      r.top = std::wcstol(args[3].c_str(), nullptr, 10);
      r.right = r.left + std::wcstol(args[4].c_str(), nullptr, 10);
      r.bottom = r.top + std::wcstol(args[5].c_str(), nullptr, 10);
    }
    return Cover(static_cast<DWORD>(std::wcstoul(args[1].c_str(), nullptr, 10)), r);
  }
  if (argc != 2) return 2;
  if (command == L"version") return Version(args[1]);
  if (command == L"icons") return Icons(args[1]);
  static constexpr std::wstring_view kOnWindow[] = {L"tree",  L"rect", L"focus", L"items",
                                                    L"memo",  L"titlebar", L"list",
                                                    L"tabs",  L"state", L"xwindow"};
  if (std::find(std::begin(kOnWindow), std::end(kOnWindow), command) == std::end(kOnWindow))
    return 2;
  HWND hwnd = ParseHwnd(args[1].c_str());
  if (!IsWindow(hwnd)) {
    Complain(L"no window " + args[1]);
    return 1;
  }
  if (command == L"tree") {
    HWND focus = FocusOf(hwnd);
    PutTreeLine(hwnd, hwnd, focus);
    PutTree(hwnd, hwnd, focus);
    return 0;
  }
  if (command == L"rect") {
    RECT r{};
    GetWindowRect(hwnd, &r);
    Put(RectFields(L"", r) + L"\n");
    return 0;
  }
  if (command == L"focus") {
    HWND active = nullptr;
    HWND focus = FocusOf(hwnd, &active);
    Put(L"focus=" + HexOf(focus) + L" active=" + HexOf(active) + L"\n");
    return 0;
  }
  if (command == L"list") return List(hwnd);
  if (command == L"tabs") return Tabs(hwnd);
  if (command == L"state") return State(hwnd);
  if (command == L"xwindow") {
    // Wine's X11 driver keeps it there; a window property is read from any process.
    const auto xid = reinterpret_cast<uintptr_t>(GetPropW(hwnd, L"__wine_x11_whole_window"));
    if (xid == 0) return 1;
    Put(std::to_wstring(xid) + L"\n");
    return 0;
  }
  if (command == L"items") return Items(hwnd);
  if (command == L"memo") return Memo(hwnd);
  return TitleBar(hwnd);
}

int RunReported(const std::vector<std::wstring>& args) {
  int rc = Run(args);
  if (rc == 2) Complain(L"usage: see the head of tests/e2e/probe.cpp");
  return rc;
}

// A line of serve's input: the arguments between single blanks, with \s \r \n \\.
std::vector<std::wstring> Arguments(std::string_view line) {
  std::vector<std::wstring> args;
  if (line.empty()) return args;
  std::string arg;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ' ') {
      args.push_back(Wide(arg));
      arg.clear();
    } else if (line[i] == '\\' && i + 1 < line.size()) {
      char c = line[++i];
      arg += c == 's' ? ' ' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    } else {
      arg += line[i];
    }
  }
  return args;
}

unsigned Lines(const std::string& text) {
  return static_cast<unsigned>(std::count(text.begin(), text.end(), '\n'));
}

int Serve() {
  _setmode(_fileno(stdin), _O_BINARY);
  std::string line;
  serving = true;
  for (int c = 0; c != EOF;) {
    line.clear();
    while ((c = std::getc(stdin)) != EOF && c != '\n') line += static_cast<char>(c);
    if (c == EOF && line.empty()) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    answer_out.clear();
    answer_err.clear();
    int rc = RunReported(Arguments(line));
    std::fprintf(stdout, "\x1e%d %u %u\n", rc, Lines(answer_out), Lines(answer_err));
    std::fwrite(answer_out.data(), 1, answer_out.size(), stdout);
    std::fwrite(answer_err.data(), 1, answer_err.size(), stdout);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);  // lines end in LF alone
  if (argc == 2 && std::wstring_view(argv[1]) == L"serve") return Serve();
  int rc = RunReported(std::vector<std::wstring>(argv + 1, argv + argc));
  std::fflush(stdout);
  return rc;
}
