// k208_peer.exe: the other program in the peer tests, run by them as a process of its
// own. It stands for the drawing transform (writing k208.ini in place, in pieces, holding
// it open) and for a reader of k208.dat, and reports what it saw in a file.
//   k208_peer hold PATH VERSION HELD RELEASE
//       writes half of k208.ini version VERSION, sets the event HELD, waits for the
//       event RELEASE, writes the rest and closes the file
//   k208_peer write-feedback PATH COUNT PIECES GAP_MS REPORT
//       rewrites k208.ini COUNT times (versions 1 … COUNT), each in PIECES parts with
//       GAP_MS between them, retrying an open that a reader refuses
//   k208_peer read-settings PATH READY STOP REPORT
//       takes the file at PATH as the reference, sets READY, then opens and reads it in a
//       tight loop until STOP is set, checking that each read is a complete version; the
//       opens alternate between the two share modes of OpenToRead
// The commands below take their signals as files, so that a shell script can give them
// too: a signal is given when its file exists.
//   k208_peer hold-file PATH SHARING READY RELEASE
//       opens the existing file at PATH to read and write, letting others in as SHARING
//       says ("none": nobody, as a backup tool or an editor may; "read": readers only, as
//       a save holds its temporary file), creates READY, keeps the file open until
//       RELEASE exists and then closes it
//   k208_peer read-loop PATH STOP REPORT [HOLD_MS PAUSE_MS]
//       opens the file at PATH with read sharing, as the drawing transform does, reads it
//       whole and closes it, over and over until STOP exists; with HOLD_MS and PAUSE_MS a
//       slow reader: each read keeps the file open HOLD_MS and the next comes PAUSE_MS
//       after it; reports "reads" and "refused" (opens that failed)
// Exit status 0 when it did all it was told, 1 otherwise (the reason on stderr).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Cp932.h"
#include "tests/robustness/PeerFiles.h"

namespace {

using k208::Narrow;
using Report = std::map<std::string, long long>;

constexpr DWORD kWaitLimit = 120000;  // no event is waited for longer

int Fail(const char* what) {
  std::fprintf(stderr, "k208_peer: %s (error %lu)\n", what, GetLastError());
  return 1;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD put = 0;
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) || put == 0)
      return false;
    bytes.remove_prefix(put);
  }
  return true;
}

std::optional<std::string> ReadAll(HANDLE file) {
  std::string bytes;
  char buf[4096];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buf, sizeof buf, &got, nullptr)) return std::nullopt;
    if (got == 0) return bytes;
    bytes.append(buf, got);
  }
}

// The drawing transform's open: created or truncated, others may read meanwhile.
HANDLE OpenInPlace(const std::wstring& path) {
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A reader's open of k208.dat: other readers only, as a careful reader opens it; with
// writers let in as well, as the C runtime's fopen opens it.
HANDLE OpenToRead(const std::wstring& path, bool letWritersIn = false) {
  return CreateFileW(path.c_str(), GENERIC_READ,
                     FILE_SHARE_READ | (letWritersIn ? FILE_SHARE_WRITE : 0), nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE Event(const wchar_t* name) {
  return OpenEventW(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, name);
}

bool WriteReport(const std::wstring& path, const Report& report, std::string_view extra = {}) {
  std::string text;
  for (const auto& [key, value] : report) text += key + ' ' + std::to_string(value) + '\n';
  text += extra;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool written = WriteAll(file, text);
  return CloseHandle(file) && written;
}

int Hold(const std::wstring& path, int version, const wchar_t* heldName,
         const wchar_t* releaseName) {
  HANDLE held = Event(heldName), release = Event(releaseName);
  if (!held || !release) return Fail("no events");
  const std::string bytes = k208::robustness::FeedbackBytes(version);
  HANDLE file = OpenInPlace(path);
  if (file == INVALID_HANDLE_VALUE) return Fail("cannot open the file");
  const size_t half = bytes.size() / 2;
  if (!WriteAll(file, std::string_view(bytes).substr(0, half))) return Fail("write failed");
  SetEvent(held);
  if (WaitForSingleObject(release, kWaitLimit) != WAIT_OBJECT_0) return Fail("never released");
  if (!WriteAll(file, std::string_view(bytes).substr(half)) || !CloseHandle(file))
    return Fail("write failed");
  return 0;
}

int WriteFeedback(const std::wstring& path, int count, int pieces, DWORD gapMs,
                  const std::wstring& reportPath) {
  Report report{{"versions", 0}, {"refused", 0}};
  for (int version = 1; version <= count; ++version) {
    const std::string bytes = k208::robustness::FeedbackBytes(version);
    HANDLE file;
    while ((file = OpenInPlace(path)) == INVALID_HANDLE_VALUE) {
      if (GetLastError() != ERROR_SHARING_VIOLATION) return Fail("cannot open the file");
      ++report["refused"];  // the palette is reading it
      Sleep(0);
    }
    const size_t piece = bytes.size() / pieces + 1;
    for (size_t start = 0; start < bytes.size(); start += piece) {
      if (start > 0) Sleep(gapMs);
      if (!WriteAll(file, std::string_view(bytes).substr(start, piece)))
        return Fail("write failed");
    }
    if (!CloseHandle(file)) return Fail("close failed");
    ++report["versions"];
  }
  return WriteReport(reportPath, report) ? 0 : Fail("cannot write the report");
}

// Bytes as C-style escapes, for a report that shows what a bad read held.
std::string Escaped(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

int ReadSettings(const std::wstring& path, const wchar_t* readyName, const wchar_t* stopName,
                 const std::wstring& reportPath) {
  HANDLE ready = Event(readyName), stop = Event(stopName);
  if (!ready || !stop) return Fail("no events");
  std::optional<std::string> reference;
  if (HANDLE file = OpenToRead(path); file != INVALID_HANDLE_VALUE) {
    reference = ReadAll(file);
    CloseHandle(file);
  }
  if (!reference || k208::robustness::SettingsVersionOf(*reference, *reference) != 0)
    return Fail("no reference file of version 0");
  SetEvent(ready);

  Report report{{"reads", 0}, {"bad", 0},       {"backwards", 0}, {"versions", 1},
                {"last", 0},  {"not_found", 0}, {"sharing", 0},   {"other_errors", 0}};
  std::string firstBad;
  for (bool letWritersIn = false; WaitForSingleObject(stop, 0) == WAIT_TIMEOUT;
       letWritersIn = !letWritersIn) {
    HANDLE file = OpenToRead(path, letWritersIn);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      ++report[error == ERROR_FILE_NOT_FOUND      ? "not_found"
               : error == ERROR_SHARING_VIOLATION ? "sharing"
                                                  : "other_errors"];
      continue;
    }
    const std::optional<std::string> bytes = ReadAll(file);
    CloseHandle(file);
    ++report["reads"];
    const std::optional<int> version =
        bytes ? k208::robustness::SettingsVersionOf(*bytes, *reference) : std::nullopt;
    if (!version) {
      if (report["bad"]++ == 0) firstBad = bytes ? Escaped(*bytes) : "<read error>";
    } else if (*version < report["last"]) {
      ++report["backwards"];
    } else if (*version > report["last"]) {
      ++report["versions"];
      report["last"] = *version;
    }
  }
  return WriteReport(reportPath, report, firstBad.empty() ? "" : "first_bad " + firstBad + "\n")
             ? 0
             : Fail("cannot write the report");
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool CreateSignal(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  return file != INVALID_HANDLE_VALUE && CloseHandle(file);
}

// Polls for the file at path; false when it did not come within the limit.
bool AwaitSignal(const std::wstring& path) {
  for (DWORD waited = 0; waited < kWaitLimit; waited += 5) {
    if (Exists(path)) return true;
    Sleep(5);
  }
  return false;
}

int HoldFile(const std::wstring& path, std::wstring_view sharing, const std::wstring& ready,
             const std::wstring& release) {
  DWORD share = 0;
  if (sharing == L"read")
    share = FILE_SHARE_READ;
  else if (sharing != L"none")
    return Fail("SHARING is none or read");
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Fail("cannot open the file");
  if (!CreateSignal(ready)) return Fail("cannot create the ready file");
  const bool released = AwaitSignal(release);
  CloseHandle(file);
  return released ? 0 : Fail("never released");
}

int ReadLoop(const std::wstring& path, const std::wstring& stop, const std::wstring& reportPath,
             DWORD holdMs = 0, DWORD pauseMs = 0) {
  Report report{{"reads", 0}, {"refused", 0}};
  while (!Exists(stop)) {
    HANDLE file = OpenToRead(path);
    if (file == INVALID_HANDLE_VALUE) {
      ++report["refused"];
      continue;
    }
    if (ReadAll(file)) ++report["reads"];
    if (holdMs > 0) Sleep(holdMs);
    CloseHandle(file);
    if (pauseMs > 0) Sleep(pauseMs);
  }
  return WriteReport(reportPath, report) ? 0 : Fail("cannot write the report");
}

int Number(const wchar_t* text) { return static_cast<int>(std::wcstol(text, nullptr, 10)); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring_view command = argc > 1 ? argv[1] : L"";
  if (command == L"hold" && argc == 6) return Hold(argv[2], Number(argv[3]), argv[4], argv[5]);
  if (command == L"write-feedback" && argc == 7)
    return WriteFeedback(argv[2], Number(argv[3]), Number(argv[4]),
                         static_cast<DWORD>(Number(argv[5])), argv[6]);
  if (command == L"read-settings" && argc == 6)
    return ReadSettings(argv[2], argv[3], argv[4], argv[5]);
  if (command == L"hold-file" && argc == 6) return HoldFile(argv[2], argv[3], argv[4], argv[5]);
  if (command == L"read-loop" && argc == 5) return ReadLoop(argv[2], argv[3], argv[4]);
  if (command == L"read-loop" && argc == 7)
    return ReadLoop(argv[2], argv[3], argv[4], static_cast<DWORD>(Number(argv[5])),
                    static_cast<DWORD>(Number(argv[6])));
  std::fprintf(stderr, "k208_peer: unknown command or wrong arguments: %s\n",
               argc > 1 ? Narrow(argv[1]).c_str() : "(none)");
  return 1;
}
