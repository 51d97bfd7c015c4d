#pragma once
// A window's layout as data: each control's name, kind, parent, position and size in
// pixels within its parent, and caption. The windows build themselves from these tables.
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace k208::layout {

enum class Kind {
  Panel,
  Label,
  Button,
  CheckBox,
  ComboBox,      // editable, with a list
  DropDownList,  // a list only
  Edit,
  Memo,
  ListBox,
  PageControl,
  TabSheet,
  RadioGroup,
  GroupBox,
};

struct ControlSpec {
  std::string_view Name;
  Kind Kind;
  std::string_view Parent;  // empty: the form itself
  int Left;
  int Top;
  int Width;
  int Height;
  std::wstring_view Caption;
  int Tag = 0;
};

inline const ControlSpec& Find(std::span<const ControlSpec> table, std::string_view name) {
  for (const ControlSpec& spec : table)
    if (spec.Name == name) return spec;
  throw std::logic_error("no layout entry for " + std::string(name));
}

}  // namespace k208::layout
