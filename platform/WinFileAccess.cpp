#include "platform/WinFileAccess.h"

#include <windows.h>

namespace k208 {
namespace {

constexpr DWORD kChunk = 1u << 30;

// Why this thread's latest CreateTemp or MoveOver failed.
thread_local FileFault lastFault = FileFault::None;

bool Fail(FileFault fault) {
  lastFault = fault;
  return false;
}

// MoveFileEx over a file refuses with access denied both when another program has the
// file open and when the file may not be replaced (read-only, a folder, no right to
// delete it). An open for deletion that lets everyone else in tells them apart: it is
// refused for sharing only while someone holds the file.
FileFault WhyNotReplaced(const std::filesystem::path& target) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FileFault::Unknown;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileFault::AccessDenied;
  if (attributes & FILE_ATTRIBUTE_READONLY) return FileFault::ReadOnly;
  const HANDLE h = CreateFileW(target.c_str(), DELETE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return FileFault::Held;  // let go between the move and this open
  }
  const DWORD error = GetLastError();
  return error == ERROR_ACCESS_DENIED ? FileFault::AccessDenied : FaultOfError(error);
}

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Close(); }
  HANDLE get() const { return h_; }
  bool Close() {
    if (h_ == INVALID_HANDLE_VALUE) return true;
    const bool ok = CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE h_;
};

class WinReader final : public FileReader {
 public:
  explicit WinReader(HANDLE h) : file_(h) {}
  long long Read(char* buf, size_t size) override {
    DWORD got = 0;
    const DWORD want = size > kChunk ? kChunk : static_cast<DWORD>(size);
    if (!ReadFile(file_.get(), buf, want, &got, nullptr)) return -1;
    return got;
  }

 private:
  Handle file_;
};

class WinWriter final : public FileWriter {
 public:
  explicit WinWriter(HANDLE h) : file_(h) {}
  bool Write(std::string_view bytes) override {
    return Kept(file_.get() != INVALID_HANDLE_VALUE && WriteAll(file_.get(), bytes));
  }
  bool Flush() override {
    return Kept(file_.get() != INVALID_HANDLE_VALUE && FlushFileBuffers(file_.get()) != 0);
  }
  bool Close() override { return Kept(file_.Close()); }
  FileFault Fault() const override { return fault_; }

 private:
  bool Kept(bool ok) {
    if (!ok) fault_ = FaultOfError(GetLastError());
    return ok;
  }
  Handle file_;
  FileFault fault_ = FileFault::None;
};

}  // namespace

FileFault FaultOfError(DWORD error, const std::filesystem::path& target) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return FileFault::Held;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return FileFault::DiskFull;
    case ERROR_WRITE_PROTECT:
      return FileFault::ReadOnly;
    case ERROR_ACCESS_DENIED: {
      if (target.empty()) return FileFault::AccessDenied;
      const DWORD attributes = GetFileAttributesW(target.c_str());
      const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES &&
                            !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                            (attributes & FILE_ATTRIBUTE_READONLY);
      return readOnly ? FileFault::ReadOnly : FileFault::AccessDenied;
    }
    default:
      return FileFault::Unknown;
  }
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD put = 0;
    const DWORD want = bytes.size() > kChunk ? kChunk : static_cast<DWORD>(bytes.size());
    if (!WriteFile(file, bytes.data(), want, &put, nullptr) || put == 0) return false;
    bytes.remove_prefix(put);
  }
  return true;
}

std::unique_ptr<FileWriter> HandleWriter(HANDLE file) {
  return std::make_unique<WinWriter>(file);
}

bool WinFileAccess::Exists(const std::filesystem::path& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<FileStamp> WinFileAccess::Stamp(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  FileStamp stamp;
  stamp.WriteTime = static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                         data.ftLastWriteTime.dwLowDateTime);
  stamp.Size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return stamp;
}

ReadOpening WinFileAccess::OpenRead(const std::filesystem::path& path) {
  const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) return ReadOpening::Opened(std::make_unique<WinReader>(h));
  const DWORD error = GetLastError();
  const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
  return ReadOpening::Refused(held ? OpenRefusal::Held : OpenRefusal::Failed);
}

std::unique_ptr<FileWriter> WinFileAccess::CreateTemp(const std::filesystem::path& finalPath,
                                                      std::filesystem::path& tempPath) {
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    std::filesystem::path name = TempNameFor(finalPath, GetCurrentProcessId(), attempt);
    // CREATE_NEW fails on anything already there, a link included: never opens or
    // truncates another file.
    const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      tempPath = std::move(name);
      return HandleWriter(h);
    }
    // A folder at the name gives ERROR_ACCESS_DENIED; try the next name for that too.
    const DWORD error = GetLastError();
    lastFault = FaultOfError(error);
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS &&
        error != ERROR_ACCESS_DENIED) {
      return nullptr;
    }
  }
  return nullptr;
}

bool WinFileAccess::MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  // A reader such as the drawing transform holds the file for a moment only; a few short
  // tries keep a keystroke from being lost to that moment without stalling the window.
  // Windows refuses to replace a read-only file; Wine would replace it as a POSIX rename
  // does. Both keep it.
  const DWORD attributes = GetFileAttributesW(to.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
      !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return Fail(FileFault::ReadOnly);
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    const DWORD error = GetLastError();
    const FileFault fault = error == ERROR_ACCESS_DENIED ? WhyNotReplaced(to) : FaultOfError(error);
    if (fault != FileFault::Held || attempt == kMoveAttempts) return Fail(fault);
    Sleep(1);
  }
}

FileFault WinFileAccess::LastFault() const { return lastFault; }

bool WinFileAccess::Remove(const std::filesystem::path& path) {
  return DeleteFileW(path.c_str()) != 0;
}

std::vector<std::filesystem::path> WinFileAccess::FileNames(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> names;
  WIN32_FIND_DATAW found;
  const HANDLE find = FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    // Neither folders nor links (reparse points) are plain files.
    if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
      names.emplace_back(std::wstring(found.cFileName));
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return names;
}

WinFileAccess& WinFiles() {
  static WinFileAccess access;
  return access;
}

void InstallWinFileAccess() { SetFiles(&WinFiles()); }

}  // namespace k208
