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
    throw UsageError("unexpected argument '" + commandLine.Operands[1] + "'");
  const std::string given = commandLine.Operands.empty() ? "." : commandLine.Operands[0];
  const std::filesystem::path folder = PathFromArgument(given);
  if (!IsFolder(folder)) {
    const bool exists = SystemFiles().Exists(folder);
    throw FileError(given + (exists ? ": not a folder" : ": no such folder"));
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
  ThrowIfReadFailed(outcome, shown, files);
  switch (outcome) {
    case SettingsLoad::Read:
      return read;
    case SettingsLoad::NoFile:
      if (missing == MissingSettings::UseDefaults) return read;
      throw FileError(shown + ": no such file");
    case SettingsLoad::WrongHeader:
      throw FileError(shown + ": not a k208 settings file (line 1 is not its header)");
    case SettingsLoad::Held:
      throw FileError(shown + ": held by another program");
    case SettingsLoad::ValueOverflow:
      throw FileError(shown + ": ImageWidth (line 12) is beyond the range of a number");
    default:
      break;  // thrown above
  }
  throw FileError(shown + ": cannot be read");
}

std::string LineTooLongText() {
  return "a line is longer than " + std::to_string(kMaxLineBytes) + " bytes (damaged)";
}

std::string TextOption(std::string_view utf8, std::string_view what) {
  if (utf8.find_first_of("\r\n") != std::string_view::npos)
    throw UsageError("the value of " + std::string(what) + " holds a line break");
  return FromUtf8(utf8);
}

void WriteInPlace(const std::filesystem::path& path, std::string_view bytes,
                  const InPlaceWrite& how) {
  const std::string shown = PathForDisplay(path);
  std::string error;
  std::unique_ptr<FileWriter> file = OpenInPlace(path, how.Wait, how.OnRefused, error);
  if (!file) throw FileError(shown + ": cannot open for writing: " + error);
  auto fail = [&](std::string_view what) {
    const std::string reason = LastErrorText();
    file.reset();
    SystemFiles().Remove(path);
    throw FileError(shown + ": " + std::string(what) + (reason.empty() ? "" : ": " + reason) +
                    " (the partial file was removed)");
  };
  const size_t pieces = std::max<size_t>(how.Pieces, 1);
  for (size_t i = 0; i < pieces; ++i) {
    if (i > 0) std::this_thread::sleep_for(how.Gap);
    const size_t begin = bytes.size() * i / pieces;
    const size_t end = bytes.size() * (i + 1) / pieces;
    ClearLastError();
    if (!file->Write(bytes.substr(begin, end - begin))) fail("write error");
    if (how.OnPiece) how.OnPiece(i + 1, pieces);
  }
  ClearLastError();
  if (!file->Close()) fail("write error at close");
}

}  // namespace k208::cadsim
