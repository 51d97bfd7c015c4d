#pragma once
// Lines for a debug viewer (OutputDebugStringW; under Wine, WINEDEBUG=+debugstr shows
// them): the palette shows nothing of a file step that failed, but whoever looks can see
// which one it was and on which file.
#include <filesystem>
#include <string_view>

namespace k208 {

// "k208: STEP FILE: OUTCOME"; step and outcome are ASCII names.
void ReportToDebugger(std::string_view step, const std::filesystem::path& file,
                      std::string_view outcome);

}  // namespace k208
