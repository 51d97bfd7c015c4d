#pragma once
#include "vcl/Control.h"

namespace k208::vcl {

// A push button; "&" in the caption marks its Alt accelerator.
class Button : public Control {
 public:
  void Create(HWND parent, const Bounds& bounds, std::wstring_view caption);
  // As a user's click (BM_CLICK): OnClick runs.
  void Click();

  Event OnClick;
  void HandleCommand(WORD code) override;
};

}  // namespace k208::vcl
