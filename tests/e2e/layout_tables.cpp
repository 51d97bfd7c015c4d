// Writes the windows' layout tables, as the program builds its windows from them, to a
// TSV file for the e2e scripts: WINDOW NAME KIND PARENT LEFT TOP WIDTH HEIGHT CAPTION, one
// control a line in table order, PARENT "-" for the window itself, the caption in UTF-8
// with tab, CR and LF written as \t, \r and \n. Built for the build machine.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "resources/DialogLayout.h"
#include "resources/PaletteLayout.h"

namespace {

using k208::layout::ControlSpec;
using k208::layout::Kind;

std::string_view KindName(Kind kind) {
  switch (kind) {
    case Kind::Panel: return "Panel";
    case Kind::Label: return "Label";
    case Kind::Button: return "Button";
    case Kind::CheckBox: return "CheckBox";
    case Kind::ComboBox: return "ComboBox";
    case Kind::DropDownList: return "DropDownList";
    case Kind::Edit: return "Edit";
    case Kind::Memo: return "Memo";
    case Kind::ListBox: return "ListBox";
    case Kind::PageControl: return "PageControl";
    case Kind::TabSheet: return "TabSheet";
    case Kind::RadioGroup: return "RadioGroup";
    case Kind::GroupBox: return "GroupBox";
  }
  return "?";
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// wchar_t is UTF-32 on the build machine, UTF-16 elsewhere.
std::string Field(std::wstring_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<char32_t>(text[i]);
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[++i]) - 0xDC00);
    }
    switch (c) {
      case U'\t': out += "\\t"; break;
      case U'\r': out += "\\r"; break;
      case U'\n': out += "\\n"; break;
      default: AppendUtf8(out, c);
    }
  }
  return out;
}

void AppendTable(std::string& out, std::string_view window, std::span<const ControlSpec> table) {
  for (const ControlSpec& c : table) {
    out.append(window).append("\t").append(c.Name).append("\t").append(KindName(c.Kind));
    out.append("\t").append(c.Parent.empty() ? std::string_view("-") : c.Parent);
    for (int number : {c.Left, c.Top, c.Width, c.Height}) out += "\t" + std::to_string(number);
    out += "\t" + Field(c.Caption) + "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: layout_tables OUTPUT.tsv\n");
    return 2;
  }
  std::string out;
  AppendTable(out, "palette", k208::layout::kPaletteLayout);
  AppendTable(out, "dialog", k208::layout::dialog::kControls);
  std::FILE* file = std::fopen(argv[1], "wb");
  if (!file) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  if (std::fclose(file) != 0 || !written) {
    std::perror(argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
