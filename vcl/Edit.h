#pragma once
#include "vcl/Control.h"

namespace k208::vcl {

// A single-line edit field that scrolls sideways; Text and SetText are code page 932.
class Edit : public Control {
 public:
  void Create(HWND parent, const Bounds& bounds);
};

}  // namespace k208::vcl
