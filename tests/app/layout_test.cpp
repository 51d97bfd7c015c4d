// Both windows against their layout tables: every row is made, as a control of its kind,
// inside its parent, where the row puts it and with what it holds; and every control of
// the window is a row's.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/Unit1z.h"
#include "dialog/Unit3z.h"
#include "platform/Cp932.h"
#include "platform/Dpi.h"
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

vcl::Bounds Scaled(const layout::ControlSpec& row, int dpi) {
  return {ScaledToDpi(row.Left, dpi), ScaledToDpi(row.Top, dpi), ScaledToDpi(row.Width, dpi),
          ScaledToDpi(row.Height, dpi)};
}

// Made as the rows say, every position and size at the form's DPI. Where the window
// places the form's own children itself (the palette's panels), only their sizes are the
// rows'.
void ExpectMadeAsTheTableSays(const vcl::Form& form, std::span<const layout::ControlSpec> rows,
                              bool childrenPlacedByTheForm = false) {
  const int dpi = form.Dpi();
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
      vcl::Bounds expected = Scaled(row, dpi), made = control.GetBounds();
      if (childrenPlacedByTheForm && row.Parent.empty())
        made.Left = made.Top = expected.Left = expected.Top = 0;
      EXPECT_EQ(made, expected);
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
                ScaledToDpi(row.Content.ScrollWidth, dpi));
      EXPECT_EQ((GetWindowLongW(control.Handle(), GWL_STYLE) & WS_HSCROLL) != 0,
                row.Content.ScrollWidth > 0);
    }
  }
  for (const auto& [name, control] : controls) {
    SCOPED_TRACE(name);
    // Captured by a name of its own: clang before 16 cannot capture a structured binding.
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                            [&name = name](const layout::ControlSpec& row) {
                              return row.Name == name;
                            }));
  }
  EXPECT_EQ(controls.size(), rows.size());
}

TEST(Layout, ThePaletteIsMadeAsItsTableSays) {
  TForm1 palette{PaletteEnvironment{}};
  EXPECT_EQ(palette.Text(), text::kTitle);
  EXPECT_EQ(palette.Left(), layout::kPaletteForm.Left);
  EXPECT_EQ(palette.ClientWidth(), ScaledToDpi(layout::kPaletteForm.ClientWidth, palette.Dpi()));
  EXPECT_EQ(palette.ClientHeight(), ScaledToDpi(layout::kPaletteForm.ClientHeight, palette.Dpi()));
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
  EXPECT_EQ(dialog.ClientWidth(), ScaledToDpi(layout::dialog::kForm.ClientWidth, dialog.Dpi()));
  EXPECT_EQ(dialog.ClientHeight(), ScaledToDpi(layout::dialog::kForm.ClientHeight, dialog.Dpi()));
  EXPECT_EQ(dialog.Panel3.Color(), static_cast<COLORREF>(layout::dialog::kForm.PanelColor));
  ExpectMadeAsTheTableSays(dialog, layout::dialog::kControls);
  for (const layout::ControlSpec& row : layout::dialog::kControls)
    EXPECT_EQ(dialog.FindComponent(row.Name)->Name, row.Name);
}

// The rows a text leaves ink on, drawn in font at the top of a white picture as a label
// draws it: {first, one past the last}; {0, 0} for none.
std::pair<int, int> InkRows(HFONT font, const std::wstring& text) {
  constexpr int kWidth = 1024, kHeight = 96;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  uint32_t* bits = nullptr;
  HBITMAP bitmap =
      CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, font);
  RECT all{0, 0, kWidth, kHeight};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
  GdiFlush();
  std::pair<int, int> rows{0, 0};
  bool any = false;
  for (int y = 0; y < kHeight; ++y) {
    const uint32_t* row = bits + static_cast<ptrdiff_t>(y) * kWidth;
    if (!std::any_of(row, row + kWidth, [](uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; }))
      continue;
    if (!any) rows.first = y;
    any = true;
    rows.second = y + 1;
  }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return rows;
}

// Every window inside root, hidden pages too: its rectangle inside its parent's client
// area. Every static text within its control in its own font, at every DPI: as wide as
// it measures (GetTextExtentPoint32), and every row it draws on inside the control.
void ExpectEverythingShowsWhole(HWND root, int dpi) {
  struct Seen {
    HWND Root;
    int Dpi;
  } seen{root, dpi};
  EnumChildWindows(
      root,
      [](HWND child, LPARAM param) CALLBACK -> BOOL {
        const Seen& seen = *reinterpret_cast<const Seen*>(param);
        const std::wstring text = TextOf(child);
        SCOPED_TRACE(Narrow(ClassOf(child) + L" " + text));
        // Hidden: a page not shown yet counts, a part a control keeps hidden does not. Nor
        // do the tab strip's scroll arrows, which Wine puts a pixel above the tab control
        // at 144 DPI.
        const bool page = dynamic_cast<vcl::TabSheet*>(vcl::Control::FromHandle(child));
        if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) && !page) return TRUE;
        if (ClassOf(child) == L"msctls_updown32") return TRUE;
        RECT inner{}, outer{};
        GetWindowRect(child, &inner);
        const HWND parent = GetParent(child);
        GetClientRect(parent, &outer);
        MapWindowPoints(parent, HWND_DESKTOP, reinterpret_cast<POINT*>(&outer), 2);
        EXPECT_GE(inner.left, outer.left);
        EXPECT_GE(inner.top, outer.top);
        EXPECT_LE(inner.right, outer.right);
        EXPECT_LE(inner.bottom, outer.bottom);
        if (_wcsicmp(ClassOf(child).c_str(), L"Static") != 0) return TRUE;
        const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
        EXPECT_EQ(font, vcl::WindowFont(seen.Dpi));
        HDC dc = GetDC(child);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(child, dc);
        RECT client{};
        GetClientRect(child, &client);
        EXPECT_LE(size.cx, client.right);
        const auto [first, end] = InkRows(font, text);
        EXPECT_GE(first, 0);
        EXPECT_LE(end, client.bottom);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
}

// The six tabs of the dialog all in sight at once: no scroll arrows, one row, each tab
// inside the strip and wide enough for its caption as drawn (the "&" not drawn), in the
// tab control's font; the pages' area that of a tab control with the control's own
// padding, so the narrower tabs leave the pages as they were.
void ExpectEveryTabShowsWhole(const vcl::PageControl& tabs) {
  const HWND control = tabs.Handle();
  EXPECT_EQ(FindWindowExW(control, nullptr, L"msctls_updown32", nullptr), nullptr);
  EXPECT_EQ(SendMessageW(control, TCM_GETROWCOUNT, 0, 0), 1);
  RECT strip{};
  GetClientRect(control, &strip);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  EXPECT_EQ(font, vcl::WindowFont(tabs.Dpi()));
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, font);
  ASSERT_EQ(SendMessageW(control, TCM_GETITEMCOUNT, 0, 0), tabs.PageCount());
  for (int i = 0; i < tabs.PageCount(); ++i) {
    const std::wstring caption = TextOf(tabs.Page(i).Handle());
    SCOPED_TRACE(Narrow(caption));
    RECT tab{};
    ASSERT_TRUE(SendMessageW(control, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&tab)));
    EXPECT_GE(tab.left, strip.left);
    EXPECT_LE(tab.right, strip.right);
    std::wstring drawn;
    for (size_t c = 0; c < caption.size(); ++c) {
      if (caption[c] == L'&' && c + 1 < caption.size()) ++c;
      drawn += caption[c];
    }
    SIZE size{};
    GetTextExtentPoint32W(dc, drawn.c_str(), static_cast<int>(drawn.size()), &size);
    EXPECT_GE(tab.right - tab.left, size.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(control, dc);

  // A tab control as the system makes it, same size and font, one tab.
  HWND plain = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD, 0, 0, strip.right, strip.bottom,
                               GetParent(control), nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(plain, nullptr);
  SendMessageW(plain, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  std::wstring first = TextOf(tabs.Page(0).Handle());
  item.pszText = first.data();
  SendMessageW(plain, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  RECT expected = strip, made = strip;
  SendMessageW(plain, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&expected));
  SendMessageW(control, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&made));
  DestroyWindow(plain);
  EXPECT_EQ(made.top, expected.top);
  EXPECT_EQ(made.bottom, expected.bottom);
  EXPECT_EQ(made.left, expected.left);
  EXPECT_EQ(made.right, expected.right);
}

// The window font at each DPI the windows meet: its full-width character within the
// layouts' 13-pixel cell scaled, and every glyph drawn, inside the cell's height: the
// low underscore too, which Wine's stand-in for ＭＳ ゴシック leaves out at some heights.
TEST(Layout, TheWindowFontDrawsEveryGlyphWithinTheCell) {
  HDC screen = GetDC(nullptr);
  for (const int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    const HFONT font = vcl::WindowFont(dpi);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE full{};
    GetTextExtentPoint32W(screen, L"\x5B57", 1, &full);
    SelectObject(screen, old);
    EXPECT_LE(full.cx * 96, 13 * dpi);
    const auto underscore = InkRows(font, L"Jw_cad");
    const auto withoutIt = InkRows(font, L"Jwcad");
    EXPECT_GT(underscore.second, withoutIt.second);  // the underscore below the letters
    const auto all = InkRows(font, L"Jw_cad\x5B57\x300C@\x300D\x301Cg(y)");
    EXPECT_GE(all.first, 0);
    EXPECT_LE(all.second, ScaledToDpi(13, dpi));
  }
  ReleaseDC(nullptr, screen);
}

// WM_DPICHANGED as the system sends it when the window has moved onto a monitor of dpi:
// the window is to take the suggested rectangle.
void MoveToScreenOfDpi(vcl::Form& form, int dpi, RECT suggested) {
  SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
               reinterpret_cast<LPARAM>(&suggested));
}

TEST(Layout, BothWindowsShowWholeAtTheScreensDpi) {
  SettingsStore store;
  PaletteEnvironment env;
  env.Store = &store;
  TForm1 palette{env};
  palette.ArrangePalette();
  std::printf("screen dpi=%d\n", palette.Dpi());
  EXPECT_EQ(palette.Dpi(), GetDeviceCaps(GetDC(nullptr), LOGPIXELSY));
  int width = 0;
  for (const layout::ControlSpec& row : layout::kPaletteLayout)
    if (row.Parent.empty()) width += ScaledToDpi(row.Width, palette.Dpi());
  EXPECT_EQ(palette.ClientWidth(), width);
  EXPECT_EQ(palette.ClientHeight(), ScaledToDpi(43, palette.Dpi()));
  ExpectEverythingShowsWhole(palette.Handle(), palette.Dpi());

  TForm2 dialog(store);
  dialog.Create(palette.Handle());
  EXPECT_EQ(dialog.Dpi(), palette.Dpi());
  ExpectEverythingShowsWhole(dialog.Handle(), dialog.Dpi());
  ExpectEveryTabShowsWhole(dialog.PageControl1);
}

// Moved to monitors of other DPIs and back: laid out anew at each, in the rectangle the
// system suggests, fonts and texts following, and at the end exactly as made. (In a
// column, which fits the test's screen at each: the system keeps a window within the
// screen's size.)
TEST(Layout, BothWindowsFollowTheirScreensDpiAndComeBackAsMade) {
  SettingsStore store;
  store.ScreenType = 1;
  PaletteEnvironment env;
  env.Store = &store;
  TForm1 palette{env};
  palette.ArrangePalette();
  const int made = palette.Dpi();
  const RECT start{palette.Left(), palette.Top(), palette.Left() + palette.OuterWidth(),
                   palette.Top() + palette.OuterHeight()};
  const int startWidth = palette.ClientWidth(), startHeight = palette.ClientHeight();
  const HFONT startFont = reinterpret_cast<HFONT>(SendMessageW(palette.Label3.Handle(), WM_GETFONT, 0, 0));
  vcl::Form owner;
  owner.CreateForm(L"owner", 0, 0, 100, 100, {});
  TForm2 dialog(store);
  dialog.Create(owner.Handle());

  for (const int dpi : {144, 192, 120, made}) {
    SCOPED_TRACE(dpi);
    // Where the system would put it: moved, and sized as it guesses.
    const RECT suggested{start.left + 40, start.top + 30, start.right + 40 + dpi,
                         start.bottom + 30 + dpi / 4};
    MoveToScreenOfDpi(palette, dpi, suggested);
    EXPECT_EQ(palette.Dpi(), dpi);
    EXPECT_EQ(palette.Left(), suggested.left);
    EXPECT_EQ(palette.Top(), suggested.top);
    ExpectMadeAsTheTableSays(palette, layout::kPaletteLayout, true);
    int width = 0, height = 0;
    for (const layout::ControlSpec& row : layout::kPaletteLayout) {
      if (!row.Parent.empty()) continue;
      width = std::max(width, ScaledToDpi(row.Width, dpi));
      height += ScaledToDpi(row.Height, dpi);
    }
    EXPECT_EQ(palette.ClientWidth(), width);
    EXPECT_EQ(palette.ClientHeight(), height);
    ExpectEverythingShowsWhole(palette.Handle(), dpi);

    MoveToScreenOfDpi(dialog, dpi, suggested);
    EXPECT_EQ(dialog.Left(), suggested.left);
    EXPECT_EQ(dialog.ClientWidth(), ScaledToDpi(layout::dialog::kForm.ClientWidth, dpi));
    EXPECT_EQ(dialog.ClientHeight(), ScaledToDpi(layout::dialog::kForm.ClientHeight, dpi));
    ExpectMadeAsTheTableSays(dialog, layout::dialog::kControls);
    ExpectEverythingShowsWhole(dialog.Handle(), dpi);
    ExpectEveryTabShowsWhole(dialog.PageControl1);
  }
  EXPECT_EQ(palette.ClientWidth(), startWidth);
  EXPECT_EQ(palette.ClientHeight(), startHeight);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(palette.Label3.Handle(), WM_GETFONT, 0, 0)),
            startFont);
}

// Every editable box of the palette drops a list of eight items at once, whatever height
// the items have, and closes at its row's height again; the base-point list drops all its
// nine positions, none behind a scroll bar.
TEST(Layout, EveryComboBoxDropsEightItemsAndTheBasePointsAllNine) {
  SettingsStore store;
  PaletteEnvironment env;
  env.Store = &store;
  TForm1 palette{env};
  palette.Show();
  const std::vector<std::string> items(20, "x");
  for (vcl::ComboBoxBase* box : std::initializer_list<vcl::ComboBoxBase*>{
           &palette.ComboBox1, &palette.ComboBox2, &palette.ComboBox3, &palette.ComboBox4,
           &palette.ComboBox5, &palette.ComboBox6}) {
    SCOPED_TRACE(box->Name);
    const bool basePoints = box == &palette.ComboBox5;
    const vcl::Bounds closed = box->GetBounds();
    if (!basePoints) box->SetItems(items);
    SendMessageW(box->Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(box->Handle(), &info));
    RECT list{}, client{};
    GetWindowRect(info.hwndList, &list);
    GetClientRect(info.hwndList, &client);
    EXPECT_TRUE(IsWindowVisible(info.hwndList));
    const LRESULT item = SendMessageW(box->Handle(), CB_GETITEMHEIGHT, 0, 0);
    EXPECT_EQ(client.bottom / item, basePoints ? 9 : vcl::ComboBoxBase::kDroppedItems);
    if (basePoints) {
      EXPECT_EQ(SendMessageW(info.hwndList, LB_GETCOUNT, 0, 0), 9);
      EXPECT_FALSE(GetWindowLongW(info.hwndList, GWL_STYLE) & WS_VSCROLL);
    }
    SendMessageW(box->Handle(), CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(box->GetBounds(), closed);
  }
  palette.Close();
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
