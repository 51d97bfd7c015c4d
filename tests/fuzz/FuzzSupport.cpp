/*
 * Stands in for the disk and supplies the checks the fuzz targets share. A test puts bytes
 * straight into the map of a MemoryFiles; each opened reader takes a copy of them with the current
 * read plan, while a writer appends directly to the map entry of its temp file, which a move then
 * puts under the final name. One counter stamps created and moved files, so a replaced file gets a
 * new time. The remaining functions derive read plans from the input, compare stores and check
 * number formatting against the C library.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "settings/MyFunc.h"

namespace k208::fuzz {

void Fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
  std::abort();
}

namespace {

class MemoryReader final : public FileReader {
 public:
  MemoryReader(std::string bytes, ReadPlan plan) : bytes_(std::move(bytes)), plan_(plan) {}

  // Returns the count delivered, 0 at the end of the bytes and -1 from FailAt on. With 10 bytes,
  // Chunk 4 and FailAt 6, the calls give 4, 2 and -1.
  long long Read(char* buf, size_t size) override {
    if (pos_ >= plan_.FailAt) return -1;
    size_t n = std::min({size, plan_.Chunk, bytes_.size() - pos_});
    // Stops a piece exactly at the failing offset, so the bytes before it are still delivered.
    // FailAt equal to the file's length gives an error in place of the end of file.
    if (plan_.FailAt != kNever) n = std::min(n, plan_.FailAt - pos_);
    bytes_.copy(buf, n, pos_);
    pos_ += n;
    return static_cast<long long>(n);
  }

 private:
  std::string bytes_;  // a copy: the file may be replaced while it is open
  ReadPlan plan_;
  size_t pos_ = 0;
};

// Points into a map entry, which stays put when others are added. Close the writer before its
// entry is moved or removed; after Close, further calls return false.
class MemoryWriter final : public FileWriter {
 public:
  explicit MemoryWriter(std::string& target) : target_(&target) {}
  bool Write(std::string_view bytes) override {
    if (!target_) return false;
    target_->append(bytes);
    return true;
  }
  bool Flush() override { return target_ != nullptr; }
  bool Close() override {
    const bool open = target_ != nullptr;
    target_ = nullptr;
    return open;
  }

 private:
  std::string* target_;
};

}  // namespace

bool MemoryFiles::Exists(const std::filesystem::path& path) { return Contents.contains(path); }

std::optional<FileStamp> MemoryFiles::Stamp(const std::filesystem::path& path) {
  const auto it = Contents.find(path);
  if (it == Contents.end()) return std::nullopt;
  // A file a test placed in Contents itself has no time yet and gets 0 here, below every value the
  // clock hands out.
  return FileStamp{writeTimes_[path], it->second.size()};
}

ReadOpening MemoryFiles::OpenRead(const std::filesystem::path& path) {
  const auto it = Contents.find(path);
  if (it == Contents.end()) return ReadOpening::Refused(OpenRefusal::Failed);
  return ReadOpening::Opened(std::make_unique<MemoryReader>(it->second, Plan));
}

std::unique_ptr<FileWriter> MemoryFiles::CreateTemp(const std::filesystem::path& finalPath,
                                                    std::filesystem::path& tempPath) {
  tempPath = TempNameFor(finalPath, 1, ++temps_ % kTempAttempts);
  writeTimes_[tempPath] = ++clock_;
  return std::make_unique<MemoryWriter>(Contents[tempPath]);
}

bool MemoryFiles::MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  const auto it = Contents.find(from);
  if (it == Contents.end()) return false;
  // Adding the target entry leaves the iterator valid, so the source can be erased afterwards.
  Contents[to] = std::move(it->second);
  Contents.erase(it);
  writeTimes_[to] = ++clock_;
  writeTimes_.erase(from);
  return true;
}

bool MemoryFiles::Remove(const std::filesystem::path& path) {
  writeTimes_.erase(path);
  return Contents.erase(path) > 0;
}

std::vector<std::filesystem::path> MemoryFiles::FileNames(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> names;
  for (const auto& [path, bytes] : Contents)
    if (path.parent_path() == folder) names.push_back(path.filename());
  return names;
}

ReadPlan PlanFor(std::string_view input) {
  // FNV-1a: any change of the input may change the plan, which is all that is needed.
  uint64_t h = 14695981039346656037u;
  for (unsigned char c : input) h = (h ^ c) * 1099511628211u;
  ReadPlan plan;
  plan.Chunk = 1 + (h % 17);
  // Three of four hash remainders plan an error, at an offset from 0 to the input's length
  // inclusive. The + 1 also keeps the divisor above zero for empty input.
  if ((h >> 8) % 4 != 0) plan.FailAt = (h >> 16) % (input.size() + 1);
  return plan;
}

namespace {
// NaN counts as equal to NaN; otherwise a store holding one would differ from its own copy.
bool SameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
}  // namespace

bool SameLists(const SettingsStore& a, const SettingsStore& b) {
  return a.ScreenType == b.ScreenType && a.CharTypeList == b.CharTypeList &&
         a.TextList == b.TextList && a.AngleList == b.AngleList &&
         a.SpacingList == b.SpacingList && a.MarginList == b.MarginList;
}

bool SameStore(const SettingsStore& a, const SettingsStore& b) {
  return a.ProgramDir == b.ProgramDir && SameDouble(a.ImageWidth, b.ImageWidth) &&
         a.EditorPath == b.EditorPath && SameLists(a, b);
}

std::string WithoutLineBreaks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

double CheckFormatRealReadsBack(double v) {
  K208_CHECK(std::isfinite(v));
  const std::string text = FormatReal(v);
  for (char c : text) K208_CHECK((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'E');

  double back = 0.0;
  try {
    back = SafeStrToFloat(text);
  } catch (const FloatOverflowError&) {
    Fail(__FILE__, __LINE__, "a finite value was written as a text beyond the double range");
  }

  // 15 significant digits, correctly rounded by the C library.
  char rounded[64];
  std::snprintf(rounded, sizeof rounded, "%.14e", std::fabs(v));
  // strtod sets errno on a range error but never clears it. ERANGE can also mean underflow, hence
  // the test for infinity as well.
  errno = 0;
  double expected = std::strtod(rounded, nullptr);
  if (errno == ERANGE && std::isinf(expected)) {
    // Rounding passed the largest double: the 15 digits truncated instead.
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.20e", std::fabs(v));
    std::string truncated(exact);
    const size_t e = truncated.find('e');
    // Dropping the sign with fabs fixes the digit positions. The largest double,
    // 1.7976931348623157e308, rounds up to 1.79769313486232e+308, which overflows; cut after 16
    // characters it becomes 1.79769313486231e+308.
    truncated.erase(16, e - 16);  // "d." and 14 more digits stay
    expected = std::strtod(truncated.c_str(), nullptr);
    K208_CHECK(std::isfinite(expected));
  }
  if (v < 0) expected = -expected;
  K208_CHECK(back == expected);
  K208_CHECK(FormatReal(back) == text);
  return back;
}

}  // namespace k208::fuzz
