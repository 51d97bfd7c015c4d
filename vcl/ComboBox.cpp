#include "vcl/ComboBox.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <iterator>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/Cp932.h"

namespace k208::vcl {
namespace {

// Each subclassed edit field's box, looked up in memory at every message of the field
// (a window property would be a server round trip under Wine; the field's own storage
// is the control's).
std::unordered_map<HWND, ComboBox*>& EditBoxes() {
  static std::unordered_map<HWND, ComboBox*> boxes;
  return boxes;
}

bool IsLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

// UTF-16 or code page 932: CR and LF are never part of a double-byte character.
template <class Text>
Text WithoutLineBreaks(Text text) {
  std::erase_if(text, [](auto c) { return c == '\r' || c == '\n'; });
  return text;
}

// A character the edit inserts, as opposed to Backspace (0x08), Ctrl+Backspace (0x7F)
// and the other control characters of Ctrl key combinations (cut, paste, undo).
bool IsInsertedCharacter(WPARAM ch) { return ch >= 0x20 && ch != 0x7F; }

constexpr WPARAM kCtrlV = 0x16;
constexpr WPARAM kCtrlA = 0x01;

// Each subclassed box, looked up in memory at every message it gets: a refill sends tens of
// thousands (a window property, as SetWindowSubclass keeps its data, is a server round
// trip each under Wine).
std::unordered_map<HWND, ComboBox*>& SubclassedBoxes() {
  static std::unordered_map<HWND, ComboBox*> boxes;
  return boxes;
}

// Posted to the box's parent as a notification of the box's own: look again once the
// box has finished what it was doing, since it sets the matching item's text after its
// notifications or without any.
constexpr WORD kCheckText = 0x4000;

// The upper case of every character of the basic plane, as the invariant locale maps it
// (and the system's ordinal comparison ignores case), made once. Surrogate halves map to
// themselves.
const wchar_t* UpperCaseTable() {
  static const std::vector<wchar_t> table = [] {
    std::vector<wchar_t> upper(0x10000);
    for (size_t c = 0; c < upper.size(); ++c) upper[c] = static_cast<wchar_t>(c);
    const auto map = [&upper](size_t from, size_t to) {
      const std::vector<wchar_t> source(upper.begin() + static_cast<std::ptrdiff_t>(from),
                                        upper.begin() + static_cast<std::ptrdiff_t>(to));
      const int n = static_cast<int>(source.size());
      return LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, source.data(), n, &upper[from],
                           n, nullptr, nullptr, 0) == n;
    };
    for (const auto& [from, to] : {std::pair<size_t, size_t>{1, 0xD800}, {0xE000, 0x10000}}) {
      if (map(from, to)) continue;
      // A run the system would not map whole: character by character, unmapped ones kept.
      for (size_t c = from; c < to; ++c)
        if (!map(c, c + 1)) upper[c] = static_cast<wchar_t>(c);
    }
    return upper;
  }();
  return table.data();
}

// text with each unit in its upper case, as completion compares texts.
void FoldCase(std::wstring& text) {
  const wchar_t* upper = UpperCaseTable();
  for (wchar_t& c : text) c = upper[c];
}

}  // namespace

// Items' texts as the list holds them (up to a NUL) on their way into it, one after
// another in one buffer, each ended by its NUL.
class ComboBoxBase::PackedTexts {
 public:
  void Reserve(size_t items, size_t units) {
    units_.reserve(units);
    starts_.reserve(items);
  }
  size_t Count() const { return starts_.size(); }
  std::wstring_view At(size_t index) const {
    const size_t end = index + 1 < starts_.size() ? starts_[index + 1] : units_.size();
    return std::wstring_view(units_).substr(starts_[index], end - 1 - starts_[index]);
  }
  // Adds item's text to the list and to these; false when the list took it not.
  bool AddTo(HWND list, std::string_view item) {
    const size_t start = units_.size();
    AppendWide(item, units_);
    units_.resize(start + std::wcslen(units_.c_str() + start));
    units_.push_back(L'\0');
    const LRESULT added =
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(units_.c_str() + start));
    if (added == LB_ERR || added == LB_ERRSPACE) {
      units_.resize(start);
      return false;
    }
    starts_.push_back(start);
    return true;
  }
  // each(index, bytes) with each text's bytes in code page 932, all in one conversion
  // (each still ended by its NUL: no other character becomes a NUL byte).
  template <class Each>
  void ForEachNarrow(Each each) const {
    const std::string back = Narrow(units_);
    size_t at = 0;
    for (size_t i = 0; i < Count(); ++i) {
      const size_t end = std::min(back.find('\0', at), back.size());
      each(i, std::string_view(back).substr(at, end - at));
      at = end + 1;
    }
  }
  void Fold() { FoldCase(units_); }

 private:
  std::wstring units_;
  std::vector<size_t> starts_;
};

// ---- ComboBoxBase ----

static_assert(ComboBoxBase::kMostItems - 1 <= std::numeric_limits<uint16_t>::max());

HWND ComboBoxBase::CreateCombo(HWND parent, const Bounds& bounds, DWORD style) {
  ForgetItems();  // made again after a failed build
  // At its closed height, not that of its dropped list as well: under Wine a closed list
  // window taller than one item is trimmed to whole items at every resize of the box, an
  // X window configured twice each time.
  CreateChild(parent, WC_COMBOBOXW, style | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL, 0, bounds, L"");
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  // The items go to the list itself, which is all the box does with CB_ADDSTRING and
  // CB_INITSTORAGE (none of its styles changes their case): a refill of tens of thousands
  // is not routed through the box's procedure, nor through the subclass of an editable box.
  if (!GetComboBoxInfo(hwnd_, &info) || !info.hwndList) {
    DestroyHandle();
    throw std::runtime_error("combo box without its list");
  }
  list_ = info.hwndList;
  FitHeights(bounds);
  return info.hwndItem;
}

void ComboBoxBase::ApplyDpi(const Bounds& bounds, int dpi) {
  Control::ApplyDpi(bounds, dpi);
  FitHeights(bounds);
}

void ComboBoxBase::FitHeights(const Bounds& bounds) {
  SendMessageW(hwnd_, CB_SETITEMHEIGHT, 0, ScaledToDpi(kItemHeight, dpi_));
  // Common controls 6 size the dropped list by this, not by the window height: it shows
  // dropped_ items of whatever height the items have (Wine keeps the font's in a list
  // that is not owner-drawn).
  SendMessageW(hwnd_, CB_SETMINVISIBLE, static_cast<WPARAM>(dropped_), 0);
  // The selection field follows the font; size it so the closed box is bounds.Height.
  // Wine's getter reports two pixels more than its setter takes, so the set value is
  // corrected by what the box then measures rather than computed once. Each setting
  // resizes the box and its list's window, so the value found for the first box of a
  // kind, height and DPI is where the next one starts.
  struct Found {
    LONG_PTR Kind;
    int Dpi;
    int Height;
    LRESULT Field;
  };
  static std::vector<Found> found;
  const LONG_PTR kind = GetWindowLongPtrW(hwnd_, GWL_STYLE) & 0x3;
  auto known = std::find_if(found.begin(), found.end(), [&](const Found& f) {
    return f.Kind == kind && f.Dpi == dpi_ && f.Height == bounds.Height;
  });
  if (known != found.end())
    SendMessageW(hwnd_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), known->Field);
  LRESULT field = SendMessageW(hwnd_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  LRESULT set = known != found.end() ? known->Field : 0;
  for (int attempt = 0; field != CB_ERR && field > 0 && attempt < 3; ++attempt) {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    int closed = r.bottom - r.top;
    if (closed == bounds.Height) {
      if (set > 0 && known == found.end()) found.push_back({kind, dpi_, bounds.Height, set});
      break;
    }
    field += bounds.Height - closed;
    if (field <= 0) break;
    set = field;
    SendMessageW(hwnd_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
  }
}

void ComboBoxBase::SetDroppedItems(int count) {
  dropped_ = std::max(count, 1);
  if (hwnd_) SendMessageW(hwnd_, CB_SETMINVISIBLE, static_cast<WPARAM>(dropped_), 0);
}

bool ComboBoxBase::Editable() const {
  return (GetWindowLongW(hwnd_, GWL_STYLE) & 0x3) == CBS_DROPDOWN;
}

int ComboBoxBase::ItemCount() const { return static_cast<int>(byFolded_.size()); }

std::wstring ComboBoxBase::ListText(size_t index) const {
  const LRESULT length = SendMessageW(list_, LB_GETTEXTLEN, index, 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length), L'\0');  // and room for the NUL after it
  const LRESULT copied =
      SendMessageW(list_, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied < 0 ? 0 : std::min(static_cast<size_t>(copied), text.size()));
  return text;
}

std::wstring ComboBoxBase::FoldedListText(size_t index, size_t units) const {
  std::wstring text = ListText(index);
  if (text.size() > units) text.resize(units);
  FoldCase(text);
  return text;
}

const std::string* ComboBoxBase::UnlikeBytes(size_t index) const {
  const auto kept = std::lower_bound(unlike_.begin(), unlike_.end(), index,
                                     [](const auto& k, size_t i) { return k.first < i; });
  return kept != unlike_.end() && kept->first == index ? &kept->second : nullptr;
}

std::wstring ComboBoxBase::ItemWide(int index) const {
  if (index < 0 || index >= ItemCount()) return {};
  return ListText(static_cast<size_t>(index));
}

std::string ComboBoxBase::Item(int index) const {
  if (index < 0 || index >= ItemCount()) return {};
  const size_t at = static_cast<size_t>(index);
  if (const std::string* kept = UnlikeBytes(at)) return *kept;
  return Narrow(ListText(at));
}

template <class Given>
void ComboBoxBase::Index(PackedTexts& texts, Given given) {
  searched_.reset();
  const size_t from = byFolded_.size();
  texts.ForEachNarrow([&](size_t i, std::string_view bytes) {
    const std::string_view item = given(i);
    if (bytes != item) unlike_.emplace_back(from + i, std::string(item));
  });
  texts.Fold();
  if (from == 0) {
    byFolded_.resize(texts.Count());
    std::iota(byFolded_.begin(), byFolded_.end(), ItemNumber{0});
    std::sort(byFolded_.begin(), byFolded_.end(), [&](ItemNumber a, ItemNumber b) {
      const int order = texts.At(a).compare(texts.At(b));
      return order < 0 || (order == 0 && a < b);
    });
    return;
  }
  for (size_t i = 0; i < texts.Count(); ++i) {
    // After the items of the same folded text: the new one comes last in list order.
    const std::wstring_view folded = texts.At(i);
    const auto at =
        std::partition_point(byFolded_.begin(), byFolded_.end(), [&](ItemNumber held) {
          return folded.compare(FoldedListText(held, folded.size() + 1)) >= 0;
        });
    byFolded_.insert(at, static_cast<ItemNumber>(from + i));
  }
}

bool ComboBoxBase::Holds(const NewItems& items) const {
  if (items.size() != byFolded_.size()) return false;
  // Item by item up to the first that differs (a refill with other items differs early,
  // mostly), the texts as the list holds them and then the bytes.
  std::wstring wide;
  for (size_t i = 0; i < items.size(); ++i) {
    wide.clear();
    AppendWide(items[i], wide);
    wide.resize(std::wcslen(wide.c_str()));  // as the list holds it, up to a NUL
    const std::wstring held = ListText(i);
    if (wide != held) return false;
    const std::string* kept = UnlikeBytes(i);
    if (kept ? *kept != items[i] : Narrow(held) != items[i]) return false;
  }
  return true;
}

void ComboBoxBase::ShowsItem(int index) { ShowsBytes(Item(index)); }

int ComboBoxBase::FirstBeginningWith(const std::wstring& text) {
  std::wstring wanted = text;
  FoldCase(wanted);
  auto from = byFolded_.begin(), to = byFolded_.end();
  if (searched_ && wanted.starts_with(searched_->Text)) {
    from += static_cast<std::ptrdiff_t>(searched_->First);
    to = byFolded_.begin() + static_cast<std::ptrdiff_t>(searched_->Last);
  }
  // A text's first wanted.size() units tell where it stands against wanted: before it,
  // beginning with it, or after it.
  const auto prefix = [&](ItemNumber i) { return FoldedListText(i, wanted.size()); };
  const auto first =
      std::partition_point(from, to, [&](ItemNumber i) { return prefix(i) < wanted; });
  const auto last =
      std::partition_point(first, to, [&](ItemNumber i) { return prefix(i) == wanted; });
  searched_ = Searched{std::move(wanted), static_cast<size_t>(first - byFolded_.begin()),
                       static_cast<size_t>(last - byFolded_.begin())};
  if (first == last) return -1;
  return static_cast<int>(*std::min_element(first, last));
}

void ComboBoxBase::AddItem(std::string_view item) {
  if (byFolded_.size() >= kMostItems) return;
  PackedTexts text;
  if (text.AddTo(list_, item)) Index(text, [item](size_t) { return item; });
}

void ComboBoxBase::ForgetItems() {
  searched_.reset();
  byFolded_.clear();
  unlike_.clear();
}

void ComboBoxBase::ClearItems() {
  Silence silence(*this);
  // CB_RESETCONTENT empties the edit field too.
  bool editable = Editable();
  std::wstring shown = editable ? WindowTextOf(hwnd_) : std::wstring();
  SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
  ForgetItems();
  listStale_ = false;  // the emptied list's caret is at its start
  if (editable) SetWindowTextW(hwnd_, shown.c_str());
  TextSetByProgram();
}

void ComboBoxBase::SetItems(const std::vector<std::string>& items) { Fill({{}, items}); }

void ComboBoxBase::SetItems(std::string_view first, const std::vector<std::string>& rest) {
  Fill({std::span(&first, 1), rest});
}

void ComboBoxBase::Fill(const NewItems& items) {
  Silence silence(*this);
  if (Holds(items) && ItemIndex() < 0) {
    // What a refill would leave but the items: the caret and the top at the start.
    if (SendMessageW(hwnd_, CB_GETTOPINDEX, 0, 0) != 0) SendMessageW(hwnd_, CB_SETTOPINDEX, 0, 0);
    if (listStale_ || SendMessageW(list_, LB_GETCARETINDEX, 0, 0) > 0)
      SendMessageW(list_, LB_SETCARETINDEX, 0, 0);
    listStale_ = false;
    return;
  }
  // Lists of tens of thousands of entries: drawn once at the end, their storage taken
  // at once, not grown and redrawn at every item.
  RedrawPause pause(hwnd_);
  bool editable = Editable();
  std::wstring shown = editable ? WindowTextOf(hwnd_) : std::wstring();
  SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
  ForgetItems();
  listStale_ = false;
  size_t units = 0;  // never fewer than the items' UTF-16 units and NULs
  for (size_t i = 0; i < items.size(); ++i) units += items[i].size() + 1;
  PackedTexts texts;
  texts.Reserve(items.size(), units);
  // A hint: the strings' bytes, or the most that LPARAM holds.
  const size_t storage =
      std::min<size_t>(units * sizeof(wchar_t), std::numeric_limits<LPARAM>::max());
  SendMessageW(list_, LB_INITSTORAGE, items.size(), static_cast<LPARAM>(storage));
  std::vector<size_t> refused;  // what the list took not (when memory runs out), in order
  for (size_t i = 0; i < items.size(); ++i)
    if (texts.Count() >= kMostItems || !texts.AddTo(list_, items[i])) refused.push_back(i);
  size_t next = 0, skipped = 0;  // the next item, and the refused ones passed
  Index(texts, [&](size_t) {
    while (skipped < refused.size() && refused[skipped] == next) ++skipped, ++next;
    return items[next++];
  });
  if (editable) SetWindowTextW(hwnd_, shown.c_str());
  TextSetByProgram();
}

int ComboBoxBase::ItemIndex() const {
  LRESULT index = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
  return index == CB_ERR ? -1 : static_cast<int>(index);
}

void ComboBoxBase::SetItemIndex(int index) {
  Silence silence(*this);
  if (index < 0 || index >= ItemCount()) index = -1;
  SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  if (index >= 0) listStale_ = false;  // the caret is at the item selected
  ShowsItem(index);
  TextSetByProgram();
}

// ---- ComboBox ----

ComboBox::~ComboBox() {
  if (boxProc_ && SubclassedBoxes().erase(hwnd_) > 0)
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(boxProc_));
  // A field the system destroyed (with its box) was forgotten at its WM_NCDESTROY.
  if (edit_) {
    SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc_));
    EditBoxes().erase(edit_);
  }
}

void ComboBox::Create(HWND parent, const Bounds& bounds) {
  edit_ = CreateCombo(parent, bounds, CBS_DROPDOWN | CBS_AUTOHSCROLL);
  if (!edit_) {
    // Without its field the box could neither complete nor filter what is typed.
    DestroyHandle();
    throw std::runtime_error("combo box without its edit field");
  }
  // The edit field is subclassed to tell typing from deleting and to filter pastes.
  EditBoxes()[edit_] = this;
  editProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboBox::EditProc)));
  // The box itself is subclassed for the changes of its field (BoxProc).
  if (list_) {
    SubclassedBoxes()[hwnd_] = this;
    boxProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboBox::BoxProc)));
  }
}

// At every change of its field the box searches its list for the text (LB_FINDSTRING,
// some 5 ms at 32,767 items under Wine) to select the match in a dropped list; with the
// list closed it only clears the selection and puts the list's caret at the match. That
// change is taken here: the selection cleared as the box would, CBN_EDITCHANGE sent as
// the box would, and the caret moved only when Up or Down next needs it (CatchUpList).
// A dropped list, and whatever the box itself changes, go the box's own way.
LRESULT CALLBACK ComboBox::BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto found = SubclassedBoxes().find(hwnd);
  if (found == SubclassedBoxes().end()) return DefWindowProcW(hwnd, msg, wParam, lParam);
  ComboBox* self = found->second;
  const WNDPROC box = self->boxProc_;
  if (msg == WM_NCDESTROY) {
    SubclassedBoxes().erase(found);
    return CallWindowProcW(box, hwnd, msg, wParam, lParam);
  }
  if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE &&
      reinterpret_cast<HWND>(lParam) == self->edit_) {
    if (self->TakesEditChange()) {
      SendMessageW(self->list_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      self->staleText_ = WindowTextOf(self->edit_);
      self->listStale_ = true;
      SendMessageW(GetParent(hwnd), WM_COMMAND,
                   MAKEWPARAM(GetDlgCtrlID(hwnd), CBN_EDITCHANGE), reinterpret_cast<LPARAM>(hwnd));
      return 0;
    }
    // The box searches (or, after a choice, leaves the list alone) and puts the caret.
    self->boxSkipsNext_ = false;
    self->listStale_ = false;
  }
  return CallWindowProcW(box, hwnd, msg, wParam, lParam);
}

bool ComboBox::TakesEditChange() const {
  // While the box sets the field's text it marks that change as its own; after a choice
  // from the list it skips the search of the next change, which then resets that mark.
  return list_ && settingEdit_ == 0 && !boxSkipsNext_ &&
         !SendMessageW(hwnd_, CB_GETDROPPEDSTATE, 0, 0);
}

void ComboBox::CatchUpList() {
  listStale_ = false;
  if (SendMessageW(hwnd_, CB_GETDROPPEDSTATE, 0, 0)) return;  // dropping placed it anew
  LRESULT found = LB_ERR;
  if (!staleText_.empty())
    found = SendMessageW(list_, LB_FINDSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(staleText_.c_str()));
  const WPARAM at = found < 0 ? 0 : static_cast<WPARAM>(found);
  SendMessageW(list_, LB_SETCARETINDEX, at, 0);
  SendMessageW(list_, LB_SETTOPINDEX, at, 0);
}

void ComboBox::SetText(std::string_view cp932) {
  Silence silence(*this);
  Control::SetText(cp932);
  TextSetByProgram();
}

void ComboBox::TextSetByProgram() { reported_ = WindowTextOf(hwnd_); }

void ComboBox::ReportChange() {
  reported_ = WindowTextOf(hwnd_);
  Raise(OnChange);
}

void ComboBox::PostCheckText() {
  PostMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(id_, kCheckText),
               reinterpret_cast<LPARAM>(hwnd_));
}

void ComboBox::ReportIfChanged() {
  if (WindowTextOf(hwnd_) != reported_) ReportChange();
}

void ComboBox::SetMaxLength(int characters) {
  SendMessageW(hwnd_, CB_LIMITTEXT, static_cast<WPARAM>(std::max(characters, 1)), 0);
}

LRESULT ComboBox::CallEdit(UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcW(editProc_, edit_, msg, wParam, lParam);
}

LRESULT CALLBACK ComboBox::EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const auto& boxes = EditBoxes();
  const auto found = boxes.find(hwnd);
  if (found == boxes.end()) return DefWindowProcW(hwnd, msg, wParam, lParam);
  ComboBox* self = found->second;
  try {
    if (msg != WM_NCDESTROY) return self->EditMessage(msg, wParam, lParam);
    // The field's last message: the box lets go of it.
    const LRESULT result = self->CallEdit(msg, wParam, lParam);
    EditBoxes().erase(hwnd);
    self->edit_ = nullptr;
    return result;
  } catch (...) {
    ShowCaughtError();
    return 0;
  }
}

LRESULT ComboBox::EditMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = edit_;
  ComboBox* self = this;
  switch (msg) {
    case WM_KEYDOWN:
      // Up and Down on a closed list go on from the caret the last typed text put there.
      if ((wParam == VK_UP || wParam == VK_DOWN) && self->listStale_)
        Guarded([self] { self->CatchUpList(); });
      // Shift+Insert pastes as Ctrl+V does (the edit's own paste would stop at the first
      // line break).
      if (wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0) {
        Guarded([self] { self->Paste(); });
        return 0;
      }
      // Ctrl+A selects the whole text, here as on Windows, where the edit changes nothing
      // and reports nothing; Wine's edit reports a change, which would save k208.dat again.
      if (wParam == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
        self->CallEdit(EM_SETSEL, 0, -1);
        return 0;
      }
      return self->CallEdit(msg, wParam, lParam);
    case WM_CHAR: {
      if (wParam == kCtrlV) {
        Guarded([self] { self->Paste(); });
        return 0;
      }
      // The character of Ctrl+A: the key has selected the text already (below).
      if (wParam == kCtrlA) return 0;
      // The edit reports the change (CBN_EDITCHANGE) before this call returns.
      bool outer = self->typing_;
      self->typing_ = IsInsertedCharacter(wParam);
      LRESULT result = self->CallEdit(msg, wParam, lParam);
      self->typing_ = outer;
      return result;
    }
    case WM_PASTE:
      Guarded([self] { self->Paste(); });
      return 0;
    case WM_SETTEXT: {
      struct Setting {
        int& depth;
        explicit Setting(int& d) : depth(++d) {}
        ~Setting() { --depth; }
        Setting(const Setting&) = delete;
        Setting& operator=(const Setting&) = delete;
      } setting(self->settingEdit_);
      if (self->Silenced()) return self->CallEdit(msg, wParam, lParam);
      // Not ours: the box shows a list item it matched, as when a mouse-dropped list
      // closes; no notification follows that.
      const std::wstring before = WindowTextOf(hwnd);
      LRESULT result = self->CallEdit(msg, wParam, lParam);
      Guarded([self, &before] { self->TextSetByBox(before); });
      self->PostCheckText();
      return result;
    }
    default:
      return self->CallEdit(msg, wParam, lParam);
  }
}

void ComboBox::Paste() {
  std::wstring text;
  {
    struct Opened {
      bool open;
      ~Opened() {
        if (open) CloseClipboard();
      }
    } clipboard{OpenClipboard(edit_) != FALSE};
    if (!clipboard.open) return;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (auto* chars = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr) {
      struct Locked {
        HANDLE data;
        ~Locked() { GlobalUnlock(data); }
      } locked{data};
      // Up to the first NUL, and never past the block, which another program may have
      // filled without one.
      const size_t most = GlobalSize(data) / sizeof(wchar_t);
      text.assign(chars, std::find(chars, chars + most, L'\0'));
    }
  }
  // One value per line in every file: a pasted line break is dropped, not kept.
  text = WithoutLineBreaks(std::move(text));
  SendMessageW(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void ComboBox::SetEditTextSilently(const std::wstring& text) {
  Silence silence(*this);
  SetWindowTextW(edit_, text.c_str());
}

void ComboBox::HandleCommand(WORD code) {
  // Dropping the list puts its caret at the text's match; a choice puts it at the item
  // chosen, and the box then leaves the list alone at the next change of the field.
  if (code == CBN_DROPDOWN) listStale_ = false;
  if (code == CBN_SELCHANGE) listStale_ = false, boxSkipsNext_ = true;
  if (Silenced()) return;
  switch (code) {
    case CBN_EDITCHANGE:
      EditChanged();
      FollowsEdit();
      ReportChange();
      break;
    case CBN_SELCHANGE: {
      // The edit field shows the chosen item only after this notification.
      int index = ItemIndex();
      if (index >= 0) {
        SetEditTextSilently(WithoutLineBreaks(ItemWide(index)));
        ShowsBytes(WithoutLineBreaks(Item(index)));
        SendMessageW(hwnd_, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
      }
      ReportChange();
      break;
    }
    case CBN_DROPDOWN:
    case CBN_CLOSEUP:
    case CBN_SELENDOK:
    case CBN_SELENDCANCEL:
      // Opening the list selects the item that matches the text, and closing it, even
      // by Esc, may show that item: no other notification tells of that change.
      ReportIfChanged();
      PostCheckText();
      break;
    case kCheckText:
      ReportIfChanged();
      break;
    default:
      break;
  }
}

void ComboBox::EditChanged() {
  std::wstring text = WindowTextOf(edit_);
  if (std::any_of(text.begin(), text.end(), IsLineBreak)) {
    // Only a route other than our paste gets here (an input method, a message from
    // another program); the caret stays after what was inserted.
    DWORD start = 0, end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    size_t caret = std::min<size_t>(end, text.size());
    size_t breaksBefore = static_cast<size_t>(std::count_if(
        text.begin(), text.begin() + static_cast<std::ptrdiff_t>(caret), IsLineBreak));
    SetEditTextSilently(WithoutLineBreaks(text));
    DWORD pos = static_cast<DWORD>(caret - breaksBefore);
    SendMessageW(edit_, EM_SETSEL, pos, static_cast<LPARAM>(pos));
    return;
  }
  if (typing_) Complete(text);
}

void ComboBox::Complete(const std::wstring& typed) {
  // Only typing at the end of the text completes; a character typed in the middle
  // leaves the rest as it is.
  DWORD start = 0, end = 0;
  SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  if (typed.empty() || start != end || end != typed.size() || typed.size() > 0xFFFF) return;
  const int found = FirstBeginningWith(typed);
  if (found < 0) return;
  SetEditTextSilently(WithoutLineBreaks(ItemWide(found)));
  ShowsBytes(WithoutLineBreaks(Item(found)));
  SendMessageW(hwnd_, CB_SETEDITSEL, 0, MAKELPARAM(typed.size(), -1));
}

void ComboBox::TextSetByBox(const std::wstring& before) {
  const std::wstring now = WindowTextOf(edit_);
  if (now == before) return;  // shown as it was: its bytes stay what they were
  const int index = ItemIndex();
  if (index >= 0 && ItemWide(index) == now)
    ShowsItem(index);
  else
    FollowsEdit();
}

// ---- DropDownList ----

void DropDownList::Create(HWND parent, const Bounds& bounds) {
  CreateCombo(parent, bounds, CBS_DROPDOWNLIST);
}

void DropDownList::HandleCommand(WORD code) {
  if (code != CBN_SELCHANGE || Silenced()) return;
  ShowsItem(ItemIndex());
  Raise(OnSelect);
}

}  // namespace k208::vcl
