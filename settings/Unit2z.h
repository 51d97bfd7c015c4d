#pragma once
// The state shared by the palette, the dialog and the three file formats.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace k208 {

// An ordered list of entries; its count is the vector's size, so the two cannot differ.
struct PresetList {
  std::vector<std::string> Entries;

  int32_t Count() const { return static_cast<int32_t>(Entries.size()); }
  bool operator==(const PresetList&) const = default;
};

inline constexpr int kPresetListCount = 5;

// The most entries a list holds: the dialog adds none beyond it, so no PresetFile this
// program writes has more, and a larger count read from one is damage, not a list.
inline constexpr int32_t kMaxPresetCount = 32766;

struct SettingsStore {
  std::string ProgramDir;  // ends in a backslash
  int32_t ScreenType = 0;  // 0 row, anything else column
  double ImageWidth = 0.0;
  std::string EditorPath;
  PresetList CharTypeList;
  PresetList TextList;
  PresetList AngleList;
  PresetList SpacingList;
  PresetList MarginList;

  // The five lists in their fixed order: character types first, margins last.
  std::array<PresetList*, kPresetListCount> Lists() {
    return {&CharTypeList, &TextList, &AngleList, &SpacingList, &MarginList};
  }
  std::array<const PresetList*, kPresetListCount> Lists() const {
    return {&CharTypeList, &TextList, &AngleList, &SpacingList, &MarginList};
  }
};

// The one process-wide store.
extern SettingsStore Store;

// ScreenType 0 and all five lists empty; ProgramDir, ImageWidth and EditorPath stay.
void ClearPresetLists(SettingsStore& store);

// The palette's current choice, as written to and read from k208.dat.
struct CurrentSelection {
  std::string SelCharType;
  std::string SelText;
  std::string SelAngle;
  std::string SelSpacing;
  std::string SelMargin;
  int32_t SelBasePoint = 0;
  int32_t SelVertical = 0;
  int32_t SelUnderline = 0;
  int32_t SelOverline = 0;
  int32_t SelSideLines = 0;

  bool operator==(const CurrentSelection&) const = default;
};

// One row of the CAD's character-type sizes.
struct CharTypeSize {
  double Width = 0.0;
  double Height = 0.0;
  double Spacing = 0.0;
  int32_t Color = 0;

  bool operator==(const CharTypeSize&) const = default;
};

// Rows 1 … 10 are the CAD's character types; row 0 is unused.
using CharTypeSizeTable = std::array<CharTypeSize, 11>;

// Used when the system cannot report its Windows folder.
inline constexpr std::string_view kFallbackWindowsFolder = "C:\\WINDOWS\\";

// The Windows folder as the platform reported it, ending in exactly one backslash (a
// folder such as C:\表, whose last byte is that of a backslash, gets one all the same);
// an empty report gives kFallbackWindowsFolder.
std::string WindowsFolderWithBackslash(std::string_view reported);

// The defaults that LoadSettingsFile starts from and falls back to.
void ApplySelectionDefaults(CurrentSelection& selection, SettingsStore& store,
                            std::string_view windowsFolder);

}  // namespace k208
