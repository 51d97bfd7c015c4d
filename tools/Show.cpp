// show: the values of k208.dat. In English the 13 lines as "name=value", texts as they
// stand, which scripts read; in Japanese by the palette's own names, texts in 「」 so
// that their blanks show, the base point and the flags as the palette shows them.
#include <array>
#include <vector>

#include "platform/Utf8.h"
#include "settings/MyFunc.h"
#include "settings/Texts.h"
#include "tools/Commands.h"

namespace k208::cadsim {
namespace {

// Indexed by SelBasePoint, row by row from the bottom: 0 is bottom left, 8 top right.
constexpr std::array<std::string_view, 9> kBasePoints = {
    "左下", "中下", "右下", "左中", "中中", "右中", "左上", "中上", "右上"};

// Joins the pairs in the order given and ends each line, the last included, with a line feed.
// Values are not escaped.
std::string Named(const std::vector<std::pair<std::string_view, std::string>>& lines,
                  std::string_view separator) {
  std::string out;
  for (const auto& [name, value] : lines) out += std::string(name) + std::string(separator) + value + "\n";
  return out;
}

// Scripts depend on these names and their order. The header is the constant from the code, not a
// value taken from the read.
std::string English(const CurrentSelection& s, const SettingsStore& store) {
  std::vector<std::pair<std::string_view, std::string>> lines = {
      {"header", std::string(text::kSettingsHeader)},
      {"SelCharType", s.SelCharType},
      {"SelText", s.SelText},
      {"SelAngle", s.SelAngle},
      {"SelSpacing", s.SelSpacing},
      {"SelMargin", s.SelMargin},
      {"SelBasePoint", FormatInteger(s.SelBasePoint)},
      {"SelVertical", FormatInteger(s.SelVertical)},
      {"SelUnderline", FormatInteger(s.SelUnderline)},
      {"SelOverline", FormatInteger(s.SelOverline)},
      {"SelSideLines", FormatInteger(s.SelSideLines)},
      {"ImageWidth", FormatReal(store.ImageWidth)},
      {"EditorPath", store.EditorPath},
  };
  // Converts all values in one pass, so the list above must hold them as stored; converting one
  // there would convert it twice. The numbers are ASCII and do not change.
  for (auto& line : lines) line.second = ToUtf8(line.second);
  return Named(lines, "=");
}

// Twelve lines, as the header is left out. Here each text is converted as it is quoted, so Named
// gets finished UTF-8.
std::string Japanese(const CurrentSelection& s, const SettingsStore& store) {
  auto text = [](const std::string& value) { return "「" + ToUtf8(value) + "」"; };
  auto flag = [](int32_t value) {
    // The raw number follows the word, so an unusual value still shows: 2 gives "あり（2）".
    return std::string(value != 0 ? "あり" : "なし") + "（" + FormatInteger(value) + "）";
  };
  // Checked before the cast below, since a negative number would become a huge index. A value of 9
  // shows as "不明（9）".
  const bool known = s.SelBasePoint >= 0 && s.SelBasePoint < 9;
  const std::string basePoint =
      (known ? std::string(kBasePoints[static_cast<size_t>(s.SelBasePoint)]) : "不明") + "（" +
      FormatInteger(s.SelBasePoint) + "）";
  return Named({
      {"文字種", text(s.SelCharType)},
      {"文字", text(s.SelText)},
      {"角度", text(s.SelAngle)},
      {"行間", text(s.SelSpacing)},
      {"余白", text(s.SelMargin)},
      {"基点", basePoint},
      {"縦字", flag(s.SelVertical)},
      {"下線", flag(s.SelUnderline)},
      {"上線", flag(s.SelOverline)},
      {"左右", flag(s.SelSideLines)},
      {"画像横幅", FormatReal(store.ImageWidth) + " 図寸mm"},
      {"外部エディタ", text(store.EditorPath)},
  }, "：");
}

}  // namespace

void RunShow(const ParsedCommandLine& commandLine, const ToolContext& context) {
  const SettingsRead read = ReadSettings(FolderOperand(commandLine), MissingSettings::Fail);
  // The whole text is built before anything is printed, so an error up to this point leaves
  // standard output empty.
  const std::string out = CurrentLanguage() == Language::Japanese
                              ? Japanese(read.Selection, read.Store)
                              : English(read.Selection, read.Store);
  // Uses the encoding from the context, unlike the preview's SVG, which is always printed as
  // UTF-8.
  if (!Print(Stream::Out, out, context.PrintEncoding))
    throw FileError(Say("standard output: cannot be written", "標準出力：書き込めません"));
}

}  // namespace k208::cadsim
