#include "settings/FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace k208 {
namespace {

using std::filesystem::path;

#ifdef _WIN32

// The fallback for Windows builds without the platform layer's access: no share modes.
int OpenForRead(const path& p) {
  int fd = _wopen(p.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return -1;
  struct _stat64 st;
  if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
    _close(fd);
    return -1;
  }
  return fd;
}

int CreateExclusive(const path& p) {
  // _O_EXCL fails on anything already there, a link included.
  return _wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

uint32_t ProcessNumber() { return static_cast<uint32_t>(_getpid()); }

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

std::optional<FileStamp> StampOf(const path& p) {
  std::error_code ec;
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

bool ExistsAt(const path& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

bool Rename(const path& from, const path& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return !ec;
}

bool RemoveFile(const path& p) {
  // Files only: a folder that happens to stand at a file's path is not ours to delete.
  std::error_code ec;
  if (std::filesystem::is_directory(std::filesystem::symlink_status(p, ec))) return false;
  return std::filesystem::remove(p, ec) && !ec;
}

#else

int OpenForRead(const path& p) {
  // Non-blocking so that a FIFO at the path cannot hang the open; only regular files
  // are read.
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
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

int CreateExclusive(const path& p) {
  return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
}

uint32_t ProcessNumber() { return static_cast<uint32_t>(::getpid()); }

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

std::optional<FileStamp> StampOf(const path& p) {
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return std::nullopt;
  FileStamp stamp;
  stamp.WriteTime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.Size = static_cast<uint64_t>(st.st_size);
  return stamp;
}

bool ExistsAt(const path& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

bool Rename(const path& from, const path& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

// unlink(2) leaves folders alone, unlike remove(3).
bool RemoveFile(const path& p) { return ::unlink(p.c_str()) == 0; }

#endif

std::vector<path> PlainFilesIn(const path& folder) {
  std::vector<path> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // symlink_status: a link is not followed, and is no plain file.
    std::error_code statusError;
    if (std::filesystem::is_regular_file(it->symlink_status(statusError)) && !statusError)
      names.push_back(it->path().filename());
  }
  return names;
}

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
  bool Exists(const path& p) override { return ExistsAt(p); }
  std::optional<FileStamp> Stamp(const path& p) override { return StampOf(p); }

  ReadOpening OpenRead(const path& p) override {
    // No share modes here, so nothing is ever held.
    const int fd = OpenForRead(p);
    if (fd < 0) return ReadOpening::Refused(OpenRefusal::Failed);
    return ReadOpening::Opened(std::make_unique<FdReader>(fd));
  }

  std::unique_ptr<FileWriter> CreateTemp(const path& finalPath, path& tempPath) override {
    const uint32_t process = ProcessNumber();
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
      path name = TempNameFor(finalPath, process, attempt);
      const int fd = CreateExclusive(name);
      if (fd >= 0) {
        tempPath = std::move(name);
        return std::make_unique<FdWriter>(fd);
      }
      // Something already at the name (a leftover) is the one reason to try the next.
      if (errno != EEXIST) break;
    }
    return nullptr;
  }

  bool MoveOver(const path& from, const path& to) override { return Rename(from, to); }
  bool Remove(const path& p) override { return RemoveFile(p); }
  std::vector<path> FileNames(const path& folder) override { return PlainFilesIn(folder); }
};

FileAccess* installed = nullptr;

// Digits '0'–'9' at the start of text, at least one and at most maxDigits; removed.
template <class Char>
bool TakeDigits(std::basic_string_view<Char>& text, size_t maxDigits) {
  size_t n = 0;
  while (n < text.size() && text[n] >= Char('0') && text[n] <= Char('9')) ++n;
  if (n == 0 || n > maxDigits) return false;
  text.remove_prefix(n);
  return true;
}

template <class Char>
bool TakeLiteral(std::basic_string_view<Char>& text, std::string_view literal) {
  if (text.size() < literal.size()) return false;
  for (size_t i = 0; i < literal.size(); ++i)
    if (text[i] != static_cast<Char>(literal[i])) return false;
  text.remove_prefix(literal.size());
  return true;
}

// The widest a process number and an attempt are written.
constexpr size_t kProcessDigits = 10;  // 4294967295
constexpr size_t kAttemptDigits = 2;
static_assert(kTempAttempts <= 100);

}  // namespace

FileAccess& StdFileAccess() {
  static StdFiles files;
  return files;
}

FileAccess& Files() { return installed ? *installed : StdFileAccess(); }

void SetFiles(FileAccess* access) { installed = access; }

ReadOpening OpenReadWaitingWhileHeld(FileAccess& fs, const path& p, const HeldWait& wait) {
  std::chrono::milliseconds waited{0};
  for (;;) {
    ReadOpening opening = fs.OpenRead(p);
    if (opening.Refusal != OpenRefusal::Held || waited >= wait.Limit) return opening;
    const std::chrono::milliseconds pause =
        std::max(std::chrono::milliseconds(1), std::min(wait.Pause, wait.Limit - waited));
    if (wait.Sleep)
      wait.Sleep(pause);
    else
      std::this_thread::sleep_for(pause);
    waited += pause;
  }
}

SaveOutcome SaveWhole(FileAccess& fs, const path& p, std::string_view bytes, bool flushToDisk) {
  return SaveWhole(
      fs, p, [bytes](FileWriter& writer) { return writer.Write(bytes); }, flushToDisk);
}

SaveOutcome SaveWhole(FileAccess& fs, const path& p, const std::function<bool(FileWriter&)>& write,
                      bool flushToDisk) {
  path tempPath;
  std::unique_ptr<FileWriter> writer = fs.CreateTemp(p, tempPath);
  if (!writer) return SaveOutcome::TempNotCreated;
  const bool written = write(*writer) && (!flushToDisk || writer->Flush());
  // Closed before anything else: an open file cannot be moved or removed on Windows.
  const bool closed = writer->Close();
  writer.reset();
  if (!written || !closed) {
    fs.Remove(tempPath);
    return SaveOutcome::WriteFailed;
  }
  if (!fs.MoveOver(tempPath, p)) {
    fs.Remove(tempPath);
    return SaveOutcome::MoveFailed;
  }
  return SaveOutcome::Written;
}

path TempNameFor(const path& finalPath, uint32_t process, int attempt) {
  // ASCII only, so appending a narrow text is safe on every platform.
  path name = finalPath;
  name += "." + std::to_string(process) + "-" + std::to_string(attempt) + ".tmp";
  return name;
}

bool IsTempNameOf(const path& fileName, const path& finalName) {
  using Char = path::value_type;
  const std::basic_string_view<Char> finalText = finalName.native();
  std::basic_string_view<Char> rest = fileName.native();
  // Byte for byte (character for character on Windows): the saves spell the final name
  // exactly as given.
  if (finalText.empty() || rest.substr(0, finalText.size()) != finalText) return false;
  rest.remove_prefix(finalText.size());
  return TakeLiteral(rest, ".") && TakeDigits(rest, kProcessDigits) && TakeLiteral(rest, "-") &&
         TakeDigits(rest, kAttemptDigits) && TakeLiteral(rest, ".tmp") && rest.empty();
}

int RemoveLeftoverTemps(FileAccess& fs, const path& folder, std::span<const path> finalNames) {
  int removed = 0;
  for (const path& name : fs.FileNames(folder)) {
    const bool ours = std::any_of(finalNames.begin(), finalNames.end(),
                                  [&](const path& final) { return IsTempNameOf(name, final); });
    if (ours && fs.Remove(folder / name)) ++removed;
  }
  return removed;
}

}  // namespace k208
