#pragma once
// Shared by the fuzz targets: a check that stops the run, an in-memory FileAccess whose
// reads can be cut into small pieces or made to fail, and the few comparisons the
// file targets share.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/FileAccess.h"
#include "settings/PresetFile.h"
#include "settings/Unit2z.h"

namespace k208::fuzz {

// A broken property is a finding like a crash: print it and abort, so libFuzzer keeps
// the input.
[[noreturn]] void Fail(const char* file, int line, const char* what);
#define K208_CHECK(cond) \
  do {                    \
    if (!(cond)) ::k208::fuzz::Fail(__FILE__, __LINE__, #cond); \
  } while (0)

inline constexpr size_t kNever = std::numeric_limits<size_t>::max();

// How readers handed out by MemoryFiles deliver their file.
struct ReadPlan {
  size_t Chunk = kNever;   // at most this many bytes per Read
  size_t FailAt = kNever;  // a read that starts at this offset or beyond fails
};

// Files as strings in a map: no disk, so a run costs only the routine under test.
class MemoryFiles final : public FileAccess {
 public:
  std::map<std::filesystem::path, std::string> Contents;
  ReadPlan Plan;

  bool Exists(const std::filesystem::path& path) override;
  std::optional<FileStamp> Stamp(const std::filesystem::path& path) override;
  ReadOpening OpenRead(const std::filesystem::path& path) override;
  std::unique_ptr<FileWriter> CreateTemp(const std::filesystem::path& finalPath,
                                         std::filesystem::path& tempPath) override;
  bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool Remove(const std::filesystem::path& path) override;
  std::vector<std::filesystem::path> FileNames(const std::filesystem::path& folder) override;

 private:
  std::map<std::filesystem::path, int64_t> writeTimes_;
  int64_t clock_ = 1;
  int temps_ = 0;
};

// A plan with small pieces and perhaps a read error, derived from the input so that a
// finding replays the same way.
ReadPlan PlanFor(std::string_view input);

// Equal values; doubles bit for bit but 0.0 == -0.0.
bool SameStore(const SettingsStore& a, const SettingsStore& b);
bool SameLists(const SettingsStore& a, const SettingsStore& b);

// The text without CR and LF: what a value that holds line breaks becomes in a file.
std::string WithoutLineBreaks(std::string_view text);

// FormatReal(v) for a finite v must read back without overflow as v to 15 significant
// digits, correctly rounded, except that a value whose rounding would pass the largest
// double is rounded toward zero; writing the value read back gives the same text. The
// expected value comes from the C library's printf, independent of FormatReal. Returns
// the value read back.
double CheckFormatRealReadsBack(double v);

}  // namespace k208::fuzz
