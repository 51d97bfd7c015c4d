#include "settings/FileAccess.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace k208 {
namespace {

// A unique name beside the final file: same folder, so the move is a rename.
std::string TempNameFor(const std::string& finalPath) {
  static const char kHex[] = "0123456789abcdef";
  thread_local std::mt19937_64 random{std::random_device{}()};
  uint64_t bits = random();
  std::string name = finalPath + '.';
  for (int i = 0; i < 12; ++i, bits >>= 4) name += kHex[bits & 15];
  return name + ".tmp";
}

// Another file already holding the random name is the only reason to try a new one.
constexpr int kTempAttempts = 16;

#ifdef _WIN32

// The fallback for Windows builds without the platform layer's access: no share modes,
// paths converted by std::filesystem.
std::filesystem::path NativePath(const std::string& path) { return std::filesystem::path(path); }

int OpenForRead(const std::string& path) {
  int fd = _wopen(NativePath(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return -1;
  struct _stat64 st;
  if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
    _close(fd);
    return -1;
  }
  return fd;
}

int CreateExclusive(const std::string& path) {
  // _O_EXCL fails on anything already there, a link included.
  return _wopen(NativePath(path).c_str(),
                _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

long long ReadSome(int fd, char* buf, size_t size) {
  unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
  return _read(fd, buf, chunk);
}
long long WriteSome(int fd, const char* buf, size_t size) {
  unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
  return _write(fd, buf, chunk);
}
bool SyncToDisk(int fd) { return _commit(fd) == 0; }
bool CloseFd(int fd) { return _close(fd) == 0; }

std::optional<FileStamp> StampOf(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p = NativePath(path);
  const auto status = std::filesystem::status(p, ec);
  if (ec || !std::filesystem::exists(status)) return std::nullopt;
  const auto time = std::filesystem::last_write_time(p, ec);
  if (ec) return std::nullopt;
  FileStamp stamp;
  stamp.WriteTime = static_cast<int64_t>(time.time_since_epoch().count());
  if (std::filesystem::is_regular_file(status)) {
    const auto size = std::filesystem::file_size(p, ec);
    if (!ec) stamp.Size = size;
  }
  return stamp;
}

bool ExistsAt(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(NativePath(path), ec);
}

bool Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::rename(NativePath(from), NativePath(to), ec);
  return !ec;
}

bool RemoveFile(const std::string& path) {
  // Files only: a folder that happens to stand at a file's path is not ours to delete.
  std::error_code ec;
  const std::filesystem::path p = NativePath(path);
  if (std::filesystem::is_directory(std::filesystem::symlink_status(p, ec))) return false;
  return std::filesystem::remove(p, ec) && !ec;
}

#else

int OpenForRead(const std::string& path) {
  // Non-blocking so that a FIFO at the path cannot hang the open; only regular files
  // are read.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

int CreateExclusive(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                0666);
}

long long ReadSome(int fd, char* buf, size_t size) {
  ssize_t n;
  do n = ::read(fd, buf, size);
  while (n < 0 && errno == EINTR);
  return n;
}
long long WriteSome(int fd, const char* buf, size_t size) {
  ssize_t n;
  do n = ::write(fd, buf, size);
  while (n < 0 && errno == EINTR);
  return n;
}
bool SyncToDisk(int fd) { return ::fsync(fd) == 0; }
// After close(2) fails the descriptor is gone all the same; do not retry.
bool CloseFd(int fd) { return ::close(fd) == 0; }

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  FileStamp stamp;
  stamp.WriteTime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.Size = static_cast<uint64_t>(st.st_size);
  return stamp;
}

bool ExistsAt(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// unlink(2) leaves folders alone, unlike remove(3).
bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

#endif

class FdReader final : public FileReader {
 public:
  explicit FdReader(int fd) : fd_(fd) {}
  ~FdReader() override { CloseFd(fd_); }
  FdReader(const FdReader&) = delete;
  FdReader& operator=(const FdReader&) = delete;

  long long Read(char* buf, size_t size) override {
    const long long n = ReadSome(fd_, buf, size);
    return n < 0 ? -1 : n;
  }

 private:
  int fd_;
};

class FdWriter final : public FileWriter {
 public:
  explicit FdWriter(int fd) : fd_(fd) {}
  ~FdWriter() override { Close(); }
  FdWriter(const FdWriter&) = delete;
  FdWriter& operator=(const FdWriter&) = delete;

  bool Write(std::string_view bytes) override {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
      const long long n = WriteSome(fd_, bytes.data(), bytes.size());
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  bool Flush() override { return fd_ >= 0 && SyncToDisk(fd_); }
  bool Close() override {
    if (fd_ < 0) return false;
    const bool closed = CloseFd(fd_);
    fd_ = -1;
    return closed;
  }

 private:
  int fd_;
};

class StdFiles final : public FileAccess {
 public:
  bool Exists(const std::string& path) override { return ExistsAt(path); }
  std::optional<FileStamp> Stamp(const std::string& path) override { return StampOf(path); }

  std::unique_ptr<FileReader> OpenRead(const std::string& path) override {
    const int fd = OpenForRead(path);
    if (fd < 0) return nullptr;
    return std::make_unique<FdReader>(fd);
  }

  std::unique_ptr<FileWriter> CreateTemp(const std::string& finalPath,
                                         std::string& tempPath) override {
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
      std::string name = TempNameFor(finalPath);
      const int fd = CreateExclusive(name);
      if (fd >= 0) {
        tempPath = std::move(name);
        return std::make_unique<FdWriter>(fd);
      }
      if (errno != EEXIST) break;
    }
    return nullptr;
  }

  bool MoveOver(const std::string& from, const std::string& to) override {
    return Rename(from, to);
  }
  bool Remove(const std::string& path) override { return RemoveFile(path); }
};

FileAccess* installed = nullptr;

}  // namespace

FileAccess& StdFileAccess() {
  static StdFiles files;
  return files;
}

FileAccess& Files() { return installed ? *installed : StdFileAccess(); }

void SetFiles(FileAccess* access) { installed = access; }

SaveOutcome SaveWhole(FileAccess& fs, const std::string& path, std::string_view bytes,
                      bool flushToDisk) {
  return SaveWhole(
      fs, path, [bytes](FileWriter& writer) { return writer.Write(bytes); }, flushToDisk);
}

SaveOutcome SaveWhole(FileAccess& fs, const std::string& path,
                      const std::function<bool(FileWriter&)>& write, bool flushToDisk) {
  std::string tempPath;
  std::unique_ptr<FileWriter> writer = fs.CreateTemp(path, tempPath);
  if (!writer) return SaveOutcome::TempNotCreated;
  const bool written = write(*writer) && (!flushToDisk || writer->Flush());
  // Closed before anything else: an open file cannot be moved or removed on Windows.
  const bool closed = writer->Close();
  writer.reset();
  if (!written || !closed) {
    fs.Remove(tempPath);
    return SaveOutcome::WriteFailed;
  }
  if (!fs.MoveOver(tempPath, path)) {
    fs.Remove(tempPath);
    return SaveOutcome::MoveFailed;
  }
  return SaveOutcome::Written;
}

}  // namespace k208
