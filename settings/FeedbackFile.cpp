#include "settings/FeedbackFile.h"

#include "settings/LineReader.h"
#include "settings/MyFunc.h"

namespace k208 {
namespace {

constexpr int kSkippedLines = 6;  // lines 41–46, the drawing transform's own
struct SkippedLine {};

// Lines 1–52 in file order, for reading and composing alike: `line` is called with each
// line's field (a size, a colour, SkippedLine, the stamp, a value) and stops the walk by
// returning false. The stamp is a double when read and a text when composed.
template <class Sizes, class Stamp, class Values, class Line>
bool ForEachLine(Sizes& sizes, Stamp& stamp, Values& values, Line&& line) {
  for (int type = 1; type <= 10; ++type) {
    auto& row = sizes[type];
    for (auto* size : {&row.Width, &row.Height, &row.Spacing})
      if (!line(*size)) return false;
    if (!line(row.Color)) return false;
  }
  for (int i = 0; i < kSkippedLines; ++i)
    if (!line(SkippedLine{})) return false;
  if (!line(stamp)) return false;
  for (auto& value : values)
    if (!line(value)) return false;
  return true;
}

template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
// Spelled out for clang before 17, which deduces no aggregate's arguments by itself.
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Each value stored right after its line. False on a read error; throws
// FloatOverflowError for a size or the stamp beyond the double range.
bool ReadLines(LineReader& lines, FeedbackState& state) {
  std::string line;
  return ForEachLine(
      state.CharTypeSizes, state.FeedbackStamp, state.FeedbackValues,
      Overloaded{
          [&](double& number) {
            if (!lines.Next(line)) return false;
            number = SafeStrToFloat(line);
            return true;
          },
          [&](int32_t& number) {
            if (!lines.Next(line)) return false;
            number = SafeStrToInt(line);
            return true;
          },
          [&](SkippedLine) { return lines.Next(line); },
          [&](std::string& value) { return lines.Next(value); },
      });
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
  auto append = [&](std::string_view text) {
    AppendLine(out, text);
    return true;
  };
  ForEachLine(sizes, stamp, values,
              Overloaded{
                  [&](double number) { return append(FormatReal(number)); },
                  [&](int32_t number) { return append(FormatInteger(number)); },
                  [&](SkippedLine) { return append(""); },
                  [&](std::string_view text) { return append(text); },
              });
  return out;
}

}  // namespace k208
