#pragma once
// k208.ini, left by the drawing transform: the CAD's sizes, a time stamp and the values
// it used last. Polled once a second.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/FileAccess.h"
#include "settings/Unit2z.h"

namespace k208 {

inline constexpr std::string_view kFeedbackFileName = "k208.ini";
inline constexpr int kFeedbackLineCount = 52;

// The palette's feedback fields.
struct FeedbackState {
  // Stamp of the last complete read; unset until the first.
  std::optional<FileStamp> FeedbackAge;
  double FeedbackStamp = 0.0;  // date serial
  std::array<std::string, 5> FeedbackValues;
  CharTypeSizeTable CharTypeSizes{};
};

// LineTooLong: a line beyond kMaxLineBytes. Exception: the read threw (an allocation
// failed, say), which fails the read like any other failure.
K208_NAMED_ENUM(FeedbackLoad, Read, NoFile, Unchanged, OpenFailed, ReadFailed, LineTooLong,
                ValueOverflow, Exception, Raced);

// k208.ini in programFolder. True only for a changed file read to its end (outcome
// Read). Every call first resets FeedbackStamp and FeedbackValues. Throws nothing.
bool LoadFeedbackFile(FileAccess& fs, const std::filesystem::path& programFolder,
                      FeedbackState& state,
                      FeedbackLoad* outcome = nullptr);

// The 52 lines, CR LF each, as one run of the drawing transform writes them: the sizes in
// FormatReal and FormatInteger, lines 41–46 (the transform's own) empty, line 47 the stamp.
std::string ComposeFeedbackFile(const CharTypeSizeTable& sizes, double stamp,
                                const std::array<std::string, 5>& values);
// The same with line 47 as given: a stamp in any form, or one that is no number.
std::string ComposeFeedbackFile(const CharTypeSizeTable& sizes, std::string_view stamp,
                                const std::array<std::string, 5>& values);

}  // namespace k208
