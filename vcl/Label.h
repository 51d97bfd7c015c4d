#pragma once
#include "vcl/Control.h"

namespace k208::vcl {

// Static text in its parent's colour.
class Label : public Control {
 public:
  void Create(HWND parent, const Bounds& bounds, std::wstring_view caption);
};

}  // namespace k208::vcl
