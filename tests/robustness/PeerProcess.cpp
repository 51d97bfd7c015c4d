/*
 * Finds and starts the helper program, names the events shared with it, and sorts its report into
 * numbers and texts.
 */
#include "tests/robustness/PeerProcess.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "tests/support/TempFolder.h"

namespace k208::robustness {
namespace {

std::wstring PeerPath() {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, length);
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which leaves the bare
  // file name.
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"k208_peer.exe";
}

}  // namespace

NamedEvent::NamedEvent() {
  static int counter = 0;
  name_ = L"Local\\k208-peer-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(counter++);
  // Manual reset, initially unset: once set it stays set, so a wait that begins late still
  // succeeds.
  handle_ = CreateEventW(nullptr, TRUE, FALSE, name_.c_str());
}

NamedEvent::~NamedEvent() {
  if (handle_) CloseHandle(handle_);
}

PeerProcess::PeerProcess(const std::vector<std::wstring>& args)
    : ChildProcess(PeerPath(), args) {}

PeerReport ReadPeerReport(const std::string& path) {
  PeerReport report;
  std::istringstream lines(test::ReadFileBytes(path));
  for (std::string line; std::getline(lines, line);) {
    const size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(rest.c_str(), &end, 10);
    // A value counts as a number if all of it parses and fits: 12 does, 12x does not. A key
    // standing alone gets an empty text.
    if (!rest.empty() && *end == '\0' && errno == 0)
      report.Numbers[key] = number;
    else
      report.Texts[key] = rest;
  }
  return report;
}

}  // namespace k208::robustness
