#pragma once
// k208_peer.exe run from a test as a process of its own, the named events it waits on
// or sets, and the report it leaves.
#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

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
class PeerProcess : public test::ChildProcess {
 public:
  explicit PeerProcess(const std::vector<std::wstring>& args);
};

// The "key number" lines of a report file; the text after a key is kept in Texts.
struct PeerReport {
  std::map<std::string, long long> Numbers;
  std::map<std::string, std::string> Texts;
};
PeerReport ReadPeerReport(const std::string& path);

}  // namespace k208::robustness
