#pragma once
// A program started by a test as a process of its own (k208z.exe, k208_peer.exe), and
// the palette window such a process shows. Windows tree only.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace k208::test {

class ChildProcess {
 public:
  // exe with args (each quoted), in folder (empty: the test's own current folder).
  ChildProcess(const std::wstring& exe, const std::vector<std::wstring>& args = {},
               const std::wstring& folder = {});
  // Ended at the latest here: terminated if still running.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return started_; }
  DWORD Id() const { return info_.dwProcessId; }
  HANDLE Handle() const { return info_.hProcess; }
  bool Running() const;
  // Waits until the process waits for input (its start-up step is done); false when it
  // did not within the time.
  bool Idle(DWORD milliseconds = 60000) const;
  // The exit status once it has ended, or nothing within the time.
  std::optional<DWORD> Ended(DWORD milliseconds = 60000) const;

 private:
  PROCESS_INFORMATION info_{};
  bool started_ = false;
};

// The visible, unowned window with the program's title that process shows, or nullptr.
HWND PaletteWindowOf(DWORD processId);
// The same, waited for until the process shows it, ends or the time is up. Not Idle():
// a start that waits for a held file answers messages meanwhile, so it looks idle early.
HWND ShownPaletteOf(const ChildProcess& process, DWORD milliseconds = 60000);

// Z:\… for a Unix path (UTF-8) under Wine (the build tree's paths are Unix ones); a
// Windows path only gets its separators turned.
std::wstring WindowsPath(const std::string& path);

}  // namespace k208::test
