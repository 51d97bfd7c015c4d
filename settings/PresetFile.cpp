#include "settings/PresetFile.h"

#include <algorithm>
#include <vector>

#include "settings/LineReader.h"
#include "settings/MyFunc.h"
#include "settings/SettingsFile.h"

namespace k208 {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == ':' || c == '/'; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// Reads `count` entries; past the end of the file the rest are empty texts, made at once
// rather than read line by line. False on a read error, with the entries read so far and
// empty texts for the rest.
bool ReadEntries(LineReader& lines, int32_t count, PresetList& list) {
  bool ok = true;
  std::string line;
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

std::string PresetFilePathFor(std::string_view exePath) {
  // Scanned as code page 932: the second byte of a double-byte character may be 0x5C,
  // which is no backslash. A byte below 0x40 is never such a second byte.
  size_t nameStart = 0;
  size_t dot = std::string_view::npos;
  for (size_t i = 0; i < exePath.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(exePath[i]);
    if (IsLeadByte(c) && i + 1 < exePath.size() &&
        static_cast<unsigned char>(exePath[i + 1]) >= 0x40) {
      ++i;
    } else if (IsSeparator(static_cast<char>(c))) {
      nameStart = i + 1;
      dot = std::string_view::npos;
    } else if (c == '.') {
      dot = i;
    }
  }
  std::string path(exePath.substr(0, dot));
  path += ".dat";
  // k208.exe would share its file with the SettingsFile.
  if (EqualsIgnoringAsciiCase(std::string_view(path).substr(nameStart), kSettingsFileName))
    path.replace(nameStart, std::string::npos, kPresetFileForK208);
  return path;
}

namespace {

PresetLoad Failure(const LineReader& lines) {
  return lines.TooLong() ? PresetLoad::LineTooLong : PresetLoad::ReadFailed;
}

// The open and the read; reading names the list being read while it is.
PresetLoad Read(FileAccess& fs, const std::string& path, SettingsStore& store,
                ReadPositions& positions, PresetList*& reading) {
  if (!fs.Exists(path)) return PresetLoad::NoFile;
  std::unique_ptr<FileReader> reader = fs.OpenRead(path);
  if (!reader) return PresetLoad::OpenFailed;

  LineReader lines(*reader);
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

PresetLoad LoadPresetFile(FileAccess& fs, const std::string& path, SettingsStore& store,
                          ReadPositions& positions) {
  ClearPresetLists(store);
  positions = ReadPositions{};
  PresetList* reading = nullptr;
  try {
    return Read(fs, path, store, positions, reading);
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
constexpr size_t kPieceBytes = 1024 * 1024;

}  // namespace

std::string ComposePresetFile(const WindowPositions& positions, const SettingsStore& store) {
  std::string out;
  ForEachPresetLine(positions, store, [&out](std::string_view line) { AppendLine(out, line); });
  return out;
}

SaveOutcome SavePresetFile(FileAccess& fs, const std::string& path,
                           const WindowPositions& positions, const SettingsStore& store) {
  const auto write = [&](FileWriter& writer) {
    std::string piece;
    piece.reserve(kPieceBytes + kPieceBytes / 4);
    bool written = true;
    ForEachPresetLine(positions, store, [&](std::string_view line) {
      AppendLine(piece, line);
      if (piece.size() >= kPieceBytes) {
        written = written && writer.Write(piece);
        piece.clear();
      }
    });
    return written && writer.Write(piece);
  };
  // Written once, at close: worth the flush, as a lost file loses every list.
  return SaveWhole(fs, path, write, /*flushToDisk=*/true);
}

}  // namespace k208
