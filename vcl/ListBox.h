#pragma once
// A list box: single selection, unsorted, items of code page 932 text. The items are
// kept as the bytes they were given and only shown through UTF-16: the way back from
// UTF-16 would not give every byte again (NEC and IBM duplicates, invalid bytes, a NUL),
// and an item nobody edited must come out as it went in.
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Control.h"
#include "vcl/TextBytes.h"

namespace k208::vcl {

class ListBox : public Control {
 public:
  static constexpr int kItemHeight = 13;

  // With a horizontal extent (pixels the items can be scrolled across) the box has a
  // horizontal scroll bar; the extent outlasts every refill.
  void Create(HWND parent, const Bounds& bounds, int horizontalExtent = 0);
  void SetHorizontalExtent(int pixels);
  // Items of kItemHeight at 96 DPI, as many more at dpi.
  void ApplyDpi(const Bounds& bounds, int dpi) override;

  int Count() const;
  // The bytes the item was given; empty outside the list.
  std::string Item(int index) const;
  std::vector<std::string> Items() const;
  void AddItem(std::string_view item);
  void InsertItem(int index, std::string_view item);
  void DeleteItem(int index);
  // Same position; the selection stays where it was.
  void SetItem(int index, std::string_view item);
  void ClearItems();
  // Empties the list and fills it anew, no item selected.
  void SetItems(const std::vector<std::string>& items);

  int ItemIndex() const;  // −1 when no item is selected
  // Runs no handler; −1 (or any index outside the list) selects nothing.
  void SetItemIndex(int index);

  // The user changed the selection, by mouse or keyboard; the program's changes run
  // nothing.
  Event OnClick;
  void HandleCommand(WORD code) override;

 private:
  void ApplyHorizontalExtent();
  int horizontalExtent_ = 0;

  ItemBytes items_;  // in display order, as the control holds them
};

}  // namespace k208::vcl
