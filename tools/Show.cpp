// show: the 13 values of k208.dat, one "name=value" line each, texts as they stand.
#include "platform/Utf8.h"
#include "settings/MyFunc.h"
#include "settings/Texts.h"
#include "tools/Commands.h"

namespace k208::cadsim {

void RunShow(const ParsedCommandLine& commandLine, const ToolContext& context) {
  const SettingsRead read = ReadSettings(FolderOperand(commandLine), MissingSettings::Fail);
  const CurrentSelection& s = read.Selection;
  const std::pair<std::string_view, std::string> lines[] = {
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
      {"ImageWidth", FormatReal(read.Store.ImageWidth)},
      {"EditorPath", read.Store.EditorPath},
  };
  std::string out;
  for (const auto& [name, value] : lines) out += std::string(name) + "=" + ToUtf8(value) + "\n";
  if (!Print(Stream::Out, out, context.PrintEncoding))
    throw FileError("standard output: cannot be written");
}

}  // namespace k208::cadsim
