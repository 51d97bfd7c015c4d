#pragma once
// The character-type entry: eight comma-joined fields, e.g.
// [0],W=3.5,H=3.5,D=0.5,(2),"ＭＳ 明朝",-,太
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/Unit2z.h"

namespace k208 {

using CharTypeFields = std::array<std::string, 8>;  // [0] is field 1

struct CharTypeEntry {
  CharTypeFields Fields;
  int32_t TypeNumber = 0;
};

// Never fails: missing fields 2–8 take their defaults, field 1 stays empty.
CharTypeEntry ReadCharTypeEntry(std::string_view entry);
// Joins with ",", escaping nothing.
std::string ComposeCharTypeEntry(const CharTypeFields& fields);

// An entry as what its fields mean. The dialog, the palette's refresh and the preview
// take entries apart and put them together only through ParseCharType and
// ComposeCharType.
struct CharType {
  int32_t Type = 0;      // the digits of field 1: 0 a free size, 1 … 10 the CAD's own
  std::string Width;     // field 2 without its first two bytes, "W="; never examined
  std::string Height;    // field 3 without "H="
  std::string Spacing;   // field 4 without "D="
  std::string Colour;    // field 5 without its first and last byte, the parentheses
  std::string Font;      // field 6 as split, without quotes
  bool Italic = false;   // field 7 is "斜"
  bool Bold = false;     // field 8 is "太"
  // Fields 7 and 8 as read when they are neither their mark nor "-" (a hand-made "斜体"):
  // composed in place of "-", so a rebuilt entry keeps them.
  std::optional<std::string> UnparsedItalic;
  std::optional<std::string> UnparsedBold;

  bool operator==(const CharType&) const = default;
};

// Never fails. A size field of two bytes or less gives an empty text, and so does a
// colour field.
CharType ParseCharType(std::string_view entry);
// "[Type]", "W=Width", "H=Height", "D=Spacing", "(Colour)", the font in double quotes,
// "斜" or "-", "太" or "-"; the texts go in as they stand.
std::string ComposeCharType(const CharType& type);

// Types 1 … 10 are the CAD's own; only their entries take the CAD's sizes.
inline bool IsCadCharType(int32_t type) { return type >= 1 && type <= 10; }

// One row of the CAD's sizes as an entry shows them: width, height and spacing in
// FormatReal, the colour in FormatInteger. The same for every entry of that type.
struct CharTypeSizeTexts {
  std::string Width, Height, Spacing, Colour;
};
CharTypeSizeTexts SizeTextsOf(const CharTypeSize& row);
// An entry of type 1 … 10 rebuilt with its type's sizes: the type number anew (so [07]
// becomes [7]), the font quoted, fields 7 and 8 as read, later fields dropped.
std::string RebuildCharTypeEntry(const CharType& type, const CharTypeSizeTexts& sizes);
// An entry of type 1 … 10 rebuilt with the CAD's sizes of that type; any other entry is
// given back unchanged.
std::string RefreshCharTypeEntry(std::string_view entry, const CharTypeSizeTable& sizes);

}  // namespace k208
