#pragma once
#include "vcl/Control.h"

namespace k208::vcl {

// Read-only multi-line text with a vertical scroll bar and no word wrap. Lines are
// separated by CR LF. Enter, Esc and Tab keep their dialog meaning inside it.
class Memo : public Control {
 public:
  void Create(HWND parent, const Bounds& bounds, std::wstring_view text);

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

}  // namespace k208::vcl
