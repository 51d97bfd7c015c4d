#pragma once
// A group box of radio buttons laid out in columns; one item at most is chosen.
#include <vector>

#include "vcl/GroupBox.h"

namespace k208::vcl {

class RadioGroup : public GroupBox {
 public:
  void Create(HWND parent, const Bounds& bounds, std::wstring_view caption,
              const std::vector<std::wstring_view>& items, int columns);

  int ItemCount() const { return static_cast<int>(buttons_.size()); }
  // −1 when no item is chosen.
  int ItemIndex() const;
  // −1 chooses none; an index past the last chooses the last, one below −1 becomes −1.
  void SetItemIndex(int index);
  // The radio button of an item, for driving it as a user would.
  HWND ItemHandle(int index) const { return buttons_.at(static_cast<size_t>(index)); }
  void ApplyDpi(const Bounds& bounds, int dpi) override;

 protected:
  // The buttons end with the group's window.
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // Below the caption line, the rows share the height left and the columns the width.
  void ArrangeButtons();

  std::vector<HWND> buttons_;
  int columns_ = 1;
};

}  // namespace k208::vcl
