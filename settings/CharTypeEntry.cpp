#include "settings/CharTypeEntry.h"

#include "settings/MyFunc.h"
#include "settings/Texts.h"

namespace k208 {

namespace {

CharTypeFields DefaultFields() {
  return {"", "W=2", "H=2", "D=0", "(1)", std::string(text::kDefaultFont), "-", "-"};
}

// A field's text without its first `skip` and last `drop` bytes; empty when that leaves
// nothing.
std::string Inner(std::string_view field, size_t skip, size_t drop) {
  if (field.size() <= skip + drop) return {};
  return std::string(field.substr(skip, field.size() - skip - drop));
}

// A mark field: on for its mark, off for "-", and anything else kept as it stands.
bool TakeMark(std::string&& field, std::string_view mark, std::optional<std::string>& unparsed) {
  if (field == mark) return true;
  if (field != "-") unparsed = std::move(field);
  return false;
}

std::string_view MarkField(bool on, std::string_view mark,
                           const std::optional<std::string>& unparsed) {
  if (on) return mark;
  return unparsed ? std::string_view(*unparsed) : std::string_view("-");
}

// type composed with the four size texts given in place of its own.
std::string Compose(const CharType& type, std::string_view width, std::string_view height,
                    std::string_view spacing, std::string_view colour) {
  const std::string number = FormatInteger(type.Type);
  const std::string_view italic = MarkField(type.Italic, text::kItalic, type.UnparsedItalic);
  const std::string_view bold = MarkField(type.Bold, text::kBold, type.UnparsedBold);
  // Composed in place: a list of tens of thousands of entries is rebuilt at once.
  std::string entry;
  entry.reserve(number.size() + width.size() + height.size() + spacing.size() + colour.size() +
                type.Font.size() + italic.size() + bold.size() + 20);
  entry += '[';
  entry += number;
  entry += "],W=";
  entry += width;
  entry += ",H=";
  entry += height;
  entry += ",D=";
  entry += spacing;
  entry += ",(";
  entry += colour;
  entry += "),\"";
  entry += type.Font;
  entry += "\",";
  entry += italic;
  entry += ',';
  entry += bold;
  return entry;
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

CharType ParseCharType(std::string_view entry) {
  CharTypeEntry read = ReadCharTypeEntry(entry);
  CharTypeFields& f = read.Fields;
  CharType type;
  type.Type = read.TypeNumber;
  type.Width = Inner(f[1], 2, 0);
  type.Height = Inner(f[2], 2, 0);
  type.Spacing = Inner(f[3], 2, 0);
  type.Colour = Inner(f[4], 1, 1);
  type.Font = std::move(f[5]);
  type.Italic = TakeMark(std::move(f[6]), text::kItalic, type.UnparsedItalic);
  type.Bold = TakeMark(std::move(f[7]), text::kBold, type.UnparsedBold);
  return type;
}

std::string ComposeCharType(const CharType& type) {
  return Compose(type, type.Width, type.Height, type.Spacing, type.Colour);
}

CharTypeSizeTexts SizeTextsOf(const CharTypeSize& row) {
  return {FormatReal(row.Width), FormatReal(row.Height), FormatReal(row.Spacing),
          FormatInteger(row.Color)};
}

std::string RebuildCharTypeEntry(const CharType& type, const CharTypeSizeTexts& sizes) {
  return Compose(type, sizes.Width, sizes.Height, sizes.Spacing, sizes.Colour);
}

std::string RefreshCharTypeEntry(std::string_view entry, const CharTypeSizeTable& sizes) {
  const CharType type = ParseCharType(entry);
  if (!IsCadCharType(type.Type)) return std::string(entry);
  return RebuildCharTypeEntry(type, SizeTextsOf(sizes[static_cast<size_t>(type.Type)]));
}

}  // namespace k208
