#pragma once
// The three commands of k208-cad-sim and what they share: the folder operand, reading
// the SettingsFile without ever deleting it, texts from the command line.
#include <chrono>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "settings/Unit2z.h"
#include "tools/Language.h"
#include "tools/CommandLine.h"
#include "tools/Language.h"
#include "tools/ReadOnlyFiles.h"
#include "tools/System.h"

namespace k208::cadsim {

// Runs k208-cad-sim with the arguments after the program name (UTF-8) and gives its
// exit status: 0, 1 for a file that could not be read or written, 2 for bad usage.
int RunTool(std::span<const std::string> args);

struct ToolContext {
  Encoding PrintEncoding = Encoding::Auto;
  void Note(std::string_view utf8) const;  // "k208-cad-sim: …" on standard error
};

void RunShow(const ParsedCommandLine& commandLine, const ToolContext& context);
void RunFeedback(const ParsedCommandLine& commandLine, const ToolContext& context);
void RunPreview(const ParsedCommandLine& commandLine, const ToolContext& context);

// The one folder operand (default "."), checked to be a folder: FileError otherwise.
// UsageError for a second operand.
std::filesystem::path FolderOperand(const ParsedCommandLine& commandLine);

struct SettingsRead {
  CurrentSelection Selection;
  SettingsStore Store;
};
enum class MissingSettings { Fail, UseDefaults };
// DIR/k208.dat by the SettingsFile rules, the file left as it is whatever happens.
// FileError for a wrong header or a file that cannot be read, and for a missing one
// unless `missing` says to take the defaults.
// A file another program holds is waited for a few seconds, as the palette waits.
SettingsRead ReadSettings(const std::filesystem::path& folder, MissingSettings missing);

// What a file with a line beyond the bound that the palette reads up to is told as.
std::string LineTooLongText();
// ": held by another program", after the file's name.
std::string HeldText();

// The failures that the read of every file can end in, thrown as FileError about the file
// shown; any other outcome returns.
template <class Load>
void ThrowIfReadFailed(Load outcome, const std::string& shown, const ReadOnlyFiles& files) {
  if (outcome == Load::OpenFailed)
    throw FileError(shown + Say(": cannot open: ", "：開けません：") + files.Reason());
  if (outcome == Load::ReadFailed)
    throw FileError(shown + Say(": read error: ", "：読み込みの誤り：") + files.Reason());
  if (outcome == Load::LineTooLong) throw FileError(shown + Say(": ", "：") + LineTooLongText());
  if (outcome == Load::Exception) throw FileError(shown + Say(": the read failed", "：読めませんでした"));
}

// A text option (UTF-8) as a code page 932 text; UsageError for a line break, which no
// one-value line can hold.
std::string TextOption(std::string_view utf8, std::string_view what);

// How WriteInPlace writes: in Pieces parts with Gap between them, holding the file open;
// an open refused because another program holds the file is retried for Wait.
struct InPlaceWrite {
  std::chrono::milliseconds Wait{0};
  size_t Pieces = 1;
  std::chrono::milliseconds Gap{0};
  std::function<void()> OnRefused;
  std::function<void(size_t written, size_t pieces)> OnPiece;
};

// Open (create or truncate), write, close, as a careless writer does. A write that fails
// removes the file: what it held is gone already, and half a file is worse than none.
// FileError naming the path otherwise.
void WriteInPlace(const std::filesystem::path& path, std::string_view bytes,
                  const InPlaceWrite& how);

}  // namespace k208::cadsim
