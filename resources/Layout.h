#pragma once
// A window's layout as data: the form's design place and size, and each control's name,
// kind, parent, position and size in pixels within its parent, and caption. The windows
// build themselves from these tables (vcl/Builder.h).
#include <span>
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

struct FormSpec {
  int Left;
  int Top;
  int ClientWidth;
  int ClientHeight;
  bool StayOnTop;
  unsigned long PanelColor;  // a COLORREF, every panel of the window
};

// What a control holds besides its caption, for the kinds that have it.
struct Content {
  std::span<const std::wstring_view> Items = {};  // a radio group's or a drop-down list's
  int Columns = 1;                           // a radio group's
  int ScrollWidth = 0;  // a list box's pixels to scroll sideways; 0: it does not
};

struct ControlSpec {
  std::string_view Name;
  layout::Kind Kind;        // qualified, as the member takes its type's name
  std::string_view Parent;  // empty: the form itself
  int Left;
  int Top;
  int Width;
  int Height;
  std::wstring_view Caption;  // a memo's text
  int Tag = 0;
  layout::Content Content = {};
};

}  // namespace k208::layout
