#pragma once
// Combo boxes. Items and texts are code page 932.
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Control.h"

namespace k208::vcl {

// Shared by both kinds: the list.
class ComboBoxBase : public Control {
 public:
  int ItemCount() const;
  std::string Item(int index) const;
  void AddItem(std::string_view item);
  void SetItem(int index, std::string_view item);  // same position, count unchanged
  void ClearItems();
  // Empties the list and fills it anew; the shown text stays (editable box).
  void SetItems(const std::vector<std::string>& items);
  int ItemIndex() const;  // −1 when no item is selected
  // Runs no handler; an index outside the list leaves no item selected.
  void SetItemIndex(int index);
};

// An editable combo box. OnChange runs at every change of the text by the user: a
// typed or deleted character, a paste, a choice from the list. Typing completes the
// text from the list (first item that begins with it, case ignored), the added part
// selected. Texts set by the program, and refills of the list, run nothing. Line
// breaks never stay in the text.
class ComboBox : public ComboBoxBase {
 public:
  ~ComboBox() override;
  void Create(HWND parent, const Bounds& bounds);
  HWND EditHandle() const { return edit_; }

  Event OnChange;
  void HandleCommand(WORD code) override;

 private:
  static LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  HWND edit_ = nullptr;
  WNDPROC editProc_ = nullptr;
  bool typing_ = false;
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
