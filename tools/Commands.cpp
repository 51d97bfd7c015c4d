/*
 * Gives the commands their common steps: checking the folder, loading the settings through a
 * read-only wrapper, converting option texts and writing a file in place. What was typed wrongly
 * leaves as UsageError and what the disk refuses as FileError, so callers need no result codes.
 * WriteInPlace takes its reasons from the system's last error, which is why that is cleared before
 * each write and read before any cleanup.
 */
#include "tools/Commands.h"

#include <algorithm>
#include <thread>

#include "platform/Utf8.h"
#include "settings/LineReader.h"
#include "settings/SettingsFile.h"
#include "tools/ReadOnlyFiles.h"

namespace k208::cadsim {

void ToolContext::Note(std::string_view utf8) const {
  Print(Stream::Err, "k208-cad-sim: " + std::string(utf8) + "\n", PrintEncoding);
}

std::filesystem::path FolderOperand(const ParsedCommandLine& commandLine) {
  if (commandLine.Operands.size() > 1)
    throw UsageError(Say("unexpected argument '", "余分な引数 '") + commandLine.Operands[1] + "'");
  const std::string given = commandLine.Operands.empty() ? "." : commandLine.Operands[0];
  std::filesystem::path folder = PathFromArgument(given);
  if (!IsFolder(folder)) {
    // Asked only once the folder check has failed, to choose between the two messages.
    const bool exists = SystemFiles().Exists(folder);
    throw FileError(given + (exists ? Say(": not a folder", "：フォルダーではありません")
                                    : Say(": no such folder", "：フォルダーがありません")));
  }
  return folder;
}

SettingsRead ReadSettings(const std::filesystem::path& folder, MissingSettings missing) {
  const std::filesystem::path path = folder / kSettingsFileName;
  const std::string shown = PathForDisplay(path);
  ReadOnlyFiles files(SystemFiles());
  SettingsRead read;
  const SettingsLoad outcome =
      LoadSettingsFile(files, path, ReportedWindowsFolder(), read.Selection, read.Store);
  // Must get the same `files` object that did the read, since that holds the reason. It throws for
  // four outcomes, so the switch below deals with the others only.
  ThrowIfReadFailed(outcome, shown, files);
  switch (outcome) {
    case SettingsLoad::Read:
      return read;
    case SettingsLoad::NoFile:
      // The selection and store go back as the load left them, and the caller takes those as the
      // defaults.
      if (missing == MissingSettings::UseDefaults) return read;
      throw FileError(shown + Say(": no such file", "：ファイルがありません"));
    case SettingsLoad::WrongHeader:
      throw FileError(shown + Say(": not a k208 settings file (line 1 is not its header)",
                                  "：k208 の設定ファイルではありません（1 行目が違います）"));
    case SettingsLoad::Held:
      throw FileError(shown + HeldText());
    case SettingsLoad::ValueOverflow:
      throw FileError(shown + Say(": ImageWidth (line 12) is beyond the range of a number",
                                  "：画像横幅（12 行目）が数値の範囲を超えています"));
    default:
      break;  // thrown above
  }
  throw FileError(shown + Say(": cannot be read", "：読めません"));
}

std::string LineTooLongText() {
  return Say("a line is longer than ", "長さが ") + std::to_string(kMaxLineBytes) +
         Say(" bytes (damaged)", " バイトを超える行があります（壊れています）");
}

std::string HeldText() {
  return Say(": held by another program", "：ほかのプログラムが使っています");
}

std::string TextOption(std::string_view utf8, std::string_view what) {
  if (utf8.find_first_of("\r\n") != std::string_view::npos)
    throw UsageError(Say("the value of ", "") + std::string(what) +
                     Say(" holds a line break", " の値に改行があります"));
  return FromUtf8(utf8);
}

void WriteInPlace(const std::filesystem::path& path, std::string_view bytes,
                  const InPlaceWrite& how) {
  const std::string shown = PathForDisplay(path);
  std::string error;
  std::unique_ptr<FileWriter> file = OpenInPlace(path, how.Wait, how.OnRefused, error);
  if (!file)
    throw FileError(shown + Say(": cannot open for writing: ", "：書き込み用に開けません：") + error);
  // The order matters: the reason is read first because closing and deleting can overwrite the
  // last error, and the file is closed before Remove because Windows may refuse to delete an open
  // file.
  auto fail = [&](const std::string& what) {
    const std::string reason = LastErrorText();
    file.reset();
    SystemFiles().Remove(path);
    throw FileError(shown + Say(": ", "：") + what + (reason.empty() ? "" : Say(": ", "：") + reason) +
                    Say(" (the partial file was removed)", "（書きかけのファイルは削除しました）"));
  };
  // Zero pieces would write nothing and leave an empty file, so it counts as one.
  const size_t pieces = std::max<size_t>(how.Pieces, 1);
  for (size_t i = 0; i < pieces; ++i) {
    if (i > 0) std::this_thread::sleep_for(how.Gap);
    // Each piece begins where the one before ended, so no byte is lost or repeated. Ten bytes in 4
    // pieces are cut at 2, 5 and 7, giving 2, 3, 2 and 3 bytes. With fewer bytes than pieces, some
    // pieces are empty.
    const size_t begin = bytes.size() * i / pieces;
    const size_t end = bytes.size() * (i + 1) / pieces;
    ClearLastError();
    if (!file->Write(bytes.substr(begin, end - begin))) fail(Say("write error", "書き込みの誤り"));
    if (how.OnPiece) how.OnPiece(i + 1, pieces);
  }
  ClearLastError();
  // Buffered bytes may reach the disk only now, so a failed close is treated like a failed write
  // and the file is removed.
  if (!file->Close()) fail(Say("write error at close", "閉じるときの書き込みの誤り"));
}

}  // namespace k208::cadsim
