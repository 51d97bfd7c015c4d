#pragma once
// A captioned frame that holds controls of its own, in its parent's colour.
#include "vcl/Window.h"

namespace k208::vcl {

class GroupBox : public Window {
 public:
  void Create(HWND parent, const Bounds& bounds, std::wstring_view caption);

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  std::wstring caption_;
};

}  // namespace k208::vcl
