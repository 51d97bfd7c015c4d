/*
 * Gives the descriptor calls over POSIX system calls. The opens for reading and overwriting share
 * OpenPlain, which turns away whatever is not a regular file; CreateExclusive goes to open(2)
 * directly. The descriptor then serves the reads, writes and sync until Close.
 */
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "settings/Descriptors.h"

namespace k208::fd {
namespace {

int OpenPlain(const std::filesystem::path& path, int flags) {
  // Non-blocking so that a FIFO at the path cannot hang the open.
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // Set after the close, which may change errno itself; 0 sets this refusal apart from an open
    // that failed.
    errno = 0;
    return -1;
  }
  const int fdFlags = ::fcntl(fd, F_GETFL);
  // Only this bit is cleared, so the other status flags stay as opened.
  if (fdFlags >= 0) ::fcntl(fd, F_SETFL, fdFlags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

int OpenToRead(const std::filesystem::path& path) { return OpenPlain(path, O_RDONLY); }

int OpenToOverwrite(const std::filesystem::path& path) {
  return OpenPlain(path, O_WRONLY | O_CREAT | O_TRUNC);
}

int CreateExclusive(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                0666);
}

long long ReadSome(int fd, char* buf, size_t size) {
  ssize_t n;
  // A signal that comes before any byte was read gives EINTR, and the read is made again.
  do n = ::read(fd, buf, size);
  while (n < 0 && errno == EINTR);
  return n < 0 ? -1 : n;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, and the caller would find a stale one.
      if (n == 0) errno = EIO;
      return false;
    }
    // A short write is no failure: when 4 of 10 bytes are taken, the next round offers the other
    // 6.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool SyncToDisk(int fd) { return ::fsync(fd) == 0; }

// After close(2) fails the descriptor is gone all the same.
bool Close(int fd) { return ::close(fd) == 0; }

uint32_t ProcessNumber() { return static_cast<uint32_t>(::getpid()); }

bool Exists(const std::filesystem::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  FileStamp stamp;
  // Nanoseconds in one number: 2 s and 5 ns give 2000000005.
  stamp.WriteTime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.Size = static_cast<uint64_t>(st.st_size);
  return stamp;
}

bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// unlink(2) leaves folders alone, unlike remove(3).
bool RemoveFile(const std::filesystem::path& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace k208::fd
