/*
 * Defines the shared store and two resets that work on whichever store the caller passes. They
 * touch separate fields of it, so neither undoes the other.
 */
#include "settings/Unit2z.h"

#include "settings/Texts.h"
#include "settings/TextPaths.h"

namespace k208 {

SettingsStore Store;

void ClearPresetLists(SettingsStore& store) {
  store.ScreenType = 0;
  for (PresetList* list : store.Lists()) list->Entries.clear();
}

std::string WindowsFolderWithBackslash(std::string_view reported) {
  if (reported.empty()) return std::string(kFallbackWindowsFolder);
  return WithBackslash(reported);
}

void ApplySelectionDefaults(CurrentSelection& selection, SettingsStore& store,
                            std::string_view windowsFolder) {
  // Also empties SelText and zeroes the base point and flags, which get no value below.
  selection = CurrentSelection{};
  selection.SelCharType = text::kUnspecified;
  selection.SelAngle = text::kUnspecified;
  selection.SelSpacing = text::kUnspecified;
  selection.SelMargin = text::kUnspecified;
  store.ImageWidth = 100.0;
  // The folder already ends in a backslash, so the name follows directly: an empty windowsFolder
  // gives C:\WINDOWS\NOTEPAD.EXE.
  store.EditorPath = WindowsFolderWithBackslash(windowsFolder) + std::string(text::kNotepad);
}

}  // namespace k208
