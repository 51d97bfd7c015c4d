#pragma once
// The character-type entry: eight comma-joined fields, e.g.
// [0],W=3.5,H=3.5,D=0.5,(2),"ＭＳ 明朝",-,太
#include <array>
#include <cstdint>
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
// An entry of type 1 … 10 rebuilt with the CAD's sizes of that type; any other entry is
// given back unchanged.
std::string RefreshCharTypeEntry(std::string_view entry, const CharTypeSizeTable& sizes);
// Fields 2 to 5 of an entry rebuilt with one row of the CAD's sizes: "W=…", "H=…", "D=…",
// "(…)". The same for every entry of that type.
using CharTypeSizeFields = std::array<std::string, 4>;
CharTypeSizeFields SizeFieldsOf(const CharTypeSize& row);
// The rebuilt text of an entry read as being of type 1 … 10, with its type's size fields.
std::string RebuildCharTypeEntry(const CharTypeEntry& read, const CharTypeSizeFields& sizes);
// Types 1 … 10 are the CAD's own; only their entries take the CAD's sizes.
inline bool IsCadCharType(int32_t type) { return type >= 1 && type <= 10; }

}  // namespace k208
