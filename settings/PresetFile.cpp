#include "settings/PresetFile.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "settings/Characters.h"
#include "settings/LineReader.h"
#include "settings/MyFunc.h"
#include "settings/SettingsFile.h"

namespace k208 {
namespace {

// Whether name (a file name in the path's own characters) is the ASCII name ascii, letter
// case aside.
template <class Char>
bool IsAsciiNameIgnoringCase(std::basic_string_view<Char> name, std::string_view ascii) {
  if (name.size() != ascii.size()) return false;
  std::string narrow;
  for (Char c : name) {
    const auto code = static_cast<std::make_unsigned_t<Char>>(c);
    if (code >= 0x80) return false;
    narrow.push_back(static_cast<char>(code));
  }
  return SameTextIgnoringCase(narrow, ascii);
}

// Reads `count` entries; past the end of the file the rest are empty texts, made at once
// rather than read line by line. False on a read error, with the entries read so far and
// empty texts for the rest.
bool ReadEntries(LineReader& lines, int32_t count, PresetList& list) {
  bool ok = true;
  std::string line;
  // All at once: grown entry by entry, the list would leave its smaller blocks behind.
  list.Entries.reserve(static_cast<size_t>(count));
  while (list.Count() < count && !lines.AtEnd()) {
    if (!lines.Next(line)) {
      ok = false;
      break;
    }
    list.Entries.push_back(std::move(line));
  }
  list.Entries.resize(static_cast<size_t>(count));
  return ok;
}

}  // namespace

std::filesystem::path PresetFilePathFor(const std::filesystem::path& exePath,
                                        NameStartRule nameStartRule) {
  using String = std::filesystem::path::string_type;
  const String name = exePath.filename().native();
  const size_t nameStart = nameStartRule ? std::min(nameStartRule(name), name.size()) : 0;
  const size_t dot = name.rfind('.');
  String preset = name.substr(0, dot == String::npos || dot < nameStart ? name.size() : dot);
  for (char c : std::string_view(".dat")) preset += static_cast<String::value_type>(c);
  // k208.exe would share its file with the SettingsFile.
  if (IsAsciiNameIgnoringCase(std::basic_string_view<String::value_type>(preset).substr(nameStart),
                              kSettingsFileName)) {
    preset.resize(nameStart);
    for (char c : kPresetFileForK208) preset += static_cast<String::value_type>(c);
  }
  std::filesystem::path path = exePath;
  path.replace_filename(preset);
  return path;
}

namespace {

constexpr auto Failure = LineFailure<PresetLoad>;

// The open and the read; reading names the list being read while it is.
PresetLoad Read(FileAccess& fs, const std::filesystem::path& path, SettingsStore& store,
                ReadPositions& positions, PresetList*& reading, const HeldWait& heldWait) {
  ReadOpening opening;
  if (const auto refused = OpenToLoad<PresetLoad>(fs, path, heldWait, opening)) return *refused;
  LineReader lines(*opening.Reader);
  std::string line;
  // Everything read before a failure stays: the positions are applied as they come.
  for (std::optional<int32_t>& position : positions) {
    if (!lines.Next(line)) return Failure(lines);
    position = SafeStrToInt(line);
  }
  if (!lines.Next(line)) return Failure(lines);
  store.ScreenType = SafeStrToInt(line);
  for (PresetList* list : store.Lists()) {
    if (!lines.Next(line)) return Failure(lines);
    const int32_t count = SafeStrToInt(line);
    // Damage, not a list: stop as on a read error, this list and the later ones empty.
    if (count < 0 || count > kMaxPresetCount) return PresetLoad::BadCount;
    reading = list;
    if (!ReadEntries(lines, count, *list)) return Failure(lines);
    reading = nullptr;
  }
  return PresetLoad::Read;
}

}  // namespace

PresetLoad LoadPresetFile(FileAccess& fs, const std::filesystem::path& path, SettingsStore& store,
                          ReadPositions& positions, const HeldWait& heldWait) {
  ClearPresetLists(store);
  positions = ReadPositions{};
  PresetList* reading = nullptr;
  try {
    return Read(fs, path, store, positions, reading, heldWait);
  } catch (...) {
    if (reading) std::vector<std::string>().swap(reading->Entries);
    return PresetLoad::Exception;
  }
}

namespace {

// Every line of the file in order, each handed to line.
template <class Line>
void ForEachPresetLine(const WindowPositions& positions, const SettingsStore& store, Line line) {
  for (int32_t number : {positions.PaletteLeft, positions.PaletteTop, positions.DialogLeft,
                         positions.DialogTop, store.ScreenType})
    line(FormatInteger(number));
  for (const PresetList* list : store.Lists()) {
    line(FormatInteger(list->Count()));
    for (const std::string& entry : list->Entries) line(entry);
  }
}

// Pieces of this size go to the file as they fill: the file can hold megabytes, which
// need not be composed in memory first, and each write costs a call into the system
// (under Wine a round trip of its own), so the pieces are not small.
constexpr size_t kPieceBytes = size_t{1024} * 1024;

}  // namespace

std::string ComposePresetFile(const WindowPositions& positions, const SettingsStore& store) {
  std::string out;
  ForEachPresetLine(positions, store, [&out](std::string_view line) { AppendLine(out, line); });
  return out;
}

SaveResult SavePresetFile(FileAccess& fs, const std::filesystem::path& path,
                           const WindowPositions& positions, const SettingsStore& store) {
  const auto write = [&](SaveWriter& writer) {
    std::string piece;
    piece.reserve(kPieceBytes + kPieceBytes / 4);
    ForEachPresetLine(positions, store, [&](std::string_view line) {
      AppendLine(piece, line);
      if (piece.size() >= kPieceBytes) {
        writer.Write(piece);
        piece.clear();
      }
    });
    writer.Write(piece);
  };
  // Written once, at close: worth the flush, as a lost file loses every list.
  return SaveWhole(fs, path, write, /*flushToDisk=*/true);
}

}  // namespace k208
