// The native build: POSIX files, UTF-8 terminal.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Utf8.h"
#include "tools/System.h"

namespace k208::cadsim {
namespace {

class PosixOutputFile final : public OutputFile {
 public:
  explicit PosixOutputFile(int fd) : fd_(fd) {}
  ~PosixOutputFile() override { Close(); }
  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  bool Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      errno = 0;
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0) errno = EIO;
        return false;
      }
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }

  bool Close() override {
    if (fd_ < 0) return true;
    errno = 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
  }

 private:
  int fd_;
};

}  // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::filesystem::path PathFromArgument(std::string_view utf8) {
  return std::filesystem::path(std::string(utf8));
}

std::string PathForDisplay(const std::filesystem::path& path) { return path.native(); }

bool Print(Stream stream, std::string_view utf8, Encoding encoding) {
  const std::string converted = encoding == Encoding::Cp932 ? FromUtf8(utf8) : std::string();
  const std::string_view bytes = encoding == Encoding::Cp932 ? converted : utf8;
  FILE* out = stream == Stream::Out ? stdout : stderr;
  return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() &&
         std::fflush(out) == 0;
}

FileAccess& SystemFiles() { return StdFileAccess(); }

std::string ReportedWindowsFolder() { return {}; }

bool IsFolder(const std::filesystem::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ClearLastError() { errno = 0; }

std::string LastErrorText() { return errno == 0 ? std::string() : std::strerror(errno); }

std::unique_ptr<OutputFile> OpenInPlace(const std::filesystem::path& path,
                                        std::chrono::milliseconds,
                                        const std::function<void()>&, std::string& error) {
  // POSIX has no share modes, so nothing refuses the open and there is nothing to wait
  // for. Non-blocking, so that a FIFO at the path cannot hang the open.
  errno = 0;
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    error = "not a regular file";
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return std::make_unique<PosixOutputFile>(fd);
}

}  // namespace k208::cadsim
