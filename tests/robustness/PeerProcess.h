#pragma once
// k208_peer.exe run from a test as a process of its own, the named events it waits on
// or sets, and the report it leaves.
#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace k208::robustness {

// An event both processes can open by name; unique to this test process.
class NamedEvent {
 public:
  NamedEvent();
  ~NamedEvent();
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;

  const std::wstring& Name() const { return name_; }
  void Set() { SetEvent(handle_); }
  // False when it was not set within the time.
  bool Wait(DWORD milliseconds = 60000) const {
    return WaitForSingleObject(handle_, milliseconds) == WAIT_OBJECT_0;
  }

 private:
  std::wstring name_;
  HANDLE handle_;
};

// k208_peer.exe from beside the test executable, with the arguments given; ended at the
// latest when the object goes.
class PeerProcess {
 public:
  explicit PeerProcess(const std::vector<std::wstring>& args);
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  bool Started() const { return started_; }
  HANDLE Handle() const { return info_.hProcess; }
  bool Running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }
  // The exit status once it has ended, or nothing within the time.
  std::optional<DWORD> Ended(DWORD milliseconds = 60000) const;

 private:
  PROCESS_INFORMATION info_{};
  bool started_ = false;
};

// The "key number" lines of a report file; the text after a key is kept in Texts.
struct PeerReport {
  std::map<std::string, long long> Numbers;
  std::map<std::string, std::string> Texts;
};
PeerReport ReadPeerReport(const std::string& path);

}  // namespace k208::robustness
