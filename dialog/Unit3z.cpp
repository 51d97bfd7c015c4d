#include "dialog/Unit3z.h"

#include <array>
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/Cp932.h"
#include "platform/ErrorBox.h"
#include "platform/Fonts.h"
#include "resources/DialogLayout.h"
#include "settings/CharTypeEntry.h"
#include "settings/MyFunc.h"
#include "settings/Texts.h"

namespace k208 {
namespace {

namespace ui = layout::dialog;

constexpr double kMinImageWidth = 0.001;
constexpr double kMaxImageWidth = 100000;
constexpr double kMinSize = 0.00001;  // width and height of a free-size type
constexpr double kMaxSize = 100000;
constexpr double kMinSpacing = -100000;
constexpr double kMaxSpacing = 100000;
constexpr int kHighestCharType = 10;

// Calls visit(offset, length) for every character of a code page 932 text; a lead byte
// at the very end stands alone.
template <typename Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
  for (size_t at = 0; at < text.size();) {
    size_t length =
        IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
    visit(at, length);
    at += length;
  }
}

bool ContainsCharacter(std::string_view text, std::string_view character) {
  bool found = false;
  ForEachCharacter(text, [&](size_t at, size_t length) {
    if (text.substr(at, length) == character) found = true;
  });
  return found;
}

// Equal texts, ASCII letters outside double-byte characters compared without case.
bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  bool same = true;
  ForEachCharacter(a, [&](size_t at, size_t length) {
    if (length == 2)
      same = same && a.substr(at, 2) == b.substr(at, 2);
    else
      same = same && lower(a[at]) == lower(b[at]);
  });
  return same;
}

// The first item equal to text without regard to case, or −1.
int FindItem(const vcl::ComboBoxBase& box, std::string_view text) {
  for (int i = 0, count = box.ItemCount(); i < count; ++i)
    if (SameTextIgnoringCase(box.Item(i), text)) return i;
  return -1;
}

// "1" … "9", then "sxf1" … "sxf256".
const std::vector<std::string>& ColourItems() {
  static const std::vector<std::string> items = [] {
    std::vector<std::string> list;
    for (int i = 1; i <= 9; ++i) list.push_back(FormatInteger(i));
    for (int i = 1; i <= 256; ++i) list.push_back("sxf" + FormatInteger(i));
    return list;
  }();
  return items;
}

// A field's text without its first `skip` and last `drop` bytes; empty when that leaves
// nothing.
std::string Inner(std::string_view field, size_t skip, size_t drop) {
  if (field.size() <= skip + drop) return {};
  return std::string(field.substr(skip, field.size() - skip - drop));
}

// A size field of the character-type editor: its text without blanks when it holds a
// digit and lies within low … high; otherwise the field takes the focus.
std::optional<std::string> SizeField(vcl::Edit& field, double low, double high) {
  std::string text = field.Text();
  std::string value = StripBlanks(text);
  bool ok = !DigitsOf(text).empty() && !value.empty();
  if (ok) {
    double number = SafeStrToFloat(value);  // an overflow ends the click here
    ok = number >= low && number <= high;
  }
  if (!ok) {
    field.SetFocus();
    return std::nullopt;
  }
  return value;
}

}  // namespace

#define K208_COMPONENT(name) {#name, &name}

TForm2::TForm2(SettingsStore& store) : store_(store) {
  components_ = {
      K208_COMPONENT(PageControl1), K208_COMPONENT(TabSheet1),   K208_COMPONENT(TabSheet2),
      K208_COMPONENT(TabSheet3),    K208_COMPONENT(TabSheet4),   K208_COMPONENT(TabSheet5),
      K208_COMPONENT(TabSheet6),    K208_COMPONENT(Panel1),      K208_COMPONENT(Button1),
      K208_COMPONENT(Button2),      K208_COMPONENT(RadioGroup1), K208_COMPONENT(Edit12),
      K208_COMPONENT(Edit13),       K208_COMPONENT(Button23),    K208_COMPONENT(Memo1),
      K208_COMPONENT(ListBox1),     K208_COMPONENT(ListBox2),    K208_COMPONENT(ListBox3),
      K208_COMPONENT(ListBox4),     K208_COMPONENT(ListBox5),    K208_COMPONENT(Button3),
      K208_COMPONENT(Button4),      K208_COMPONENT(Button5),     K208_COMPONENT(Button28),
      K208_COMPONENT(Button29),     K208_COMPONENT(Button30),    K208_COMPONENT(Button8),
      K208_COMPONENT(Button9),      K208_COMPONENT(Button10),    K208_COMPONENT(Button13),
      K208_COMPONENT(Button14),     K208_COMPONENT(Button15),    K208_COMPONENT(Button18),
      K208_COMPONENT(Button19),     K208_COMPONENT(Button20),    K208_COMPONENT(Panel2),
      K208_COMPONENT(Panel3),       K208_COMPONENT(Panel4),      K208_COMPONENT(Panel5),
      K208_COMPONENT(Panel6),       K208_COMPONENT(Button6),     K208_COMPONENT(Button7),
      K208_COMPONENT(Button31),     K208_COMPONENT(Button32),    K208_COMPONENT(Button11),
      K208_COMPONENT(Button12),     K208_COMPONENT(Button16),    K208_COMPONENT(Button17),
      K208_COMPONENT(Button21),     K208_COMPONENT(Button22),    K208_COMPONENT(ComboBox1),
      K208_COMPONENT(ComboBox2),    K208_COMPONENT(ComboBox3),   K208_COMPONENT(GroupBox1),
      K208_COMPONENT(Edit9),        K208_COMPONENT(Edit10),      K208_COMPONENT(Edit11),
      K208_COMPONENT(CheckBox1),    K208_COMPONENT(CheckBox2),   K208_COMPONENT(Edit1),
      K208_COMPONENT(Edit2),        K208_COMPONENT(Edit3),       K208_COMPONENT(Edit4),
      K208_COMPONENT(Edit5),        K208_COMPONENT(Edit6),       K208_COMPONENT(Edit7),
      K208_COMPONENT(Edit8),
  };
  FontFamilies = [] { return PrintableFontFamilies(); };
  ShowError = [this](std::string_view text) { ShowErrorBox(text, Handle()); };
}

#undef K208_COMPONENT

vcl::Control* TForm2::FindComponent(std::string_view name) const {
  auto it = components_.find(name);
  return it == components_.end() ? nullptr : it->second;
}

template <typename T>
T& TForm2::Component(std::string_view name) const {
  auto* control = dynamic_cast<T*>(FindComponent(name));
  if (!control) throw std::logic_error("dialog layout: no control " + std::string(name));
  return *control;
}

void TForm2::Create(HWND owner) {
  CreateForm(ui::kCaption, ui::kLeft, ui::kTop, ui::kClientWidth, ui::kClientHeight,
             vcl::FormStyle{.StayOnTop = false, .Color = RGB(255, 255, 255)}, owner);
  for (const layout::ControlSpec& spec : ui::kControls) Build(spec);

  for (std::wstring_view type : ui::kCharTypes) ComboBox1.AddItem(Narrow(type));
  ComboBox1.SetItemIndex(0);
  RadioGroup1.SetItemIndex(0);

  OpenDialog1.FilterName = ui::kEditorFilterName;
  OpenDialog1.FilterPattern = ui::kEditorFilterPattern;
  OpenDialog1.DefaultExt = ui::kEditorDefaultExt;

  DefaultButton = &Button1;
  CancelButton = &Button2;
  OnShow = Reported([this] { FormShow(); });
  OnClose = Reported([this] { FormClose(); });
  Button1.OnClick = Reported([this] { Button1Click(); });
  Button2.OnClick = Reported([this] { Button2Click(); });
  Button23.OnClick = Reported([this] { Button23Click(); });
  for (vcl::Button* up : {&Button3, &Button28, &Button8, &Button13, &Button18})
    up->OnClick = Reported([this, up] { Button3Click(*up); });
  for (vcl::Button* down : {&Button4, &Button29, &Button9, &Button14, &Button19})
    down->OnClick = Reported([this, down] { Button4Click(*down); });
  for (vcl::Button* remove : {&Button5, &Button30, &Button10, &Button15, &Button20})
    remove->OnClick = Reported([this, remove] { Button5Click(*remove); });
  ListBox1.OnClick = Reported([this] { ListBox1Click(); });
  ListBox2.OnClick = Reported([this] { ListBox2Click(); });
  ListBox3.OnClick = Reported([this] { ListBox3Click(); });
  ListBox4.OnClick = Reported([this] { ListBox4Click(); });
  ListBox5.OnClick = Reported([this] { ListBox5Click(); });
  Button6.OnClick = Reported([this] { Button6Click(); });
  Button7.OnClick = Reported([this] { Button7Click(); });
  Button31.OnClick = Reported([this] { Button31Click(); });
  Button32.OnClick = Reported([this] { Button32Click(); });
  Button11.OnClick = Reported([this] { Button11Click(); });
  Button12.OnClick = Reported([this] { Button12Click(); });
  Button16.OnClick = Reported([this] { Button16Click(); });
  Button17.OnClick = Reported([this] { Button17Click(); });
  Button21.OnClick = Reported([this] { Button21Click(); });
  Button22.OnClick = Reported([this] { Button22Click(); });
}

void TForm2::Build(const layout::ControlSpec& spec) {
  using layout::Kind;
  HWND parent = spec.Parent.empty() ? Handle() : Component<vcl::Control>(spec.Parent).Handle();
  vcl::Bounds bounds{spec.Left, spec.Top, spec.Width, spec.Height};
  if (spec.Kind == Kind::Label) {
    auto& label = *labels_.emplace_back(std::make_unique<vcl::Label>());
    components_.emplace(spec.Name, &label);
  }
  vcl::Control& control = Component<vcl::Control>(spec.Name);
  control.Name = spec.Name;
  control.Tag = spec.Tag;
  switch (spec.Kind) {
    case Kind::Label:
      Component<vcl::Label>(spec.Name).Create(parent, bounds, spec.Caption);
      return;
    case Kind::Panel:
      Component<vcl::Panel>(spec.Name).Create(parent, bounds, ui::kPanelColor);
      return;
    case Kind::Button:
      Component<vcl::Button>(spec.Name).Create(parent, bounds, spec.Caption);
      return;
    case Kind::CheckBox:
      Component<vcl::CheckBox>(spec.Name).Create(parent, bounds, spec.Caption);
      return;
    case Kind::DropDownList:
      Component<vcl::DropDownList>(spec.Name).Create(parent, bounds);
      return;
    case Kind::Edit:
      Component<vcl::Edit>(spec.Name).Create(parent, bounds);
      return;
    case Kind::Memo:
      Component<vcl::Memo>(spec.Name).Create(parent, bounds, ui::kHelpText);
      return;
    case Kind::ListBox: {
      auto& list = Component<vcl::ListBox>(spec.Name);
      list.Create(parent, bounds, &list == &ListBox1);
      return;
    }
    case Kind::PageControl:
      Component<vcl::PageControl>(spec.Name).Create(parent, bounds);
      return;
    case Kind::TabSheet:
      Component<vcl::PageControl>(spec.Parent)
          .AddPage(Component<vcl::TabSheet>(spec.Name), spec.Caption);
      return;
    case Kind::RadioGroup:
      Component<vcl::RadioGroup>(spec.Name)
          .Create(parent, bounds, spec.Caption, {ui::kScreenTypes.begin(), ui::kScreenTypes.end()},
                  ui::kScreenTypeColumns);
      return;
    case Kind::GroupBox:
      Component<vcl::GroupBox>(spec.Name).Create(parent, bounds, spec.Caption);
      return;
    case Kind::ComboBox:
      break;
  }
  throw std::logic_error("dialog layout: unexpected kind of " + std::string(spec.Name));
}

vcl::Event TForm2::Reported(vcl::Event body) {
  return [this, body = std::move(body)] {
    try {
      body();
    } catch (const std::exception& e) {
      ShowError(ErrorText(e));
    }
  };
}

std::array<vcl::ListBox*, kPresetListCount> TForm2::ListBoxes() {
  return {&ListBox1, &ListBox2, &ListBox3, &ListBox4, &ListBox5};
}

// --- opening and closing ---------------------------------------------------------------

void TForm2::FormShow() {
  Accepted = false;
  // The help text opens at its beginning, wherever it was left.
  Memo1.ScrollToStart();
  RadioGroup1.SetItemIndex(store_.ScreenType);
  Edit12.SetText(FormatReal(store_.ImageWidth));
  Edit13.SetText(store_.EditorPath);
  auto lists = store_.Lists();
  auto boxes = ListBoxes();
  for (size_t i = 0; i < boxes.size(); ++i) {
    boxes[i]->SetItems(lists[i]->Entries);
    if (boxes[i] == &ListBox1) ListBox1.SetHorizontalExtent(ui::kCharTypeListExtent);
  }
  ComboBox2.SetItems(ColourItems());
  ComboBox2.SetItemIndex(0);
  ComboBox3.ClearItems();
  std::vector<std::string> fonts;
  try {
    fonts = FontFamilies();
  } catch (const std::exception& e) {
    // The dialog opens all the same; the entry fields keep what they showed.
    ShowError(ErrorText(e));
    return;
  }
  ComboBox3.SetItems(fonts);
  ShowCharTypeEntry(InitialCharType);
  ShowTextEntry(InitialText);
  ShowAngleEntry(InitialAngle);
  ShowSpacingEntry(InitialSpacing);
  ShowMarginEntry(InitialMargin);
}

void TForm2::FormClose() {}

void TForm2::Button1Click() {
  store_.ScreenType = RadioGroup1.ItemIndex();
  // An overflow ends the click here: ScreenType is taken, the rest is not.
  double width = SafeStrToFloat(Edit12.Text());
  if (!(width >= kMinImageWidth)) width = kMinImageWidth;  // a NaN too
  if (width > kMaxImageWidth) width = kMaxImageWidth;
  store_.ImageWidth = width;
  store_.EditorPath = Edit13.Text();
  auto lists = store_.Lists();
  auto boxes = ListBoxes();
  for (size_t i = 0; i < boxes.size(); ++i) lists[i]->Entries = boxes[i]->Items();
  Accepted = true;
  Close();
}

void TForm2::Button2Click() {
  Accepted = false;
  Close();
}

void TForm2::Button23Click() {
  std::string path = Edit13.Text();
  // The folder part ends at the last "\" or ":" that is a character of its own.
  size_t folderLength = 0;
  ForEachCharacter(path, [&](size_t at, size_t length) {
    if (length == 1 && (path[at] == '\\' || path[at] == ':')) folderLength = at + 1;
  });
  OpenDialog1.InitialDir = path.substr(0, folderLength);
  OpenDialog1.FileName = path.substr(folderLength);
  if (std::optional<std::string> chosen = OpenDialog1.Execute(Handle())) Edit13.SetText(*chosen);
}

// --- the list buttons --------------------------------------------------------------------

vcl::ListBox* TForm2::ListOfTag(const vcl::Control& sender) const {
  return dynamic_cast<vcl::ListBox*>(FindComponent("ListBox" + FormatInteger(sender.Tag)));
}

void TForm2::Button3Click(const vcl::Control& sender) {
  vcl::ListBox* list = ListOfTag(sender);
  if (!list || list->Count() < 2) return;
  int i = list->ItemIndex();
  if (i <= 0) return;
  std::string moved = list->Item(i);
  list->SetItem(i, list->Item(i - 1));
  list->SetItem(i - 1, moved);
  list->SetItemIndex(i - 1);
}

void TForm2::Button4Click(const vcl::Control& sender) {
  vcl::ListBox* list = ListOfTag(sender);
  if (!list || list->Count() < 2) return;
  int i = list->ItemIndex();
  if (i < 0 || i >= list->Count() - 1) return;
  std::string moved = list->Item(i);
  list->SetItem(i, list->Item(i + 1));
  list->SetItem(i + 1, moved);
  list->SetItemIndex(i + 1);
}

void TForm2::Button5Click(const vcl::Control& sender) {
  vcl::ListBox* list = ListOfTag(sender);
  if (!list || list->Count() == 0) return;
  int i = list->ItemIndex();
  if (i < 0) return;
  list->DeleteItem(i);
  list->SetItemIndex(-1);
}

void TForm2::ShowSelected(vcl::ListBox& list, void (TForm2::*show)(std::string_view)) {
  if (list.Count() == 0) return;
  int i = list.ItemIndex();
  if (i < 0) return;
  (this->*show)(list.Item(i));
}

void TForm2::ListBox1Click() { ShowSelected(ListBox1, &TForm2::ShowCharTypeEntry); }
void TForm2::ListBox2Click() { ShowSelected(ListBox2, &TForm2::ShowTextEntry); }
void TForm2::ListBox3Click() { ShowSelected(ListBox3, &TForm2::ShowAngleEntry); }
void TForm2::ListBox4Click() { ShowSelected(ListBox4, &TForm2::ShowSpacingEntry); }
void TForm2::ListBox5Click() { ShowSelected(ListBox5, &TForm2::ShowMarginEntry); }

void TForm2::Append(vcl::ListBox& list, Composer compose) {
  if (list.Count() >= kMaxPresetCount) return;  // 追加登録 stops at the bound
  if (std::optional<std::string> entry = (this->*compose)()) list.AddItem(*entry);
}

void TForm2::Replace(vcl::ListBox& list, Composer compose) {
  if (list.Count() == 0) return;
  int i = list.ItemIndex();
  if (i < 0) return;
  if (std::optional<std::string> entry = (this->*compose)()) list.SetItem(i, *entry);
}

// --- the character-type editor -----------------------------------------------------------

void TForm2::ShowCharTypeEntry(std::string_view entry) {
  CharTypeEntry read = ReadCharTypeEntry(entry);
  const CharTypeFields& fields = read.Fields;
  int type = read.TypeNumber >= 0 && read.TypeNumber <= kHighestCharType ? read.TypeNumber : 0;
  ComboBox1.SetItemIndex(type);
  // The sizes lose their "W=", "H=", "D=".
  Edit9.SetText(Inner(fields[1], 2, 0));
  Edit10.SetText(Inner(fields[2], 2, 0));
  Edit11.SetText(Inner(fields[3], 2, 0));
  // Colour and font fall back to the first item.
  int colour = FindItem(ComboBox2, Inner(fields[4], 1, 1));
  ComboBox2.SetItemIndex(colour < 0 ? 0 : colour);
  int font = FindItem(ComboBox3, fields[5]);
  ComboBox3.SetItemIndex(font < 0 ? 0 : font);
  CheckBox1.SetChecked(fields[6] == text::kItalic);
  CheckBox2.SetChecked(fields[7] == text::kBold);
}

std::optional<std::string> TForm2::ReadCharTypePanel() {
  int type = ComboBox1.ItemIndex();
  if (type < 0) {
    ComboBox1.SetFocus();
    return std::nullopt;
  }
  CharTypeFields fields;
  fields[0] = "[" + FormatInteger(type) + "]";
  std::string width = "2", height = "2", spacing = "0", colour = "1";
  if (type == 0) {
    std::optional<std::string> w = SizeField(Edit9, kMinSize, kMaxSize);
    if (!w) return std::nullopt;
    std::optional<std::string> h = SizeField(Edit10, kMinSize, kMaxSize);
    if (!h) return std::nullopt;
    std::optional<std::string> d = SizeField(Edit11, kMinSpacing, kMaxSpacing);
    if (!d) return std::nullopt;
    int chosen = ComboBox2.ItemIndex();
    if (chosen < 0) {
      ComboBox2.SetFocus();
      return std::nullopt;
    }
    width = *w;
    height = *h;
    spacing = *d;
    colour = ComboBox2.Item(chosen);
  }
  fields[1] = "W=" + width;
  fields[2] = "H=" + height;
  fields[3] = "D=" + spacing;
  fields[4] = "(" + colour + ")";
  std::string font = ComboBox3.Text();
  if (FindItem(ComboBox3, font) < 0) {
    ComboBox3.SetFocus();
    return std::nullopt;
  }
  fields[5] = "\"" + font + "\"";
  fields[6] = CheckBox1.Checked() ? std::string(text::kItalic) : "-";
  fields[7] = CheckBox2.Checked() ? std::string(text::kBold) : "-";
  return k208::ComposeCharTypeEntry(fields);
}

void TForm2::Button6Click() { Append(ListBox1, &TForm2::ReadCharTypePanel); }
void TForm2::Button7Click() { Replace(ListBox1, &TForm2::ReadCharTypePanel); }

// --- the text, angle, spacing and margin editors -----------------------------------------

void TForm2::ShowTextEntry(std::string_view entry) { Edit1.SetText(entry); }

void TForm2::ShowAngleEntry(std::string_view entry) { Edit2.SetText(entry); }

void TForm2::ShowSpacingEntry(std::string_view entry) {
  // "無" stands in "(無指定)", the palette's unspecified choice.
  std::string_view shown = ContainsCharacter(entry, text::kNone) ? "0,0" : entry;
  std::array<std::string, 2> fields;
  int count = SplitFields(shown, fields);
  if (count == 1) fields[1] = "0";
  Edit3.SetText(fields[0]);
  Edit4.SetText(fields[1]);
}

void TForm2::ShowMarginEntry(std::string_view entry) {
  std::string_view shown = ContainsCharacter(entry, text::kNone) ? "0,0,0,0" : entry;
  std::array<std::string, 4> fields;
  int count = SplitFields(shown, fields);
  for (int i = std::max(count, 1); i < 4; ++i) fields[static_cast<size_t>(i)] = "0";
  Edit5.SetText(fields[0]);
  Edit6.SetText(fields[1]);
  Edit7.SetText(fields[2]);
  Edit8.SetText(fields[3]);
}

std::optional<std::string> TForm2::ReadFields(std::initializer_list<vcl::Edit*> fields,
                                                 bool needDigit) {
  std::string entry;
  for (vcl::Edit* field : fields) {
    std::string text = field->Text();
    std::string value = StripBlanks(text);
    if (value.empty() || (needDigit && DigitsOf(text).empty())) {
      field->SetFocus();
      return std::nullopt;
    }
    if (field != *fields.begin()) entry += ',';
    entry += value;
  }
  return entry;
}

std::optional<std::string> TForm2::ReadTextPanel() { return ReadFields({&Edit1}, false); }
std::optional<std::string> TForm2::ReadAnglePanel() { return ReadFields({&Edit2}, true); }
std::optional<std::string> TForm2::ReadSpacingPanel() {
  return ReadFields({&Edit3, &Edit4}, true);
}
std::optional<std::string> TForm2::ReadMarginPanel() {
  return ReadFields({&Edit5, &Edit6, &Edit7, &Edit8}, true);
}

void TForm2::Button31Click() { Append(ListBox2, &TForm2::ReadTextPanel); }
void TForm2::Button32Click() { Replace(ListBox2, &TForm2::ReadTextPanel); }
void TForm2::Button11Click() { Append(ListBox3, &TForm2::ReadAnglePanel); }
void TForm2::Button12Click() { Replace(ListBox3, &TForm2::ReadAnglePanel); }
void TForm2::Button16Click() { Append(ListBox4, &TForm2::ReadSpacingPanel); }
void TForm2::Button17Click() { Replace(ListBox4, &TForm2::ReadSpacingPanel); }
void TForm2::Button21Click() { Append(ListBox5, &TForm2::ReadMarginPanel); }
void TForm2::Button22Click() { Replace(ListBox5, &TForm2::ReadMarginPanel); }

}  // namespace k208
