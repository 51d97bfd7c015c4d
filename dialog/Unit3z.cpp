/*
 * Edits the store's general options and five preset lists on copies held in the dialog's controls.
 * Open makes the window if there is none, keeps the palette's choice and runs the dialog modally;
 * FormShow then fills the controls from the store. A click in a list puts its entry into the
 * page's fields, and Append and Replace compose those fields back into the list. Only Button1Click
 * writes the store; it also sets Accepted, which Open returns. Handlers are tied to the layout's
 * rows by kBindings and run inside Reported, which turns an exception into an error message.
 */
#include "dialog/Unit3z.h"

#include <array>
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/Cp932.h"
#include "platform/ErrorBox.h"
#include "platform/Fonts.h"
#include "resources/DialogLayout.h"
#include "settings/CharTypeEntry.h"
#include "settings/Characters.h"
#include "settings/MyFunc.h"
#include "settings/TextPaths.h"
#include "settings/Texts.h"

namespace k208 {
namespace {

namespace ui = layout::dialog;

// The two kinds of limit act differently: Button1Click pulls an image width into its range, while
// SizeField refuses a size or spacing outside its own.
constexpr double kMinImageWidth = 0.001;
constexpr double kMaxImageWidth = 100000;
constexpr double kMinSize = 0.00001;  // width and height of a free-size type
constexpr double kMaxSize = 100000;
constexpr double kMinSpacing = -100000;
constexpr double kMaxSpacing = 100000;
// Types run from 0, the free size, to this one; ShowCharTypeEntry shows an entry with another
// number as type 0.
constexpr int kHighestCharType = 10;

// The first item equal to text without regard to case, or −1.
int FindItem(const vcl::ComboBoxBase& box, std::string_view text) {
  for (int i = 0, count = box.ItemCount(); i < count; ++i)
    if (SameTextIgnoringCase(box.Item(i), text)) return i;
  return -1;
}

// "1" … "9", then "sxf1" … "sxf256".
const std::vector<std::string>& ColourItems() {
  // Built at the first call and kept: 265 items, "1" at index 0 and "sxf1" at index 9.
  static const std::vector<std::string> items = [] {
    std::vector<std::string> list;
    for (int i = 1; i <= 9; ++i) list.push_back(FormatInteger(i));
    for (int i = 1; i <= 256; ++i) list.push_back("sxf" + FormatInteger(i));
    return list;
  }();
  return items;
}

// SafeStrToFloat of a field's text. Beyond the double range the error goes on to the
// error box with the focus already in the field, where it comes back once the box is
// closed: the keys go to the correction, not to the button that raised the box again.
double NumberOf(vcl::Edit& field, const std::string& text) {
  try {
    return SafeStrToFloat(text);
  } catch (const FloatOverflowError&) {
    field.SetFocus();
    // Goes on to the catch in Reported, so the message appears after the focus has moved.
    throw;
  }
}

// A size field of the character-type editor: its text without blanks when it holds a
// digit and lies within low … high; otherwise the field takes the focus.
std::optional<std::string> SizeField(vcl::Edit& field, double low, double high) {
  std::string text = field.Text();
  std::string value = StripBlanks(text);
  // A text without a digit is refused before it is converted to a number.
  bool ok = !DigitsOf(text).empty() && !value.empty();
  if (ok) {
    double number = NumberOf(field, value);  // an overflow ends the click here
    // Both ends belong to the range: a width of 100000 passes, 100001 does not.
    ok = number >= low && number <= high;
  }
  if (!ok) {
    field.SetFocus();
    return std::nullopt;
  }
  // The text goes into the entry, not the number, so the user's own spelling is kept.
  return value;
}

}  // namespace

namespace {

// Every row of the layout that is more than static text, and the handler of its event.
#define BIND(...) K208_BIND(TForm2, __VA_ARGS__)
// It is constexpr because Create passes it to Build as a template argument. The ▲, ▼ and 削除
// buttons of all five pages share three handlers, which tell the pages apart by the sender's Tag.
constexpr vcl::Binding<TForm2> kBindings[] = {
    BIND(PageControl1),
    BIND(TabSheet1),
    BIND(TabSheet2),
    BIND(TabSheet3),
    BIND(TabSheet4),
    BIND(TabSheet5),
    BIND(TabSheet6),
    // 全般
    BIND(RadioGroup1),
    BIND(Edit12),
    BIND(Edit13),
    BIND(Button23, Button23Click),
    BIND(Memo1),
    // 文字種
    BIND(ListBox1, ListBox1Click),
    BIND(Button3, Button3Click),
    BIND(Button4, Button4Click),
    BIND(Button5, Button5Click),
    BIND(Panel2),
    BIND(ComboBox1),
    BIND(GroupBox1),
    BIND(Edit9),
    BIND(Edit10),
    BIND(Edit11),
    BIND(ComboBox2),
    BIND(ComboBox3),
    BIND(CheckBox1),
    BIND(CheckBox2),
    BIND(Button6, Button6Click),
    BIND(Button7, Button7Click),
    // 文字
    BIND(ListBox2, ListBox2Click),
    BIND(Button28, Button3Click),
    BIND(Button29, Button4Click),
    BIND(Button30, Button5Click),
    BIND(Panel3),
    BIND(Edit1),
    BIND(Button31, Button31Click),
    BIND(Button32, Button32Click),
    // 角度
    BIND(ListBox3, ListBox3Click),
    BIND(Button8, Button3Click),
    BIND(Button9, Button4Click),
    BIND(Button10, Button5Click),
    BIND(Panel4),
    BIND(Edit2),
    BIND(Button11, Button11Click),
    BIND(Button12, Button12Click),
    // 行間
    BIND(ListBox4, ListBox4Click),
    BIND(Button13, Button3Click),
    BIND(Button14, Button4Click),
    BIND(Button15, Button5Click),
    BIND(Panel5),
    BIND(Edit3),
    BIND(Edit4),
    BIND(Button16, Button16Click),
    BIND(Button17, Button17Click),
    // 余白
    BIND(ListBox5, ListBox5Click),
    BIND(Button18, Button3Click),
    BIND(Button19, Button4Click),
    BIND(Button20, Button5Click),
    BIND(Panel6),
    BIND(Edit5),
    BIND(Edit6),
    BIND(Edit7),
    BIND(Edit8),
    BIND(Button21, Button21Click),
    BIND(Button22, Button22Click),
    // the bottom strip
    BIND(Panel1),
    BIND(Button1, Button1Click),
    BIND(Button2, Button2Click),
};
#undef BIND

// The five lists' boxes in the store's order: Tag n of a list page's ▲, ▼ and 削除 names
// the n-th, on the same page.
struct ListOfPage {
  // Spelled from the member's own name by LIST, so that TagFault can look it up among the layout's
  // rows.
  std::string_view Name;
  // A pointer to member, not to an object: the table exists before any dialog does, and ListBoxes
  // applies it to this.
  vcl::ListBox TForm2::*Box;
};
#define LIST(box) ListOfPage{#box, &TForm2::box}
// The order must be that of store_.Lists(): FormShow and Button1Click pair boxes and lists by
// index alone, so a swap here would load and save entries under the wrong list.
constexpr ListOfPage kLists[] = {LIST(ListBox1), LIST(ListBox2), LIST(ListBox3), LIST(ListBox4),
                                 LIST(ListBox5)};
#undef LIST
// This compares the counts only; the order has to be kept by hand.
static_assert(std::size(kLists) == kPresetListCount);

// Walks the layout while compiling. Tag 0 means that the control names no list; any other must be
// 1 to 5 and name a list with the same Parent. A Tag of 3, for example, leads to kLists[2],
// ListBox3, whose row must share the button's Parent. An empty fault means that all rows passed.
constexpr vcl::LayoutFault TagFault() {
  for (const layout::ControlSpec& row : ui::kControls) {
    if (row.Tag == 0) continue;
    if (row.Tag < 0 || row.Tag > static_cast<int>(std::size(kLists)))
      return {"Tag naming no list", row.Name};
    const std::string_view list = kLists[row.Tag - 1].Name;
    for (const layout::ControlSpec& other : ui::kControls)
      if (other.Name == list && other.Parent != row.Parent)
        return {"Tag naming the list of another page", row.Name};
  }
  return {};
}
// A wrong Tag fails the build here, instead of letting a button change the list of another page.
static_assert(vcl::CheckedLayout<TagFault()>::Ok);

}  // namespace

// No window is made here; placed_ starts at the design position and holds until PlaceAt changes it
// or the window exists.
TForm2::TForm2(SettingsStore& store)
    : store_(store), placed_{ui::kForm.Left, ui::kForm.Top} {
  FontFamilies = [] { return PrintableFontFamilies(); };
  // Handle() is asked when an error occurs, not now, when there is no window to own the box.
  ShowError = [this](std::string_view text) { ShowErrorBox(text, Handle()); };
}

vcl::Control* TForm2::FindComponent(std::string_view name) const { return builder_.Find(name); }

void TForm2::Create(HWND owner) {
  // The last argument gives Build the Reported wrapper for the handlers in the table. OnShow and
  // OnClose are not in the table, so they are wrapped one by one below.
  builder_.Build<ui::kControls, kBindings>(
      *this, ui::kForm, text::kTitle, owner,
      [this](vcl::Event body) { return Reported(std::move(body)); });
  OpenDialog1.FilterName = ui::kEditorFilterName;
  OpenDialog1.FilterPattern = ui::kEditorFilterPattern;
  OpenDialog1.DefaultExt = ui::kEditorDefaultExt;

  DefaultButton = &Button1;
  CancelButton = &Button2;
  OnShow = Reported([this] { FormShow(); });
  OnClose = Reported([this] { FormClose(); });
}

bool TForm2::Open(vcl::Form& palette, const CurrentSelection& selection) {
  if (!Handle()) {
    Create(palette.Handle());
    SetPosition(placed_.X, placed_.Y);
  }
  // These must be set before ShowModal, since FormShow reads them while the dialog opens.
  InitialCharType = selection.SelCharType;
  InitialText = selection.SelText;
  InitialAngle = selection.SelAngle;
  InitialSpacing = selection.SelSpacing;
  InitialMargin = selection.SelMargin;
  ShowModal(palette);
  // FormShow cleared it at this opening, so a dialog closed by any way but ＯＫ gives false.
  return Accepted;
}

ScreenPoint TForm2::Position() const { return Handle() ? ScreenPoint{Left(), Top()} : placed_; }

// Once there is a window, it holds the position itself and placed_ is no longer read or changed.
void TForm2::PlaceAt(ScreenPoint where) {
  if (Handle())
    SetPosition(where.X, where.Y);
  else
    placed_ = where;
}

// The returned event owns body but only points to the dialog, so it must not outlive it. An
// exception ends the handler where it was thrown and what was done before stays done, so a handler
// must finish its failing steps before it changes anything that matters.
vcl::Event TForm2::Reported(vcl::Event body) {
  return [this, body = std::move(body)] {
    try {
      body();
    } catch (const std::exception& e) {
      ShowError(ErrorText(e));
    }
  };
}

// The pointers lead to the dialog's own members, so changes made through them are changes to the
// working copies.
std::array<vcl::ListBox*, kPresetListCount> TForm2::ListBoxes() {
  std::array<vcl::ListBox*, kPresetListCount> boxes{};
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i] = &(this->*kLists[i].Box);
  return boxes;
}

// --- opening and closing ---------------------------------------------------------------

void TForm2::FormShow() {
  // Cleared first, so that an earlier ＯＫ cannot count for this opening.
  Accepted = false;
  // The help text opens at its beginning, wherever it was left.
  Memo1.ScrollToStart();
  RadioGroup1.SetItemIndex(store_.ScreenType);
  Edit12.SetText(FormatReal(store_.ImageWidth));
  Edit13.SetText(store_.EditorPath);
  auto lists = store_.Lists();
  auto boxes = ListBoxes();
  // Replaces what the boxes held, so edits from a cancelled opening are gone.
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->SetItems(lists[i]->Entries);
  ComboBox2.SetItems(ColourItems());
  ComboBox2.SetItemIndex(0);
  // Emptied before the names are fetched: if that fails, the box stays empty, and
  // ReadCharTypePanel then finds no font and composes no entry.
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
  // Comes after the colour and font boxes are filled, because it selects their items by text.
  ShowCharTypeEntry(InitialCharType);
  ShowTextEntry(InitialText);
  ShowAngleEntry(InitialAngle);
  ShowSpacingEntry(InitialSpacing);
  ShowMarginEntry(InitialMargin);
}

void TForm2::FormClose() {}

void TForm2::Button1Click() {
  // All or nothing: everything is read before the store takes any of it, so an error
  // (a width beyond the double range) leaves the store as it was and the dialog open.
  const int screenType = RadioGroup1.ItemIndex();
  // May throw; nothing has been written to the store yet.
  double width = NumberOf(Edit12, Edit12.Text());
  // The comparison is negated because every comparison with a NaN is false. A width of 0 becomes
  // 0.001 here, and 200000 becomes 100000 in the next step.
  if (!(width >= kMinImageWidth)) width = kMinImageWidth;  // a NaN too
  if (width > kMaxImageWidth) width = kMaxImageWidth;
  std::string editorPath = Edit13.Text();
  auto boxes = ListBoxes();
  std::array<std::vector<std::string>, kPresetListCount> entries;
  for (size_t i = 0; i < boxes.size(); ++i) entries[i] = boxes[i]->Items();
  // From here on the controls are not read and no text is converted; the values gathered above are
  // only handed over.
  store_.ScreenType = screenType;
  store_.ImageWidth = width;
  store_.EditorPath = std::move(editorPath);
  auto lists = store_.Lists();
  for (size_t i = 0; i < lists.size(); ++i) lists[i]->Entries = std::move(entries[i]);
  // Set only after the store has taken everything, as the palette reads true as "the store holds
  // what the dialog set".
  Accepted = true;
  Close();
}

// Nothing has to be undone: the edits were made in the controls, and the store was not touched.
void TForm2::Button2Click() {
  Accepted = false;
  Close();
}

void TForm2::Button23Click() {
  const std::string path = Edit13.Text();
  // The folder part ends at the last "\" or ":", as "C:notepad.exe" has it.
  const std::string_view folder = FolderPartOf(path, "\\:");
  OpenDialog1.InitialDir = folder;
  // The name is what follows the folder part: "C:notepad.exe" gives "C:" and "notepad.exe".
  OpenDialog1.FileName = path.substr(folder.size());
  // Without a choice the field keeps its text. A chosen path reaches the store only on ＯＫ.
  if (std::optional<std::string> chosen = OpenDialog1.Execute(Handle())) Edit13.SetText(*chosen);
}

// --- the list buttons --------------------------------------------------------------------

vcl::ListBox* TForm2::ListOfTag(const vcl::Control& sender) {
  // Tags count from 1 and the array from 0: Tag 3 gives ListBoxes()[2], ListBox3. A Tag of 0 or
  // above 5 gives nullptr, on which the three list buttons do nothing.
  const int tag = sender.Tag;
  return tag >= 1 && tag <= static_cast<int>(kPresetListCount) ? ListBoxes()[tag - 1] : nullptr;
}

// Swaps the selected entry with the one above it. With A, B, C and B selected, i is 1 and the list
// becomes B, A, C.
void TForm2::Button3Click(const vcl::Control& sender) {
  vcl::ListBox* list = ListOfTag(sender);
  if (!list || list->Count() < 2) return;
  int i = list->ItemIndex();
  // Covers both no selection, −1, and the first entry, which has nothing above it.
  if (i <= 0) return;
  // A copy is needed, because the next step overwrites this item.
  std::string moved = list->Item(i);
  list->SetItem(i, list->Item(i - 1));
  list->SetItem(i - 1, moved);
  // The selection follows the entry, so repeated clicks carry it on upwards.
  list->SetItemIndex(i - 1);
}

// The mirror of Button3Click: the selected entry changes places with the one below, and the
// selection goes with it.
void TForm2::Button4Click(const vcl::Control& sender) {
  vcl::ListBox* list = ListOfTag(sender);
  if (!list || list->Count() < 2) return;
  int i = list->ItemIndex();
  // The last entry has nothing below it: of three, index 2 stays where it is.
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
  // With no selection left, a second click deletes nothing until the user selects another entry.
  list->SetItemIndex(-1);
}

// Without a selected entry the fields keep what they show, including anything half typed.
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

// The bound is tested before compose runs, so a full list leaves the focus where it is. When
// compose gives nothing, it has already moved the focus to the wrong field and the list stays
// unchanged.
void TForm2::Append(vcl::ListBox& list, Composer compose) {
  if (list.Count() >= kMaxPresetCount) return;  // 追加登録 stops at the bound
  if (std::optional<std::string> entry = (this->*compose)()) list.AddItem(*entry);
}

// Overwrites the selected entry in place. The count does not grow, so kMaxPresetCount need not be
// tested.
void TForm2::Replace(vcl::ListBox& list, Composer compose) {
  if (list.Count() == 0) return;
  int i = list.ItemIndex();
  if (i < 0) return;
  if (std::optional<std::string> entry = (this->*compose)()) list.SetItem(i, *entry);
}

// --- the character-type editor -----------------------------------------------------------

void TForm2::ShowCharTypeEntry(std::string_view entry) {
  const CharType read = ParseCharType(entry);
  // Item index and type number are the same here, which ReadCharTypePanel relies on in turn.
  ComboBox1.SetItemIndex(read.Type >= 0 && read.Type <= kHighestCharType ? read.Type : 0);
  Edit9.SetText(read.Width);
  Edit10.SetText(read.Height);
  Edit11.SetText(read.Spacing);
  // Colour and font fall back to the first item.
  int colour = FindItem(ComboBox2, read.Colour);
  ComboBox2.SetItemIndex(colour < 0 ? 0 : colour);
  int font = FindItem(ComboBox3, read.Font);
  ComboBox3.SetItemIndex(font < 0 ? 0 : font);
  CheckBox1.SetChecked(read.Italic);
  CheckBox2.SetChecked(read.Bold);
}

// Checks the controls in order and stops at the first wrong one, which takes the focus. A number
// beyond the double range leaves by an exception instead, through NumberOf to Reported.
std::optional<std::string> TForm2::ReadCharTypePanel() {
  int type = ComboBox1.ItemIndex();
  if (type < 0) {
    ComboBox1.SetFocus();
    return std::nullopt;
  }
  CharType entry;
  entry.Type = type;
  // The CAD's own types carry fixed sizes; only a free size reads the group's fields.
  entry.Width = "2", entry.Height = "2", entry.Spacing = "0", entry.Colour = "1";
  // Type 0 is the free size. For type 5, say, the entry keeps 2, 2, 0 and colour 1, whatever the
  // group's fields hold, and a wrong text in them does not matter.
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
    entry.Width = std::move(*w);
    entry.Height = std::move(*h);
    entry.Spacing = std::move(*d);
    entry.Colour = ComboBox2.Item(chosen);
  }
  entry.Font = ComboBox3.Text();
  // Needed for every type, not only the free size: a font that is not among the items is refused.
  if (FindItem(ComboBox3, entry.Font) < 0) {
    ComboBox3.SetFocus();
    return std::nullopt;
  }
  entry.Italic = CheckBox1.Checked();
  entry.Bold = CheckBox2.Checked();
  return ComposeCharType(entry);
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
  // An entry with one field gets a second: "5" is shown as "5" and "0".
  if (count == 1) fields[1] = "0";
  Edit3.SetText(fields[0]);
  Edit4.SetText(fields[1]);
}

void TForm2::ShowMarginEntry(std::string_view entry) {
  std::string_view shown = ContainsCharacter(entry, text::kNone) ? "0,0,0,0" : entry;
  std::array<std::string, 4> fields;
  int count = SplitFields(shown, fields);
  // Fills the missing fields with "0": "1,2" has a count of 2, so the last two are filled and 1,
  // 2, 0, 0 is shown. The lower bound of 1 keeps the first field from being overwritten.
  for (int i = std::max(count, 1); i < 4; ++i) fields[static_cast<size_t>(i)] = "0";
  Edit5.SetText(fields[0]);
  Edit6.SetText(fields[1]);
  Edit7.SetText(fields[2]);
  Edit8.SetText(fields[3]);
}

// Joins the fields without their blanks, separated by commas: "10" and "5" give "10,5". No range
// is checked, unlike in SizeField.
std::optional<std::string> TForm2::ReadFields(std::initializer_list<vcl::Edit*> fields,
                                                 bool needDigit) {
  std::string entry;
  for (vcl::Edit* field : fields) {
    std::string text = field->Text();
    std::string value = StripBlanks(text);
    // The digit is asked for only on the number pages; a text entry just must not be blank.
    if (value.empty() || (needDigit && DigitsOf(text).empty())) {
      field->SetFocus();
      return std::nullopt;
    }
    // Compares the pointers, not the texts, so a comma precedes each field but the first, even
    // where two fields hold the same value.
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
// The order must match ShowMarginEntry, which puts the four values back into the same fields.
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
