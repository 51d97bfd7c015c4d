#pragma once
// A fresh folder per test under the system's temporary folder, removed with everything
// in it when the test ends.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace k208::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder itself; a name that is not ASCII is joined to it from a wide or UTF-8
  // literal (a narrow one would be taken byte by byte on Windows).
  const std::filesystem::path& Root() const { return root_; }
  // The folder with a separator at its end, as ProgramDir is given.
  std::string Dir() const;
  std::string Path(std::string_view name) const { return Dir() + std::string(name); }
  // The names of everything in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path root_;
};

// Whole-file helpers for fixtures; they throw on failure, so a broken fixture fails loudly.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFileBytes(const std::filesystem::path& path);
// The lines as a file holds them, each ended by CR LF.
std::string CrLfLines(const std::vector<std::string>& lines);

}  // namespace k208::test
