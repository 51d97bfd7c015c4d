#pragma once
// The Windows file access with the share modes the files rely on: a reader lets other
// readers in and keeps writers out; a file someone is writing cannot be opened to read.
#include <windows.h>

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "settings/FileAccess.h"

namespace k208 {

// What GetLastError's error means for a file: a sharing or lock violation is Held, a full
// disk DiskFull, a write-protected medium ReadOnly, access denied AccessDenied; when the
// error concerns an existing file (target), access denied on one marked read-only is
// ReadOnly.
FileFault FaultOfError(DWORD error, const std::filesystem::path& target = {});

// WriteFile until every byte is written, in pieces a DWORD can count; false at the first
// refusal, GetLastError telling why.
bool WriteAll(HANDLE file, std::string_view bytes);
// A writer over file, which it closes.
std::unique_ptr<FileWriter> HandleWriter(HANDLE file);

class WinFileAccess final : public FileAccess {
 public:
  bool Exists(const std::filesystem::path& path) override;
  // Last-write time in 100-ns ticks (UTC) and size.
  std::optional<FileStamp> Stamp(const std::filesystem::path& path) override;
  // Held for a sharing or lock violation.
  ReadOpening OpenRead(const std::filesystem::path& path) override;
  // Tries TempNameFor(finalPath, this process, 0, 1, …) and takes the first name that is
  // free.
  std::unique_ptr<FileWriter> CreateTemp(const std::filesystem::path& finalPath,
                                         std::filesystem::path& tempPath) override;
  // Tried again a moment later only while another program holds `to`; a read-only or
  // forbidden target fails at once.
  bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) override;
  // DeleteFileW: refused while another process holds the file without letting deleters in
  // (as every save holds its temporary file).
  bool Remove(const std::filesystem::path& path) override;
  std::vector<std::filesystem::path> FileNames(const std::filesystem::path& folder) override;
  FileFault LastFault() const override;

  // Tries of the final move while another program holds the target file. Few: the
  // palette retries a refused save on a short timer of its own.
  static constexpr int kMoveAttempts = 2;
};

WinFileAccess& WinFiles();

// Makes WinFiles() the process's file access (k208::Files()); the program calls it first.
void InstallWinFileAccess();

}  // namespace k208
