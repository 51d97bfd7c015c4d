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
  if (!IsCadCharType(read.TypeNumber)) return std::string(entry);
  return RebuildCharTypeEntry(read, SizeFieldsOf(sizes[static_cast<size_t>(read.TypeNumber)]));
}

CharTypeSizeFields SizeFieldsOf(const CharTypeSize& row) {
  return {"W=" + FormatReal(row.Width), "H=" + FormatReal(row.Height),
          "D=" + FormatReal(row.Spacing), "(" + FormatInteger(row.Color) + ")"};
}

std::string RebuildCharTypeEntry(const CharTypeEntry& read, const CharTypeSizeFields& sizes) {
  // Composed in place: a list of tens of thousands of entries is rebuilt at once.
  const std::string type = FormatInteger(read.TypeNumber);
  std::string entry;
  entry.reserve(type.size() + read.Fields[5].size() + read.Fields[6].size() +
                read.Fields[7].size() + sizes[0].size() + sizes[1].size() + sizes[2].size() +
                sizes[3].size() + 12);
  entry += '[';
  entry += type;
  entry += ']';
  for (const std::string& size : sizes) {
    entry += ',';
    entry += size;
  }
  entry += ",\"";
  entry += read.Fields[5];
  entry += "\",";
  entry += read.Fields[6];
  entry += ',';
  entry += read.Fields[7];
  return entry;
}

}  // namespace k208
