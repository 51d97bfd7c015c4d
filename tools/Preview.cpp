// preview: the SettingsFile's choice drawn as an SVG.
#include "settings/CharTypeEntry.h"
#include "settings/FeedbackFile.h"
#include "tools/Language.h"
#include "tools/Commands.h"
#include "tools/PreviewSvg.h"
#include "tools/ReadOnlyFiles.h"

namespace k208::cadsim {
namespace {

// A writer that the read overlapped leaves the file changed; read again a few times.
constexpr int kReadAttempts = 3;

// The CAD's sizes from DIR/k208.ini; nullopt when there is none.
std::optional<CharTypeSizeTable> CadSizes(const std::filesystem::path& folder) {
  // One wrapper serves all attempts. It refuses Remove, so a failed load cannot delete the user's
  // file, and it holds the reason that ThrowIfReadFailed is given.
  ReadOnlyFiles files(SystemFiles());
  const std::string shown = PathForDisplay(folder / kFeedbackFileName);
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    // A fresh state for each attempt, so nothing left by an overlapped read reaches the result.
    FeedbackState state;
    FeedbackLoad outcome = FeedbackLoad::NoFile;
    LoadFeedbackFile(files, folder, state, &outcome);
    ThrowIfReadFailed(outcome, shown, files);
    switch (outcome) {
      case FeedbackLoad::Read:
        return state.CharTypeSizes;
      case FeedbackLoad::NoFile:
        return std::nullopt;
      case FeedbackLoad::Raced:
      case FeedbackLoad::Unchanged:
        // continue acts on the for loop, not the switch: both outcomes use up an attempt, and
        // after the third the throw below the loop is reached.
        continue;
      case FeedbackLoad::ValueOverflow:
        throw FileError(shown + Say(": a size or the time stamp is beyond the range of a number",
                                    "：大きさか時刻が数値の範囲を超えています"));
      default:
        break;  // thrown above
    }
  }
  throw FileError(shown + Say(": kept changing while it was read", "：読んでいる間に書き換わり続けました"));
}

void WriteOutput(const std::string& given, const std::string& svg) {
  if (given == "-") {
    // Fixed to UTF-8 because the SVG's XML declaration names that encoding.
    if (!Print(Stream::Out, svg, Encoding::Utf8))
      throw FileError(Say("standard output: cannot be written", "標準出力：書き込めません"));
    return;
  }
  WriteInPlace(PathFromArgument(given), svg, {});
}

}  // namespace

void RunPreview(const ParsedCommandLine& commandLine, const ToolContext&) {
  std::optional<std::string> output;
  // No break here, so the last output option wins when several are given.
  for (const auto& [name, value] : commandLine.Options)
    if (name == "output") output = value;
  if (!output)
    throw UsageError(Say("preview needs -o FILE (or -o - for standard output)",
                         "preview には -o ファイル が必要です（標準出力なら -o -）"));
  const std::filesystem::path folder = FolderOperand(commandLine);

  const SettingsRead read = ReadSettings(folder, MissingSettings::Fail);
  PreviewInput input;
  input.Selection = read.Selection;
  input.ImageWidth = read.Store.ImageWidth;
  input.EditorPath = read.Store.EditorPath;
  // k208.ini is opened just for a type whose sizes the CAD defines; for other types a damaged
  // k208.ini cannot stop the preview.
  if (IsCadCharType(ParseCharType(read.Selection.SelCharType).Type))
    input.CadSizes = CadSizes(folder);
  // The picture is complete before WriteOutput starts, so an error while reading or rendering
  // leaves an existing output file untouched.
  WriteOutput(*output, RenderPreviewSvg(input));
}

}  // namespace k208::cadsim
