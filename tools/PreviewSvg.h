#pragma once
// The user's picture of a SettingsFile: what the drawing transform would be asked to
// draw, as an SVG in drawing millimetres. Not a CAD's rendering, but every value of the
// file shows in it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Unit2z.h"

namespace k208::cadsim {

struct PreviewInput {
  CurrentSelection Selection;
  double ImageWidth = 100.0;
  std::string EditorPath;
  // The CAD's sizes of types 1 … 10 from k208.ini, when there is one.
  std::optional<CharTypeSizeTable> CadSizes;
};

// UTF-8 SVG. The drawing is the group id="drawing", rotated about the base point; the
// values as text are the group id="caption"; the whole picture is ImageWidth mm wide.
std::string RenderPreviewSvg(const PreviewInput& input);

// Degrees: SafeStrToFloat of the text, or degrees, minutes and seconds written as
// "10@@20@30" or "10**20*30"; "(無指定)" and anything unreadable are 0.
double AngleDegrees(std::string_view angle);

// The first `count` numbers of a SpacingEntry or MarginEntry, 0 where missing or
// unreadable; an entry holding "無" (as "(無指定)" does) is all zeros.
std::vector<double> EntryNumbers(std::string_view entry, size_t count);

}  // namespace k208::cadsim
