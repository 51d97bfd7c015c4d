#include "settings/FeedbackFile.h"

#include "settings/LineReader.h"
#include "settings/MyFunc.h"

namespace k208 {
namespace {

constexpr int kSkippedLines = 6;  // lines 41–46, the drawing transform's own

// Lines 1–52, each value stored right after its line. False on a read error; throws
// FloatOverflowError for a size or the stamp beyond the double range.
bool ReadLines(LineReader& lines, FeedbackState& state) {
  std::string line;
  for (int type = 1; type <= 10; ++type) {
    CharTypeSize& row = state.CharTypeSizes[type];
    for (double* size : {&row.Width, &row.Height, &row.Spacing}) {
      if (!lines.Next(line)) return false;
      *size = SafeStrToFloat(line);
    }
    if (!lines.Next(line)) return false;
    row.Color = SafeStrToInt(line);
  }
  for (int i = 0; i < kSkippedLines; ++i)
    if (!lines.Next(line)) return false;
  if (!lines.Next(line)) return false;
  state.FeedbackStamp = SafeStrToFloat(line);
  for (std::string& value : state.FeedbackValues)
    if (!lines.Next(value)) return false;
  return true;
}

FeedbackLoad Read(FileAccess& fs, const std::filesystem::path& path, FeedbackState& state) {
  // The one call an unchanged file costs.
  const std::optional<FileStamp> before = fs.Stamp(path);
  if (!before) return FeedbackLoad::NoFile;
  if (state.FeedbackAge == before) return FeedbackLoad::Unchanged;

  {
    const ReadOpening opening = fs.OpenRead(path);
    if (!opening.Reader) return FeedbackLoad::OpenFailed;
    LineReader lines(*opening.Reader);
    if (!ReadLines(lines, state))
      return LineFailure<FeedbackLoad>(lines);
  }
  // A writer that came in while we read leaves a different stamp; the age stays, so the
  // next call reads the file again.
  if (fs.Stamp(path) != before) return FeedbackLoad::Raced;
  state.FeedbackAge = before;
  return FeedbackLoad::Read;
}

FeedbackLoad Load(FileAccess& fs, const std::filesystem::path& programFolder,
                  FeedbackState& state) {
  state.FeedbackStamp = 0.0;
  state.FeedbackValues = {"", "", "", "0", "0"};
  try {
    return Read(fs, programFolder / kFeedbackFileName, state);
  } catch (const FloatOverflowError&) {
    return FeedbackLoad::ValueOverflow;
  } catch (...) {
    return FeedbackLoad::Exception;
  }
}

}  // namespace

bool LoadFeedbackFile(FileAccess& fs, const std::filesystem::path& programFolder,
                      FeedbackState& state, FeedbackLoad* outcome) {
  const FeedbackLoad result = Load(fs, programFolder, state);
  if (outcome) *outcome = result;
  return result == FeedbackLoad::Read;
}

std::string ComposeFeedbackFile(const CharTypeSizeTable& sizes, double stamp,
                                const std::array<std::string, 5>& values) {
  return ComposeFeedbackFile(sizes, FormatReal(stamp), values);
}

std::string ComposeFeedbackFile(const CharTypeSizeTable& sizes, std::string_view stamp,
                                const std::array<std::string, 5>& values) {
  std::string out;
  for (int type = 1; type <= 10; ++type) {
    const CharTypeSize& row = sizes[type];
    for (double size : {row.Width, row.Height, row.Spacing}) AppendLine(out, FormatReal(size));
    AppendLine(out, FormatInteger(row.Color));
  }
  for (int i = 0; i < kSkippedLines; ++i) AppendLine(out, "");
  AppendLine(out, stamp);
  for (const std::string& value : values) AppendLine(out, value);
  return out;
}

}  // namespace k208
