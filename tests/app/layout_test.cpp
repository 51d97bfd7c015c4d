// Both windows against their layout tables: every row is made, as a control of its kind,
// inside its parent, where the row puts it and with what it holds; and every control of
// the window is a row's.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Unit1z.h"
#include "dialog/Unit3z.h"
#include "platform/Cp932.h"
#include "resources/DialogLayout.h"
#include "resources/PaletteLayout.h"
#include "settings/Texts.h"
#include "tests/app/ControlsOf.h"
#include "tests/support/RefusedWindows.h"

namespace k208 {
namespace {

using layout::Kind;
using test::ControlsOf;

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The kind the control is, from its window and its class of this layer.
std::optional<Kind> KindOf(vcl::Control& control) {
  const HWND window = control.Handle();
  const std::wstring name = ClassOf(window);
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  if (_wcsicmp(name.c_str(), L"Static") == 0) return Kind::Label;
  if (_wcsicmp(name.c_str(), L"ListBox") == 0) return Kind::ListBox;
  if (_wcsicmp(name.c_str(), L"SysTabControl32") == 0) return Kind::PageControl;
  if (_wcsicmp(name.c_str(), L"Edit") == 0) return style & ES_MULTILINE ? Kind::Memo : Kind::Edit;
  if (_wcsicmp(name.c_str(), L"ComboBox") == 0)
    return (style & 0x3) == CBS_DROPDOWNLIST ? Kind::DropDownList : Kind::ComboBox;
  if (_wcsicmp(name.c_str(), L"Button") == 0)
    return (style & BS_TYPEMASK) == BS_AUTOCHECKBOX ? Kind::CheckBox : Kind::Button;
  if (name != L"K208Window") return std::nullopt;
  if (dynamic_cast<vcl::TabSheet*>(&control)) return Kind::TabSheet;
  if (dynamic_cast<vcl::RadioGroup*>(&control)) return Kind::RadioGroup;
  if (dynamic_cast<vcl::GroupBox*>(&control)) return Kind::GroupBox;
  if (dynamic_cast<vcl::Panel*>(&control)) return Kind::Panel;
  return std::nullopt;
}

std::vector<std::wstring> ItemsOf(vcl::Control& control) {
  std::vector<std::wstring> items;
  if (auto* list = dynamic_cast<vcl::ComboBoxBase*>(&control)) {
    for (int i = 0; i < list->ItemCount(); ++i) items.push_back(Wide(list->Item(i)));
  } else if (auto* group = dynamic_cast<vcl::RadioGroup*>(&control)) {
    for (int i = 0; i < group->ItemCount(); ++i) items.push_back(TextOf(group->ItemHandle(i)));
  }
  return items;
}

int ChosenOf(vcl::Control& control) {
  if (auto* list = dynamic_cast<vcl::ComboBoxBase*>(&control)) return list->ItemIndex();
  if (auto* group = dynamic_cast<vcl::RadioGroup*>(&control)) return group->ItemIndex();
  return -1;
}

void ExpectMadeAsTheTableSays(const vcl::Form& form, std::span<const layout::ControlSpec> rows) {
  const std::map<std::string, vcl::Control*> controls = ControlsOf(form.Handle());
  for (const layout::ControlSpec& row : rows) {
    SCOPED_TRACE(std::string(row.Name));
    const auto found = controls.find(std::string(row.Name));
    ASSERT_NE(found, controls.end());
    vcl::Control& control = *found->second;
    EXPECT_EQ(KindOf(control), row.Kind);
    EXPECT_EQ(control.Tag, row.Tag);
    HWND parent = row.Parent.empty() ? form.Handle() : controls.at(std::string(row.Parent))->Handle();
    if (row.Kind == Kind::TabSheet) parent = GetParent(parent);  // beside its page control
    EXPECT_EQ(GetParent(control.Handle()), parent);
    if (row.Kind != Kind::TabSheet) {
      EXPECT_EQ(control.GetBounds(), (vcl::Bounds{row.Left, row.Top, row.Width, row.Height}));
    }
    if (!row.Caption.empty()) {
      EXPECT_EQ(TextOf(control.Handle()), row.Caption);
    }
    const std::vector<std::wstring> items(row.Content.Items.begin(), row.Content.Items.end());
    if (!items.empty()) {
      EXPECT_EQ(ItemsOf(control), items);
      EXPECT_EQ(ChosenOf(control), 0);
    }
    if (row.Kind == Kind::ListBox) {
      EXPECT_EQ(SendMessageW(control.Handle(), LB_GETHORIZONTALEXTENT, 0, 0),
                row.Content.ScrollWidth);
      EXPECT_EQ((GetWindowLongW(control.Handle(), GWL_STYLE) & WS_HSCROLL) != 0,
                row.Content.ScrollWidth > 0);
    }
  }
  for (const auto& [name, control] : controls) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                            [&](const layout::ControlSpec& row) { return row.Name == name; }));
  }
  EXPECT_EQ(controls.size(), rows.size());
}

TEST(Layout, ThePaletteIsMadeAsItsTableSays) {
  TForm1 palette{PaletteEnvironment{}};
  EXPECT_EQ(palette.Text(), text::kTitle);
  EXPECT_EQ(palette.Left(), layout::kPaletteForm.Left);
  EXPECT_EQ(palette.ClientWidth(), layout::kPaletteForm.ClientWidth);
  EXPECT_EQ(palette.ClientHeight(), layout::kPaletteForm.ClientHeight);
  EXPECT_TRUE(GetWindowLongW(palette.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  ExpectMadeAsTheTableSays(palette, layout::kPaletteLayout);
}

TEST(Layout, TheDialogIsMadeAsItsTableSays) {
  vcl::Form owner;
  owner.CreateForm(L"owner", 0, 0, 100, 100, {});
  SettingsStore store;
  TForm2 dialog(store);
  dialog.Create(owner.Handle());
  EXPECT_EQ(dialog.Text(), text::kTitle);
  EXPECT_EQ(dialog.Top(), layout::dialog::kForm.Top);
  EXPECT_EQ(dialog.ClientWidth(), layout::dialog::kForm.ClientWidth);
  EXPECT_EQ(dialog.ClientHeight(), layout::dialog::kForm.ClientHeight);
  EXPECT_EQ(dialog.Panel3.Color(), static_cast<COLORREF>(layout::dialog::kForm.PanelColor));
  ExpectMadeAsTheTableSays(dialog, layout::dialog::kControls);
  for (const layout::ControlSpec& row : layout::dialog::kControls)
    EXPECT_EQ(dialog.FindComponent(row.Name)->Name, row.Name);
}

// The system has no window to give half way through the palette's start: the start ends
// in an error, and nothing of the palette stays behind to run half made.
TEST(Layout, APaletteWhoseWindowsCannotAllBeMadeThrowsAndLeavesNoWindow) {
  struct Case {
    const char* name;
    std::wstring refusedClass, refusedCaption;
  };
  const Case cases[] = {
      {"the window", L"K208Window", Wide(text::kTitle)},
      {"a panel", L"K208Window", L""},
      {"a combo box", L"ComboBox", L""},
      {"the last button", L"Button", L"閉じる(&X)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = test::ThreadWindowCount();
    test::RefusedWindows refused([&](const std::wstring& class_, const std::wstring& caption) {
      return _wcsicmp(class_.c_str(), c.refusedClass.c_str()) == 0 && caption == c.refusedCaption;
    });
    EXPECT_THROW(TForm1{PaletteEnvironment{}}, std::runtime_error);
    EXPECT_EQ(refused.Refused(), 1);
    EXPECT_EQ(test::ThreadWindowCount(), before);
  }
}

}  // namespace
}  // namespace k208
