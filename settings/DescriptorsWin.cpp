/*
 * Gives the descriptor calls over the Windows C runtime, and the calls that take only a path over
 * std::filesystem with error codes, so that a refusal comes back as a result. Reads and writes
 * pass their sizes through Chunk, because the runtime counts bytes in an int.
 */
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include "settings/Descriptors.h"

namespace k208::fd {
namespace {

// The most one call of the runtime takes.
constexpr size_t kChunk = 0x40000000u;

// A larger size is cut, not refused: WriteAll sends 0x50000000 bytes as 0x40000000 and then
// 0x10000000, while a read just gives fewer bytes than asked.
unsigned Chunk(size_t size) { return static_cast<unsigned>(size > kChunk ? kChunk : size); }

int OpenPlain(const std::filesystem::path& path, int flags) {
  // Binary mode keeps the runtime from translating line ends, so the bytes in the file are those
  // given.
  const int fd = _wopen(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (fd < 0) return -1;
  struct _stat64 st;
  if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
    _close(fd);
    errno = 0;
    return -1;
  }
  return fd;
}

}  // namespace

int OpenToRead(const std::filesystem::path& path) { return OpenPlain(path, _O_RDONLY); }

int OpenToOverwrite(const std::filesystem::path& path) {
  return OpenPlain(path, _O_WRONLY | _O_CREAT | _O_TRUNC);
}

int CreateExclusive(const std::filesystem::path& path) {
  // _O_EXCL fails on anything already there, a link included.
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

long long ReadSome(int fd, char* buf, size_t size) {
  const int n = _read(fd, buf, Chunk(size));
  return n < 0 ? -1 : n;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const int n = _write(fd, bytes.data(), Chunk(bytes.size()));
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool SyncToDisk(int fd) { return _commit(fd) == 0; }
bool Close(int fd) { return _close(fd) == 0; }

uint32_t ProcessNumber() { return static_cast<uint32_t>(_getpid()); }

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return std::nullopt;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  FileStamp stamp;
  // Raw ticks of the library's file clock: fit for comparing with other stamps from here, not as a
  // calendar time.
  stamp.WriteTime = static_cast<int64_t>(time.time_since_epoch().count());
  // Only a plain file has its size asked for; a folder gets a stamp with Size 0.
  if (std::filesystem::is_regular_file(status)) {
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) stamp.Size = size;
  }
  return stamp;
}

bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return !ec;
}

bool RemoveFile(const std::filesystem::path& path) {
  std::error_code ec;
  // Checked first because std::filesystem::remove would delete an empty folder too.
  if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) return false;
  // With nothing at the path, remove gives false without an error, so a missing file counts as not
  // removed.
  return std::filesystem::remove(path, ec) && !ec;
}

}  // namespace k208::fd
