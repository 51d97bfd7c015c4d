#pragma once
#include "vcl/Control.h"

namespace k208::vcl {

// A single-line edit field that scrolls sideways; Text and SetText are code page 932, and
// each change the user makes converts only what it changed.
class Edit : public Control {
 public:
  void Create(HWND parent, const Bounds& bounds);
  void HandleCommand(WORD code) override;
};

}  // namespace k208::vcl
