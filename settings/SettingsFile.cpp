#include "settings/SettingsFile.h"

#include <array>

#include "settings/LineReader.h"
#include "settings/MyFunc.h"
#include "settings/Texts.h"

namespace k208 {
namespace {

// The header alone is trimmed: bytes 0x00–0x20 at either end.
std::string_view TrimControlsAndBlanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
  return text;
}

// Lines 2–6 and 7–11, in file order; const or not, for reading and composing alike.
template <class Selection>
auto TextFields(Selection& s) {
  return std::array{&s.SelCharType, &s.SelText, &s.SelAngle, &s.SelSpacing, &s.SelMargin};
}
template <class Selection>
auto NumberFields(Selection& s) {
  return std::array{&s.SelBasePoint, &s.SelVertical, &s.SelUnderline, &s.SelOverline,
                    &s.SelSideLines};
}

// Lines 2–13 in file order; false on a read error. Throws FloatOverflowError for line 12.
bool ReadValues(LineReader& lines, CurrentSelection& selection, SettingsStore& store) {
  for (std::string* text : TextFields(selection))
    if (!lines.Next(*text)) return false;
  std::string line;
  for (int32_t* number : NumberFields(selection)) {
    if (!lines.Next(line)) return false;
    *number = SafeStrToInt(line);
  }
  if (!lines.Next(line)) return false;
  store.ImageWidth = SafeStrToFloat(line);
  return lines.Next(store.EditorPath);
}

constexpr auto Failure = LineFailure<SettingsLoad>;

// The open and the read; the file is closed when it returns or throws.
SettingsLoad Read(FileAccess& fs, const std::filesystem::path& path, CurrentSelection& selection,
                  SettingsStore& store, const HeldWait& heldWait) {
  ReadOpening opening;
  if (const auto refused = OpenToLoad<SettingsLoad>(fs, path, heldWait, opening)) return *refused;
  LineReader lines(*opening.Reader);
  std::string header;
  if (!lines.Next(header)) return Failure(lines);
  if (TrimControlsAndBlanks(header) != text::kSettingsHeader) return SettingsLoad::WrongHeader;
  if (!ReadValues(lines, selection, store)) return Failure(lines);
  return SettingsLoad::Read;
}

}  // namespace

SettingsLoad LoadSettingsFile(FileAccess& fs, const std::filesystem::path& path,
                              std::string_view windowsFolder, CurrentSelection& selection,
                              SettingsStore& store, const HeldWait& heldWait) {
  ApplySelectionDefaults(selection, store, windowsFolder);
  SettingsLoad outcome;
  try {
    outcome = Read(fs, path, selection, store, heldWait);
  } catch (const FloatOverflowError&) {
    outcome = SettingsLoad::ValueOverflow;
  } catch (...) {
    outcome = SettingsLoad::Exception;
  }
  // Defaults untouched: a file of another program is left alone, and so is one that
  // another process keeps to itself, which is no damage: the user's saved choice stays.
  if (outcome == SettingsLoad::Read || outcome == SettingsLoad::NoFile ||
      outcome == SettingsLoad::WrongHeader || outcome == SettingsLoad::Held)
    return outcome;

  // Values read before the failure do not survive.
  ApplySelectionDefaults(selection, store, windowsFolder);
  // Only a file read and found wrong is dropped, so the next save writes it anew. One
  // that could not be opened or read (no access, a placeholder of a file kept online, a
  // failing disk) may well hold the user's choice.
  if (outcome == SettingsLoad::LineTooLong || outcome == SettingsLoad::ValueOverflow)
    fs.Remove(path);
  return outcome;
}

std::string ComposeSettingsFile(const CurrentSelection& selection, const SettingsStore& store) {
  std::string out;
  AppendLine(out, text::kSettingsHeader);
  for (const std::string* text : TextFields(selection)) AppendLine(out, *text);
  for (const int32_t* number : NumberFields(selection)) AppendLine(out, FormatInteger(*number));
  AppendLine(out, FormatReal(store.ImageWidth));
  AppendLine(out, store.EditorPath);
  return out;
}

SaveResult SaveSettingsFile(FileAccess& fs, const std::filesystem::path& path,
                             const CurrentSelection& selection, const SettingsStore& store) {
  return SaveWhole(fs, path, ComposeSettingsFile(selection, store), /*flushToDisk=*/false);
}

}  // namespace k208
