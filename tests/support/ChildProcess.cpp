/*
 * Starts a program as a separate process, watches it through its process handle and finds the
 * palette window it shows. The constructor records in started_ whether the start worked, and the
 * queries answer false or nothing when it did not. The window search goes by process id and
 * caption, and ShownPaletteOf repeats it while the process runs.
 */
#include "tests/support/ChildProcess.h"

#include <filesystem>

#include "platform/WindowList.h"
#include "settings/Texts.h"

namespace k208::test {
namespace {

std::wstring Quoted(const std::wstring& arg) { return L"\"" + arg + L"\""; }

}  // namespace

ChildProcess::ChildProcess(const std::wstring& exe, const std::vector<std::wstring>& args,
                           const std::wstring& folder) {
  std::wstring commandLine = Quoted(exe);
  for (const std::wstring& arg : args) commandLine += L" " + Quoted(arg);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
  // constant.
  started_ = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            folder.empty() ? nullptr : folder.c_str(), &startup, &info_) != FALSE;
}

ChildProcess::~ChildProcess() {
  if (!started_) return;
  if (Running()) {
    TerminateProcess(info_.hProcess, 1);
    // TerminateProcess only requests the end. The wait, ten seconds at most, lets the process be
    // gone before a test goes on to touch its files.
    WaitForSingleObject(info_.hProcess, 10000);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

bool ChildProcess::Running() const {
  return started_ && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

bool ChildProcess::Idle(DWORD milliseconds) const {
  return started_ && WaitForInputIdle(info_.hProcess, milliseconds) == 0;
}

std::optional<DWORD> ChildProcess::Ended(DWORD milliseconds) const {
  // The code is asked for only after the handle is signalled; a running process would report
  // STILL_ACTIVE as its code. Zero milliseconds makes this a plain poll.
  if (!started_ || WaitForSingleObject(info_.hProcess, milliseconds) != WAIT_OBJECT_0)
    return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

HWND PaletteWindowOf(DWORD processId) {
  struct Search {
    DWORD ProcessId;
    HWND Found = nullptr;
  } search{processId};
  EnumWindows(
      [](HWND window, LPARAM param) CALLBACK -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid == s.ProcessId && IsWindowVisible(window) && !GetWindow(window, GW_OWNER) &&
            WindowCaption(window) == text::kTitle) {
          s.Found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

HWND ShownPaletteOf(const ChildProcess& process, DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  HWND palette = nullptr;
  // The window is looked for before the process and the clock are checked, so even a zero wait
  // looks once.
  while (!(palette = PaletteWindowOf(process.Id())) && process.Running() &&
         GetTickCount64() < deadline)
    Sleep(10);
  return palette;
}

std::wstring WindowsPath(const std::string& unixOrWindows) {
  std::string path = unixOrWindows;
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path)
    if (c == '/') c = '\\';
  // Unix paths are UTF-8.
  const std::u8string utf8(path.begin(), path.end());
  return std::filesystem::path(utf8).native();
}

}  // namespace k208::test
