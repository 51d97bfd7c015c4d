#pragma once
// The one seam through which the settings layer touches files. The standard-library
// implementation serves the native build; platform/ gives the Windows one with its share
// modes; tests wrap either to refuse an open or fail a write or a move.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace k208 {

// Full-precision last-write time (implementation ticks) and size: a rewrite inside the
// same two-second slot still changes it.
struct FileStamp {
  int64_t WriteTime = 0;
  uint64_t Size = 0;
  bool operator==(const FileStamp&) const = default;
};

class FileReader {
 public:
  virtual ~FileReader() = default;
  // Bytes read into buf, 0 at the end, −1 on a read error.
  virtual long long Read(char* buf, size_t size) = 0;
};

class FileWriter {
 public:
  virtual ~FileWriter() = default;
  virtual bool Write(std::string_view bytes) = 0;
  virtual bool Flush() = 0;  // to disk, not only out of the process
  virtual bool Close() = 0;
};

class FileAccess {
 public:
  virtual ~FileAccess() = default;
  // Paths are code page 932 byte strings.
  virtual bool Exists(const std::string& path) = 0;
  // nullopt when there is nothing at the path.
  virtual std::optional<FileStamp> Stamp(const std::string& path) = 0;
  // Lets other readers in and keeps writers out while open; nullptr when refused.
  virtual std::unique_ptr<FileReader> OpenRead(const std::string& path) = 0;
  // Creates a new file next to finalPath, exclusively (never an existing file or link),
  // and tells its name; nullptr when it cannot.
  virtual std::unique_ptr<FileWriter> CreateTemp(const std::string& finalPath,
                                                 std::string& tempPath) = 0;
  // Replaces `to` by `from` in one step.
  virtual bool MoveOver(const std::string& from, const std::string& to) = 0;
  virtual bool Remove(const std::string& path) = 0;
};

// The standard-library implementation (no share modes: POSIX has none).
FileAccess& StdFileAccess();

// The process-wide access the program uses; the standard one until a platform or a
// test installs another.
FileAccess& Files();
void SetFiles(FileAccess* access);  // nullptr restores the standard one

// WriteFailed covers the write, the flush and the close of the temporary file.
enum class SaveOutcome { Written, TempNotCreated, WriteFailed, MoveFailed };

// Writes bytes to a temporary file beside path and moves it over path. On any failure
// the temporary file is removed and a previous file at path stays whole.
SaveOutcome SaveWhole(FileAccess& fs, const std::string& path, std::string_view bytes,
                      bool flushToDisk);
// The same, with the bytes handed to the temporary file's writer by write, in as many
// pieces as it likes; write gives false when one of its writes failed.
SaveOutcome SaveWhole(FileAccess& fs, const std::string& path,
                      const std::function<bool(FileWriter&)>& write, bool flushToDisk);

}  // namespace k208
