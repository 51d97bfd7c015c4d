#pragma once
// A list box: single selection, unsorted, items of code page 932 text.
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Control.h"

namespace k208::vcl {

class ListBox : public Control {
 public:
  static constexpr int kItemHeight = 13;

  // horizontalScroll reserves the horizontal scroll bar that SetHorizontalExtent uses.
  void Create(HWND parent, const Bounds& bounds, bool horizontalScroll = false);

  int Count() const;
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

  // The width in pixels that the items can be scrolled across.
  void SetHorizontalExtent(int pixels);

  // The user changed the selection, by mouse or keyboard; the program's changes run
  // nothing.
  Event OnClick;
  void HandleCommand(WORD code) override;
};

}  // namespace k208::vcl
