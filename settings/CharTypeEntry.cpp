#include "settings/CharTypeEntry.h"

#include "settings/MyFunc.h"
#include "settings/Texts.h"

namespace k208 {

namespace {

CharTypeFields DefaultFields() {
  return {"", "W=2", "H=2", "D=0", "(1)", std::string(text::kDefaultFont), "-", "-"};
}

}  // namespace

CharTypeEntry ReadCharTypeEntry(std::string_view entry) {
  CharTypeEntry result;
  result.Fields = DefaultFields();
  // Items after the eighth are dropped; on exhausted memory the slots are undefined, so
  // the entry reads as an empty one.
  if (SplitFields(entry, result.Fields) < 0) result.Fields = DefaultFields();
  result.TypeNumber = SafeStrToInt(DigitsOf(result.Fields[0]));
  return result;
}

std::string ComposeCharTypeEntry(const CharTypeFields& fields) {
  std::string entry = fields[0];
  for (size_t i = 1; i < fields.size(); ++i) {
    entry += ',';
    entry += fields[i];
  }
  return entry;
}

std::string RefreshCharTypeEntry(std::string_view entry, const CharTypeSizeTable& sizes) {
  const CharTypeEntry read = ReadCharTypeEntry(entry);
  const int32_t k = read.TypeNumber;
  if (k < 1 || k > 10) return std::string(entry);

  const CharTypeSize& row = sizes[static_cast<size_t>(k)];
  const CharTypeFields rebuilt = {
      "[" + FormatInteger(k) + "]",
      "W=" + FormatReal(row.Width),
      "H=" + FormatReal(row.Height),
      "D=" + FormatReal(row.Spacing),
      "(" + FormatInteger(row.Color) + ")",
      "\"" + read.Fields[5] + "\"",
      read.Fields[6],
      read.Fields[7],
  };
  return ComposeCharTypeEntry(rebuilt);
}

}  // namespace k208
