#include "platform/WinFileAccess.h"

#include <windows.h>

#include "platform/Cp932.h"

namespace k208 {
namespace {

constexpr DWORD kChunk = 1u << 30;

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
    while (!bytes.empty()) {
      DWORD put = 0;
      const DWORD want = bytes.size() > kChunk ? kChunk : static_cast<DWORD>(bytes.size());
      if (file_.get() == INVALID_HANDLE_VALUE ||
          !WriteFile(file_.get(), bytes.data(), want, &put, nullptr) || put == 0) {
        return false;
      }
      bytes.remove_prefix(put);
    }
    return true;
  }
  bool Flush() override {
    return file_.get() != INVALID_HANDLE_VALUE && FlushFileBuffers(file_.get()) != 0;
  }
  bool Close() override { return file_.Close(); }

 private:
  Handle file_;
};

}  // namespace

bool WinFileAccess::Exists(const std::string& path) {
  return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<FileStamp> WinFileAccess::Stamp(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) {
    return std::nullopt;
  }
  FileStamp stamp;
  stamp.WriteTime = static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                         data.ftLastWriteTime.dwLowDateTime);
  stamp.Size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  return stamp;
}

std::unique_ptr<FileReader> WinFileAccess::OpenRead(const std::string& path) {
  const HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<WinReader>(h);
}

std::string WinFileAccess::TempNameFor(const std::string& finalPath, int attempt) {
  return finalPath + '.' + std::to_string(GetCurrentProcessId()) + '-' + std::to_string(attempt) +
         ".tmp";
}

std::unique_ptr<FileWriter> WinFileAccess::CreateTemp(const std::string& finalPath,
                                                      std::string& tempPath) {
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    std::string name = TempNameFor(finalPath, attempt);
    // CREATE_NEW fails on anything already there, a link included: never opens or
    // truncates another file.
    const HANDLE h = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      tempPath = std::move(name);
      return std::make_unique<WinWriter>(h);
    }
    // A folder at the name gives ERROR_ACCESS_DENIED; try the next name for that too.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS &&
        error != ERROR_ACCESS_DENIED) {
      return nullptr;
    }
  }
  return nullptr;
}

bool WinFileAccess::MoveOver(const std::string& from, const std::string& to) {
  const std::wstring source = Wide(from), target = Wide(to);
  // A reader such as the drawing transform holds the file for a moment only; a few short
  // tries keep a keystroke from being lost to that moment without stalling the window.
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    const DWORD error = GetLastError();
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                      error == ERROR_LOCK_VIOLATION;
    if (!held || attempt == kMoveAttempts) return false;
    Sleep(1);
  }
}

bool WinFileAccess::Remove(const std::string& path) {
  return DeleteFileW(Wide(path).c_str()) != 0;
}

WinFileAccess& WinFiles() {
  static WinFileAccess access;
  return access;
}

void InstallWinFileAccess() { SetFiles(&WinFiles()); }

}  // namespace k208
