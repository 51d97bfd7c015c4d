#pragma once
#include "vcl/Control.h"

namespace k208::vcl {

// Read-only multi-line text with a vertical scroll bar and no word wrap. Lines are
// separated by CR LF. Enter, Esc and Tab keep their dialog meaning inside it, and
// tabbing into it neither selects the text nor scrolls to its end.
class Memo : public Control {
 public:
  void Create(HWND parent, const Bounds& bounds, std::wstring_view text);
  // Caret and view back at the first line's start.
  void ScrollToStart();

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

}  // namespace k208::vcl
