#pragma once
// Combo boxes. Items and texts are code page 932; an item's bytes are kept as given, and
// a text the box shows of an item (chosen, completed) is handed back as those bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vcl/Control.h"

namespace k208::vcl {

// Shared by both kinds: the list.
class ComboBoxBase : public Control {
 public:
  static constexpr int kItemHeight = 13;    // pixels per list item at 96 DPI
  static constexpr int kDroppedItems = 8;   // items a dropped list shows at once
  // The most items a list takes (the program's lists hold at most 32,767); more are
  // left out.
  static constexpr size_t kMostItems = 65536;

  int ItemCount() const;
  std::string Item(int index) const;  // the bytes it was given; "" outside the list
  void AddItem(std::string_view item);
  // Empties the list; an editable box keeps its shown text.
  void ClearItems();
  // Empties the list and fills it anew; the shown text stays (editable box). A list that
  // holds these very items already, none selected, is left as it is.
  void SetItems(const std::vector<std::string>& items);
  // The same with first before the rest.
  void SetItems(std::string_view first, const std::vector<std::string>& rest);
  int ItemIndex() const;  // −1 when no item is selected
  // Runs no handler; an index outside the list leaves no item selected. The text is then
  // the item's bytes.
  void SetItemIndex(int index);
  // The closed height of bounds, the items kItemHeight scaled to dpi.
  void ApplyDpi(const Bounds& bounds, int dpi) override;
  // How many items the dropped list shows at once (kDroppedItems unless set).
  void SetDroppedItems(int count);
  int DroppedItems() const { return dropped_; }

 protected:
  // Creates the box with the closed height of bounds and a dropped list of
  // DroppedItems() items of kItemHeight pixels (at 96 DPI). The window is made at the
  // closed height: the dropped list's height comes from CB_SETMINVISIBLE alone. Returns
  // the box's edit field (none for a drop-down list); throws when it has no list.
  HWND CreateCombo(HWND parent, const Bounds& bounds, DWORD style);
  std::wstring ItemWide(int index) const;
  // After the box showed item index (or nothing, −1): its text is the item's bytes.
  void ShowsItem(int index);
  // The first item in list order that begins with text, letter case ignored, or −1.
  int FirstBeginningWith(const std::wstring& text);
  bool Editable() const;

  // While one is alive the box's own notifications reach no handler: the program's
  // changes are not the user's.
  class Silence {
   public:
    explicit Silence(ComboBoxBase& box) : box_(box) { ++box_.silent_; }
    ~Silence() { --box_.silent_; }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

   private:
    ComboBoxBase& box_;
  };
  bool Silenced() const { return silent_ > 0; }
  // After every change of the shown text by the program (no handler runs for it).
  virtual void TextSetByProgram() {}

 private:
  class PackedTexts;
  // Item index's text as the list holds it, read back from it.
  std::wstring ListText(size_t index) const;
  // The same, cut to units units and in upper case, as completion compares texts.
  std::wstring FoldedListText(size_t index, size_t units) const;
  // The bytes kept for item index, or nullptr when its text gives them back.
  const std::string* UnlikeBytes(size_t index) const;
  void ForgetItems();
  // The items of a refill: first, if any, before the rest.
  struct NewItems {
    std::span<const std::string_view> First;
    std::span<const std::string> Rest;
    size_t size() const { return First.size() + Rest.size(); }
    std::string_view operator[](size_t i) const {
      return i < First.size() ? First[i] : std::string_view(Rest[i - First.size()]);
    }
  };
  void Fill(const NewItems& items);
  // After the list took the items texts holds, appended to those it held (given(i): the
  // bytes of the i-th, asked in order): keeps the bytes their texts do not give back and
  // places them in byFolded_.
  template <class Given>
  void Index(PackedTexts& texts, Given given);
  bool Holds(const NewItems& items) const;
  // Item height and selection field sized so the closed box is closed.Height.
  void FitHeights(const Bounds& closed);

  int silent_ = 0;
  int dropped_ = kDroppedItems;

 protected:
  // The closed list's caret (where Up and Down go on from) is not yet at the item that
  // the text typed last begins; staleText_ is that text.
  bool listStale_ = false;
  std::wstring staleText_;
  HWND list_ = nullptr;  // the box's list window

 private:
  // The items' texts live in the list alone (a copy here would double a list of tens of
  // thousands) and are read back one by one. Completion compares them in upper case
  // (the list's own prefix search ignores letter case only in ASCII under Wine and also
  // takes "[x…" for "x"), by a binary search over the items in the order of their upper
  // case texts, ties in list order: a few texts read back for a key, not the whole list.
  using ItemNumber = uint16_t;  // kMostItems fit
  std::vector<ItemNumber> byFolded_;
  // The text completion searched for last, in upper case, and where the items that begin
  // with it stand in byFolded_: a text typed on from it is searched for among those alone.
  struct Searched {
    std::wstring Text;
    size_t First = 0;
    size_t Last = 0;
  };
  std::optional<Searched> searched_;
  // An item's bytes are its text's in code page 932, but for those whose text does not
  // give them back (an NEC or IBM twin, a byte that is no character, a NUL): kept here,
  // by index in list order.
  std::vector<std::pair<size_t, std::string>> unlike_;
};

// An editable combo box. OnChange runs at every change of the text by the user: a
// typed or deleted character, a paste, a choice from the list, and a text the box
// takes on its own when its list opens or closes (it shows the matching item). Typing
// completes the text from the list (first item that begins with it, case ignored), the
// added part selected. Texts set by the program, and refills of the list, run nothing.
// Line breaks never stay in the text: every way of pasting drops them alike.
class ComboBox : public ComboBoxBase {
 public:
  ~ComboBox() override;
  void Create(HWND parent, const Bounds& bounds);
  HWND EditHandle() const { return edit_; }
  // Runs no handler.
  void SetText(std::string_view cp932) override;
  // The most characters typing or pasting may bring the text to (the edit's own limit is
  // some 30,000). A longer text set by the program is shown whole.
  void SetMaxLength(int characters);

  Event OnChange;
  void HandleCommand(WORD code) override;

 protected:
  void TextSetByProgram() override;

 private:
  static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // A change of the field that the box would only search its closed list for.
  bool TakesEditChange() const;
  // The closed list's caret and top where the box's own search would have put them.
  void CatchUpList();
  LRESULT EditMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT CallEdit(UINT msg, WPARAM wParam, LPARAM lParam);
  void Paste();
  void EditChanged();
  void Complete(const std::wstring& typed);
  // After the box set the edit's text itself (before: the text until then).
  void TextSetByBox(const std::wstring& before);
  void SetEditTextSilently(const std::wstring& text);
  // OnChange with the text as it is now, which becomes the text last reported.
  void ReportChange();
  // OnChange when the text is no longer the one last reported: now, and once more
  // when the messages queued meanwhile are done.
  void ReportIfChanged();
  void PostCheckText();

  HWND edit_ = nullptr;
  WNDPROC editProc_ = nullptr;
  WNDPROC boxProc_ = nullptr;
  int settingEdit_ = 0;        // depth of WM_SETTEXT to the field
  bool boxSkipsNext_ = false;  // after a choice the box leaves the next change's list alone
  bool typing_ = false;
  std::wstring reported_;  // what the handler last saw, or the program last set
};

// A drop-down list, not editable. OnSelect runs when the user chooses an item, with
// the mouse or the keyboard; SetItemIndex runs nothing.
class DropDownList : public ComboBoxBase {
 public:
  void Create(HWND parent, const Bounds& bounds);

  Event OnSelect;
  void HandleCommand(WORD code) override;
};

}  // namespace k208::vcl
