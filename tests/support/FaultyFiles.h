#pragma once
// A FileAccess over another one that can be told to fail where a disk or another program
// would make it fail, and that counts how often each operation was asked for.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/FileAccess.h"

namespace k208::test {

// Calls that reached the decorator, refused ones included.
struct FileCalls {
  int Exists = 0;
  int Stamp = 0;
  int OpenRead = 0;
  int Read = 0;  // FileReader::Read on readers this decorator handed out
  int CreateTemp = 0;
  int Write = 0;  // FileWriter::Write, Flush and Close on its writers
  int Flush = 0;
  int Close = 0;
  int MoveOver = 0;
  int Remove = 0;
  int FileNames = 0;
  bool operator==(const FileCalls&) const = default;
};

class FaultyFiles final : public FileAccess {
 public:
  explicit FaultyFiles(FileAccess& inner) : inner_(inner) {}

  // Faults; all off at first, and they may be changed between calls. The byte limits
  // are taken by each reader or writer when it is handed out.
  bool RefuseOpenRead = false;    // OpenRead gives no reader, Failed
  // The next this many OpenRead calls find the file held by another process (no reader,
  // Held) and count it down; the ones after go through.
  int HoldOpenRead = 0;
  bool RefuseCreateTemp = false;  // CreateTemp gives nullptr and creates nothing
  // A reader reports a read error once it has delivered this many bytes.
  std::optional<uint64_t> FailReadAfter;
  // A reader throws std::bad_alloc, as an allocation beyond the system's memory would,
  // once it has delivered this many bytes.
  std::optional<uint64_t> ThrowReadAfter;
  // A writer passes this many bytes on (summed over its writes); the write that would go
  // beyond them writes the part that fits and then fails.
  std::optional<uint64_t> FailWriteAfter;
  // A writer throws std::bad_alloc once it has passed this many bytes on; the write that
  // would go beyond them passes on the part that fits first.
  std::optional<uint64_t> ThrowWriteAfter;
  bool FailFlush = false;     // Flush fails (after nothing was flushed)
  bool FailMoveOver = false;  // MoveOver fails and moves nothing
  // Why the faults above say they failed (LastFault, a writer's Fault).
  FileFault InjectedFault = FileFault::Unknown;
  // Runs after an OpenRead that succeeded, with the path: lets a test change the file
  // while it is open.
  std::function<void(const std::filesystem::path& path)> OnOpenRead;

  FileCalls Calls;
  std::filesystem::path LastTempPath;  // the name CreateTemp last handed out

  bool Exists(const std::filesystem::path& path) override;
  std::optional<FileStamp> Stamp(const std::filesystem::path& path) override;
  ReadOpening OpenRead(const std::filesystem::path& path) override;
  std::unique_ptr<FileWriter> CreateTemp(const std::filesystem::path& finalPath,
                                         std::filesystem::path& tempPath) override;
  bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool Remove(const std::filesystem::path& path) override;
  std::vector<std::filesystem::path> FileNames(const std::filesystem::path& folder) override;
  FileFault LastFault() const override { return injected_ ? InjectedFault : inner_.LastFault(); }

 private:
  FileAccess& inner_;
  bool injected_ = false;  // the latest refused CreateTemp or MoveOver was a fault of ours
};

// A fault for a table of cases: every open that succeeds then throws `thrown`.
template <class Thrown>
std::function<void(FaultyFiles&)> ThrowInOpen(Thrown thrown) {
  return [thrown](FaultyFiles& files) {
    files.OnOpenRead = [thrown](const std::filesystem::path&) { throw thrown; };
  };
}

}  // namespace k208::test
