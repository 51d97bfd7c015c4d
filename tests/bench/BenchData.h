#pragma once
// What the benchmarks work on: a usual current choice, and presets as large as the
// dialog lets them grow (5 lists of 32,766 entries in their lists' formats).
#include <string>

#include "settings/PresetFile.h"
#include "settings/Unit2z.h"

namespace k208::bench {

inline constexpr int kLargeListEntries = 32766;

// A choice as the palette holds one after some use, and the store's two options.
CurrentSelection TypicalSelection();
SettingsStore TypicalOptions();

// Five lists of kLargeListEntries distinct entries each.
SettingsStore LargePresets();
inline constexpr WindowPositions kPositions{196, 102, 500, 400};

}  // namespace k208::bench
