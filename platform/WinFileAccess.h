#pragma once
// The Windows file access with the share modes the files rely on: a reader lets other
// readers in and keeps writers out; a file someone is writing cannot be opened to read.
#include <string>

#include "settings/FileAccess.h"

namespace k208 {

class WinFileAccess final : public FileAccess {
 public:
  // True when anything (a file or a folder) stands at the path.
  bool Exists(const std::string& path) override;
  // Last-write time in 100-ns ticks (UTC) and size.
  std::optional<FileStamp> Stamp(const std::string& path) override;
  std::unique_ptr<FileReader> OpenRead(const std::string& path) override;
  // Tries TempNameFor(finalPath, 0, 1, …) and takes the first name that is free.
  std::unique_ptr<FileWriter> CreateTemp(const std::string& finalPath,
                                         std::string& tempPath) override;
  bool MoveOver(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;

  // finalPath + ".<process id>-<attempt>.tmp", in finalPath's folder.
  static std::string TempNameFor(const std::string& finalPath, int attempt);
  static constexpr int kTempAttempts = 64;
  // Tries of the final move while another program holds the target file.
  static constexpr int kMoveAttempts = 5;
};

WinFileAccess& WinFiles();

// Makes WinFiles() the process's file access (k208::Files()); the program calls it first.
void InstallWinFileAccess();

}  // namespace k208
