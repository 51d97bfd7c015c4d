// The standard-library file access, over the C runtime's descriptors (Descriptors.h).
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "settings/Descriptors.h"
#include "settings/FileAccess.h"

namespace k208 {
namespace {

using std::filesystem::path;

// What errno tells of a refused write, create or rename.
FileFault FaultOfErrno(int error) {
  switch (error) {
    case ENOSPC:
      return FileFault::DiskFull;
    case EROFS:
      return FileFault::ReadOnly;
    case EACCES:
    case EPERM:
    case EISDIR:
      return FileFault::AccessDenied;
    case EBUSY:
      return FileFault::Held;
    // Any other errno ends here too, EEXIST among them: when every temp name CreateTemp tries is
    // taken, LastFault gives Unknown.
    default:
      return FileFault::Unknown;
  }
}

// One per thread, because all callers share the single StdFiles object and a failure on one thread
// must not overwrite another's. Success does not reset it, so it means something only right after
// a failed CreateTemp or MoveOver.
thread_local FileFault lastFault = FileFault::None;

// Does not report errors: a folder that cannot be opened gives an empty list, and a failure midway
// ends the walk with the names found so far.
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

// Owns the descriptor and closes it on destruction; copying is deleted so that it is not closed
// twice.
class FdReader final : public FileReader {
 public:
  explicit FdReader(int fd) : fd_(fd) {}
  ~FdReader() override { fd::Close(fd_); }
  FdReader(const FdReader&) = delete;
  FdReader& operator=(const FdReader&) = delete;

  long long Read(char* buf, size_t size) override { return fd::ReadSome(fd_, buf, size); }

 private:
  int fd_;
};

class FdWriter final : public FileWriter {
 public:
  explicit FdWriter(int fd) : fd_(fd) {}
  // The result of this close is lost, so a caller that must know whether the close succeeded calls
  // Close itself first.
  ~FdWriter() override { Close(); }
  FdWriter(const FdWriter&) = delete;
  FdWriter& operator=(const FdWriter&) = delete;

  bool Write(std::string_view bytes) override {
    return Kept(fd_ >= 0 && fd::WriteAll(fd_, bytes));
  }
  bool Flush() override { return Kept(fd_ >= 0 && fd::SyncToDisk(fd_)); }
  bool Close() override {
    if (fd_ < 0) return false;
    const bool closed = fd::Close(fd_);
    // Given up even when the close failed: the system may hand the same number to another file,
    // which a second close would then hit.
    fd_ = -1;
    return Kept(closed);
  }
  FileFault Fault() const override { return fault_; }

 private:
  // Must run straight after the call it judges, before anything else changes errno. A later
  // success leaves an earlier fault in place.
  bool Kept(bool ok) {
    if (!ok) fault_ = FaultOfErrno(errno);
    return ok;
  }
  int fd_;
  FileFault fault_ = FileFault::None;
};

class StdFiles final : public FileAccess {
 public:
  bool Exists(const path& p) override { return fd::Exists(p); }
  std::optional<FileStamp> Stamp(const path& p) override { return fd::StampOf(p); }

  ReadOpening OpenRead(const path& p) override {
    // No share modes here, so nothing is ever held.
    const int fd = fd::OpenToRead(p);
    if (fd < 0) return ReadOpening::Refused(OpenRefusal::Failed);
    return ReadOpening::Opened(std::make_unique<FdReader>(fd));
  }

  // tempPath is set only on success. A full disk, for example, stops at the first attempt with
  // DiskFull.
  std::unique_ptr<FileWriter> CreateTemp(const path& finalPath, path& tempPath) override {
    const uint32_t process = fd::ProcessNumber();
    for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
      path name = TempNameFor(finalPath, process, attempt);
      const int fd = fd::CreateExclusive(name);
      if (fd >= 0) {
        tempPath = std::move(name);
        return fd::DescriptorWriter(fd);
      }
      lastFault = FaultOfErrno(errno);
      // Something already at the name (a leftover) is the one reason to try the next.
      if (errno != EEXIST) break;
    }
    return nullptr;
  }

  bool MoveOver(const path& from, const path& to) override {
    if (fd::Rename(from, to)) return true;
    lastFault = FaultOfErrno(errno);
    return false;
  }
  FileFault LastFault() const override { return lastFault; }
  bool Remove(const path& p) override { return fd::RemoveFile(p); }
  std::vector<path> FileNames(const path& folder) override { return PlainFilesIn(folder); }
};

}  // namespace

std::unique_ptr<FileWriter> fd::DescriptorWriter(int fd) { return std::make_unique<FdWriter>(fd); }

// Built on the first call and shared from then on; the object has no fields of its own.
FileAccess& StdFileAccess() {
  static StdFiles files;
  return files;
}

}  // namespace k208
