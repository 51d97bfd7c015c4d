#pragma once
// The one seam through which the settings layer touches files. The standard-library
// implementation serves the native build; platform/ gives the Windows one with its share
// modes; tests wrap either to refuse an open or fail a write or a move.
//
// Paths are std::filesystem::path: UTF-16 on Windows, so that a folder whose name code
// page 932 cannot spell still reaches its files, and bytes natively. On Windows never
// make one from a narrow string that is not ASCII: the library would widen it byte by
// byte.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/NamedEnum.h"

namespace k208 {

// Full-precision last-write time (implementation ticks) and size: a rewrite inside the
// same two-second slot still changes it.
struct FileStamp {
  int64_t WriteTime = 0;
  uint64_t Size = 0;
  bool operator==(const FileStamp&) const = default;
};

// Why an operation on a file was refused, as far as the system tells: another process has
// it open, the disk is full, the file is read-only, access is denied; Unknown for
// anything else or where an access cannot tell.
K208_NAMED_ENUM(FileFault, None, Held, DiskFull, ReadOnly, AccessDenied, Unknown);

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
  // Why the call that failed last did.
  virtual FileFault Fault() const { return FileFault::Unknown; }
};

// Why an open to read gave no reader.
enum class OpenRefusal {
  None,
  // Another process has the file open in a way that keeps readers out (a sharing or
  // lock violation): the file is there and may open a moment later.
  Held,
  // Anything else: nothing there, no access, not a plain file.
  Failed,
};

struct ReadOpening {
  std::unique_ptr<FileReader> Reader;  // nullptr when refused
  OpenRefusal Refusal = OpenRefusal::None;

  static ReadOpening Opened(std::unique_ptr<FileReader> reader) {
    return {std::move(reader), OpenRefusal::None};
  }
  static ReadOpening Refused(OpenRefusal why) { return {nullptr, why}; }
};

class FileAccess {
 public:
  virtual ~FileAccess() = default;
  // True when anything (a file or a folder) stands at the path.
  virtual bool Exists(const std::filesystem::path& path) = 0;
  // nullopt when there is nothing at the path.
  virtual std::optional<FileStamp> Stamp(const std::filesystem::path& path) = 0;
  // Lets other readers in and keeps writers out while open.
  virtual ReadOpening OpenRead(const std::filesystem::path& path) = 0;
  // Creates a new file next to finalPath, exclusively (never an existing file or link),
  // and tells its name; nullptr when it cannot.
  virtual std::unique_ptr<FileWriter> CreateTemp(const std::filesystem::path& finalPath,
                                                 std::filesystem::path& tempPath) = 0;
  // Replaces `to` by `from` in one step.
  virtual bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Files only, never a folder. On Windows a file another process holds open stays.
  virtual bool Remove(const std::filesystem::path& path) = 0;
  // The names of the plain files in folder (no folders, no links), in no order; empty
  // when it cannot be listed.
  virtual std::vector<std::filesystem::path> FileNames(const std::filesystem::path& folder) = 0;
  // Why the latest CreateTemp or MoveOver of this thread that failed did.
  virtual FileFault LastFault() const { return FileFault::Unknown; }
};

// The standard-library implementation (no share modes: POSIX has none).
FileAccess& StdFileAccess();

// The process-wide access the program uses; the standard one until a platform or a
// test installs another.
FileAccess& Files();
void SetFiles(FileAccess* access);  // nullptr restores the standard one

// ---- Opening a file that another process may hold for a moment ----

// How long an open waits while the file is held. The time counted is the pauses'.
struct HeldWait {
  std::chrono::milliseconds Limit{3000};
  std::chrono::milliseconds Pause{50};
  // Makes the pause; unset: the thread sleeps. Tests count instead.
  std::function<void(std::chrono::milliseconds)> Sleep;
};

// Runs attempt until it gives true or Limit has passed, pausing between two tries; true
// when an attempt succeeded.
bool TryWithPauses(const HeldWait& wait, const std::function<bool()>& attempt);

// OpenRead, tried again after each pause while the file is Held, until Limit has passed;
// any other outcome is given at once.
ReadOpening OpenReadWaitingWhileHeld(FileAccess& fs, const std::filesystem::path& path,
                                     const HeldWait& wait);

// ---- Whole-file saves ----

// WriteFailed covers the write, the flush and the close of the temporary file.
K208_NAMED_ENUM(SaveOutcome, Written, TempNotCreated, WriteFailed, MoveFailed);

// The step a save failed at and why, so that the user can be told what keeps the file
// from following.
struct SaveResult {
  SaveOutcome Outcome = SaveOutcome::Written;
  FileFault Fault = FileFault::None;

  bool Written() const { return Outcome == SaveOutcome::Written; }
  bool operator==(SaveOutcome outcome) const { return Outcome == outcome; }
};

// What a save hands its bytes to. The first failure is kept and nothing is written after
// it, so the one who composes the bytes checks nothing: the save looks once, at its end.
class SaveWriter {
 public:
  explicit SaveWriter(FileWriter& file) : file_(file) {}
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  void Write(std::string_view bytes) { Keep(failed_ || !file_.Write(bytes)); }
  void Flush() { Keep(failed_ || !file_.Flush()); }
  bool Failed() const { return failed_; }
  // Why the first failure failed.
  FileFault Fault() const { return fault_; }

 private:
  void Keep(bool failed) {
    if (failed && !failed_) fault_ = file_.Fault();
    failed_ = failed;
  }
  FileWriter& file_;
  bool failed_ = false;
  FileFault fault_ = FileFault::None;
};

// Writes bytes to a temporary file beside path and moves it over path. On any failure
// the temporary file is removed and a previous file at path stays whole.
SaveResult SaveWhole(FileAccess& fs, const std::filesystem::path& path, std::string_view bytes,
                     bool flushToDisk);
// The same, with the bytes handed to the writer by write, in as many pieces as it likes.
// What write throws goes on to the caller, the temporary file closed and removed first.
SaveResult SaveWhole(FileAccess& fs, const std::filesystem::path& path,
                     const std::function<void(SaveWriter&)>& write, bool flushToDisk);

// The temporary file of a save of finalPath: finalPath + ".<process>-<attempt>.tmp", in
// the same folder (so the move is a rename). Implementations of CreateTemp take these
// names, attempt 0 first, and nothing else.
std::filesystem::path TempNameFor(const std::filesystem::path& finalPath, uint32_t process,
                                  int attempt);
inline constexpr int kTempAttempts = 64;
// Whether fileName (a name without folder) is TempNameFor a file named finalName, of
// any process and attempt.
bool IsTempNameOf(const std::filesystem::path& fileName, const std::filesystem::path& finalName);

// Removes from folder the temporary files that saves of the files named finalNames left
// behind (a process ended in the middle of a save). Nothing else is touched; a temporary
// file that another process still holds open stays (the Remove of the access refuses
// it). Gives how many were removed.
int RemoveLeftoverTemps(FileAccess& fs, const std::filesystem::path& folder,
                        std::span<const std::filesystem::path> finalNames);

}  // namespace k208
