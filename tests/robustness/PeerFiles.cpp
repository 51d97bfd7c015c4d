/*
 * Turns a version number into a full set of file values, and turns values read back into the
 * number, provided that they all agree. FeedbackOf is the one source for k208.ini: FeedbackBytes
 * writes its values out, and AdoptedVersion rebuilds them from the number found in the text to
 * compare. SettingsVersionOf does the like for k208.dat against a reference file. Nothing is
 * stored between calls, so two processes get the same values from the same number.
 */
#include "tests/robustness/PeerFiles.h"

#include <charconv>
#include <vector>

#include "settings/FeedbackFile.h"
#include "settings/LineReader.h"
#include "settings/MyFunc.h"
#include "settings/Texts.h"

namespace k208::robustness {
namespace {

constexpr int kSettingsLines = 13;
constexpr size_t kTextLine = 2;  // line 3, counted from 0

std::string Number(int value) { return FormatInteger(value); }

// The number must fill the rest of the text: with prefix v, v12 gives 12, while v, v12x and a
// value too large for int give nullopt.
std::optional<int> NumberAfter(std::string_view text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
  text.remove_prefix(prefix.size());
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Lines each ended by CR LF; nullopt when the bytes do not end with one.
std::optional<std::vector<std::string_view>> CrLfLines(std::string_view bytes) {
  // The views point into bytes, which must outlive them. Empty input gives an empty list, not
  // nullopt.
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

}  // namespace

FeedbackVersion FeedbackOf(int version) {
  FeedbackVersion v;
  // 1/1024 is exact in binary, so neighbouring versions get distinct, rising stamps: version 512
  // gives 50000.5.
  v.Stamp = 50000.0 + version / 1024.0;
  // The remainders keep angle, flag and base point in range, so they repeat: 1 and 361 both give
  // 1, 1, 1. The first two values and the sizes carry the full number.
  v.Values = {"c" + Number(version), "text " + Number(version), Number(version % 360),
              Number(version % 2), Number(version % 9)};
  for (int type = 1; type <= 10; ++type)
    v.Sizes[type] = {static_cast<double>(version), static_cast<double>(type), (version % 8) * 0.5,
                     type};
  return v;
}

std::string FeedbackBytes(int version) {
  const FeedbackVersion v = FeedbackOf(version);
  return ComposeFeedbackFile(v.Sizes, v.Stamp, v.Values);
}

std::optional<int> AdoptedVersion(const CurrentSelection& selection,
                                  const CharTypeSizeTable& sizes) {
  // The text names the candidate version; the other fields then have to match it.
  const std::optional<int> version = NumberAfter(selection.SelText, "text ");
  if (!version || *version < 1) return std::nullopt;
  const FeedbackVersion v = FeedbackOf(*version);
  const bool whole = selection.SelCharType == v.Values[0] && selection.SelAngle == v.Values[2] &&
                     Number(selection.SelVertical) == v.Values[3] &&
                     Number(selection.SelBasePoint) == v.Values[4];
  for (int type = 1; type <= 10; ++type)
    if (sizes[type] != v.Sizes[type]) return std::nullopt;
  return whole ? version : std::nullopt;
}

std::string SettingsText(int version) { return "v" + Number(version); }

std::optional<int> SettingsVersionOf(std::string_view bytes, std::string_view reference) {
  const auto lines = CrLfLines(bytes);
  const auto expected = CrLfLines(reference);
  if (!lines || !expected || lines->size() != kSettingsLines ||
      expected->size() != kSettingsLines || (*lines)[0] != text::kSettingsHeader) {
    return std::nullopt;
  }
  const std::optional<int> version = NumberAfter((*lines)[kTextLine], "v");
  // Spelling the number again refuses v007, which parses as 7 but is written v7.
  if (!version || (*lines)[kTextLine] != SettingsText(*version)) return std::nullopt;
  for (size_t i = 0; i < lines->size(); ++i)
    if (i != kTextLine && (*lines)[i] != (*expected)[i]) return std::nullopt;
  return version;
}

}  // namespace k208::robustness
