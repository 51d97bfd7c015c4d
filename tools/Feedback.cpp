// feedback: k208.ini as one run of the drawing transform writes it, in place.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "settings/FeedbackFile.h"
#include "settings/MyFunc.h"
#include "tools/Language.h"
#include "tools/Commands.h"

namespace k208::cadsim {
namespace {

// One hour, the upper bound for both --slow and --wait.
constexpr int32_t kMaxMilliseconds = 3'600'000;
constexpr int32_t kDefaultWaitMs = 10'000;
constexpr int32_t kDefaultPieces = 4;
constexpr int32_t kMaxPieces = 100;
// The stamp counts in days, so an offset in seconds is divided by this: 43200 becomes 0.5.
constexpr double kSecondsPerDay = 86'400.0;

// Sizes as a CAD ships them: type 1 is 2 × 2 mm with no gap in colour 1, larger types
// grow in size, gap and colour.
CharTypeSizeTable DefaultCadSizes() {
  constexpr std::array<double, 10> kSize = {2, 2.5, 3, 4, 5, 6, 7, 8, 9, 10};
  constexpr std::array<double, 10> kGap = {0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1, 1};
  CharTypeSizeTable sizes{};
  // Types count from 1 and the arrays from 0, so sizes[0] stays zeroed. The integer division gives
  // each pair of types one colour: 1 and 2 get 1, 3 and 4 get 2, 9 and 10 get 5. Type 3 is thus 3
  // × 3 with gap 0.5 in colour 2.
  for (int type = 1; type <= 10; ++type)
    sizes[type] = {kSize[type - 1], kSize[type - 1], kGap[type - 1], (type + 1) / 2};
  return sizes;
}

// "N=REST" with N a character type 1 … 10.
std::pair<int, std::string_view> TypeAndRest(std::string_view value, std::string_view what) {
  const size_t equals = value.find('=');
  if (equals == std::string_view::npos)
    throw UsageError(std::string(what) + Say(" takes N=VALUE, not '", " には N=値 を指定します（'") +
                     std::string(value) + Say("'", "' ではなく）"));
  // The range check lets callers use the number as an index into the table directly. The rest may
  // be empty and is a view of the caller's text, which must stay alive while it is used.
  return {ParseIntegerIn(value.substr(0, equals), 1, 10, std::string(what) + " N"),
          value.substr(equals + 1)};
}

void SetSize(CharTypeSizeTable& sizes, std::string_view value) {
  const auto [type, rest] = TypeAndRest(value, "--size");
  std::vector<std::string_view> parts;
  // Splits at every comma and keeps empty parts: "2,,1" gives three parts, and the empty one is
  // then rejected by ParseReal. On the last part comma is npos, and the count is clamped to the
  // end.
  for (size_t start = 0;;) {
    const size_t comma = rest.find(',', start);
    parts.push_back(rest.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (parts.size() != 3)
    throw UsageError(Say("--size takes N=W,H,D, not '", "--size には N=幅,高さ,間隔 を指定します（'") +
                     std::string(value) + Say("'", "' ではなく）"));
  // Colour is left alone, so --size and --color for the same type can come in either order.
  sizes[type].Width = ParseReal(parts[0], "--size");
  sizes[type].Height = ParseReal(parts[1], "--size");
  sizes[type].Spacing = ParseReal(parts[2], "--size");
}

struct FeedbackRun {
  CharTypeSizeTable Sizes = DefaultCadSizes();
  std::optional<double> Stamp;
  double StampOffsetSeconds = 0.0;
  // Lines 48–52; unset ones come from k208.dat.
  std::array<std::optional<std::string>, 5> Values;
  // Unset means one single write. Zero is different: the file is still written in pieces, with no
  // pause between them.
  std::optional<int32_t> SlowMs;
  int32_t Pieces = kDefaultPieces;
  int32_t WaitMs = kDefaultWaitMs;
  bool Verbose = false;
};

FeedbackRun ReadOptions(const ParsedCommandLine& commandLine) {
  FeedbackRun run;
  bool offsetGiven = false;
  // Options apply in command-line order, so a repeated one replaces the earlier value; for --size
  // and --color that holds for each type separately.
  for (const auto& [name, value] : commandLine.Options) {
    const std::string what = "--" + std::string(name);
    if (name == "size") {
      SetSize(run.Sizes, value);
    } else if (name == "color") {
      const auto [type, rest] = TypeAndRest(value, what);
      run.Sizes[type].Color = ParseInteger(rest, what);
    } else if (name == "stamp") {
      run.Stamp = ParseReal(value, what);
    } else if (name == "stamp-offset") {
      run.StampOffsetSeconds = ParseReal(value, what);
      offsetGiven = true;
    } else if (name == "char-type") {
      // The character type, text and angle are kept as typed, without a check that they are
      // numbers; only the two values below are range-checked and formatted anew.
      run.Values[0] = TextOption(value, what);
    } else if (name == "text") {
      run.Values[1] = TextOption(value, what);
    } else if (name == "angle") {
      run.Values[2] = TextOption(value, what);
    } else if (name == "vertical") {
      run.Values[3] = FormatInteger(ParseIntegerIn(value, 0, 1, what));
    } else if (name == "base-point") {
      run.Values[4] = FormatInteger(ParseIntegerIn(value, 0, 8, what));
    } else if (name == "slow") {
      run.SlowMs = ParseIntegerIn(value, 0, kMaxMilliseconds, what);
    } else if (name == "pieces") {
      run.Pieces = ParseIntegerIn(value, 2, kMaxPieces, what);
    } else if (name == "wait") {
      run.WaitMs = ParseIntegerIn(value, 0, kMaxMilliseconds, what);
    } else if (name == "verbose") {
      run.Verbose = true;
    }
  }
  // The flag is needed because an offset of 0 looks the same as none given, and "--stamp-offset 0"
  // must also clash with --stamp. Testing after the loop makes the order of the two irrelevant.
  if (run.Stamp && offsetGiven)
    throw UsageError(Say("--stamp and --stamp-offset exclude each other",
                         "--stamp と --stamp-offset は一緒に使えません"));
  return run;
}

// The last-used values a run of the transform would report: those of k208.dat where no
// option gives them.
std::array<std::string, 5> LastUsedValues(const FeedbackRun& run,
                                          const std::filesystem::path& folder) {
  std::array<std::string, 5> values;
  const bool allGiven = std::all_of(run.Values.begin(), run.Values.end(),
                                    [](const auto& value) { return value.has_value(); });
  // With all five values given, k208.dat is not read at all, so a damaged or held settings file
  // cannot stop the run.
  if (!allGiven) {
    const CurrentSelection s = ReadSettings(folder, MissingSettings::UseDefaults).Selection;
    // The order must match the indices ReadOptions fills: character type, text, angle, vertical,
    // base point.
    values = {s.SelCharType, s.SelText, s.SelAngle, FormatInteger(s.SelVertical),
              FormatInteger(s.SelBasePoint)};
  }
  for (size_t i = 0; i < values.size(); ++i)
    if (run.Values[i]) values[i] = *run.Values[i];
  return values;
}

}  // namespace

void RunFeedback(const ParsedCommandLine& commandLine, const ToolContext& context) {
  // Options, folder and settings are all dealt with before the output is opened, because opening
  // truncates it. A usage error or an unreadable k208.dat therefore leaves an existing file as it
  // was.
  const FeedbackRun run = ReadOptions(commandLine);
  const std::filesystem::path folder = FolderOperand(commandLine);
  const std::array<std::string, 5> values = LastUsedValues(run, folder);
  // The clock is read once, before any waiting, so time spent on a held file or between pieces
  // does not move the stamp. An offset of -60 puts it one minute back.
  const double stamp = run.Stamp ? *run.Stamp
                                 : NowDateSerial() + run.StampOffsetSeconds / kSecondsPerDay;
  const std::filesystem::path path = folder / kFeedbackFileName;
  const std::string shown = PathForDisplay(path);
  const std::string bytes = ComposeFeedbackFile(run.Sizes, stamp, values);
  InPlaceWrite how;
  how.Wait = std::chrono::milliseconds(run.WaitMs);
  // Both callbacks capture locals by reference, which is sound because `how` is used only until
  // WriteInPlace returns, within this function.
  how.OnRefused = [&] {
    context.Note(shown + HeldText() + Say("; retrying for up to ", "。書けるまで最長 ") +
                 std::to_string(run.WaitMs) + Say(" ms", " ミリ秒待ちます"));
  };
  // Without --slow the defaults of InPlaceWrite stand and --pieces has no effect. With --slow 500
  // and 4 pieces there are three pauses, so the file is held open for at least 1.5 seconds.
  if (run.SlowMs) {
    how.Pieces = static_cast<size_t>(run.Pieces);
    how.Gap = std::chrono::milliseconds(*run.SlowMs);
    if (run.Verbose) {
      how.OnPiece = [&](size_t written, size_t pieces) {
        context.Note(shown + Say(": wrote piece ", "：") + std::to_string(written) +
                     Say(" of ", " / ") + std::to_string(pieces) + Say("", " を書きました"));
      };
    }
  }
  WriteInPlace(path, bytes, how);
  // Reached only after a successful close, since WriteInPlace throws on failure.
  if (run.Verbose)
    context.Note(shown + Say(": written, ", "：書き終わりました（") + std::to_string(bytes.size()) +
                 Say(" bytes", " バイト）"));
}

}  // namespace k208::cadsim
