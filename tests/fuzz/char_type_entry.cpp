// ReadCharTypeEntry, ParseCharType and RefreshCharTypeEntry over arbitrary bytes. An
// entry of type 1 to 10 is rebuilt so that it reads back as the same type with the CAD's
// sizes and, for a font without a quote, the same font; a second refresh then changes
// nothing when the italic and bold fields are plain. Any other entry is given back
// unchanged. What ParseCharType takes from an entry composes into one that parses back as
// the same values, whenever its texts can stand in their fields.
#include <cfloat>
#include <string>

#include "settings/CharTypeEntry.h"
#include "settings/MyFunc.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

k208::CharTypeSizeTable Sizes() {
  k208::CharTypeSizeTable sizes{};
  const double widths[] = {0, 2.5, 10, 0.0001, 0.00001, 1.0 / 3, -4, 1e300, DBL_MAX, 5e-324, 1e15};
  for (int k = 1; k <= 10; ++k) {
    sizes[k] = {widths[k], widths[11 - k], widths[k] / 7, k == 10 ? INT32_MIN : k * 1000 - 1};
  }
  return sizes;
}

// A field that reads back as itself when it stands unquoted between commas.
bool Plain(const std::string& field) {
  for (char c : field) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || c == ',' || c == '"' || b >= 0x80) return false;
  }
  return true;
}

// The texts of a parsed entry that its composed form keeps apart: plain ones, and a font
// without a quote (it goes between quotes).
bool Composable(const k208::CharType& type) {
  for (const std::string* text : {&type.Width, &type.Height, &type.Spacing, &type.Colour})
    if (!Plain(*text)) return false;
  for (const auto* unparsed : {&type.UnparsedItalic, &type.UnparsedBold})
    if (*unparsed && !Plain(**unparsed)) return false;
  return type.Font.find('"') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const k208::CharTypeSizeTable sizes = Sizes();
  const std::string_view entry(reinterpret_cast<const char*>(data), size);

  const k208::CharTypeEntry read = k208::ReadCharTypeEntry(entry);
  K208_CHECK(read.TypeNumber >= 0);
  const k208::CharType parsed = k208::ParseCharType(entry);
  K208_CHECK(parsed.Type == read.TypeNumber);
  if (Composable(parsed)) K208_CHECK(k208::ParseCharType(k208::ComposeCharType(parsed)) == parsed);
  const std::string refreshed = k208::RefreshCharTypeEntry(entry, sizes);
  const int32_t k = read.TypeNumber;
  if (k < 1 || k > 10) {
    K208_CHECK(refreshed == entry);
    return 0;
  }

  const k208::CharTypeEntry again = k208::ReadCharTypeEntry(refreshed);
  const k208::CharTypeSize& row = sizes[k];
  K208_CHECK(again.TypeNumber == k);
  K208_CHECK(again.Fields[0] == "[" + k208::FormatInteger(k) + "]");
  K208_CHECK(again.Fields[1] == "W=" + k208::FormatReal(row.Width));
  K208_CHECK(again.Fields[2] == "H=" + k208::FormatReal(row.Height));
  K208_CHECK(again.Fields[3] == "D=" + k208::FormatReal(row.Spacing));
  K208_CHECK(again.Fields[4] == "(" + k208::FormatInteger(row.Color) + ")");
  if (read.Fields[5].find('"') == std::string::npos) {
    K208_CHECK(again.Fields[5] == read.Fields[5]);
    if (Plain(read.Fields[6]) && Plain(read.Fields[7])) {
      K208_CHECK(again.Fields[6] == read.Fields[6]);
      K208_CHECK(again.Fields[7] == read.Fields[7]);
      K208_CHECK(k208::RefreshCharTypeEntry(refreshed, sizes) == refreshed);
    }
  }
  return 0;
}
