#pragma once
#include "vcl/Control.h"

namespace k208::vcl {

// OnClick runs at every change of the state, by the user or by SetChecked; setting
// the state it already has runs nothing.
class CheckBox : public Control {
 public:
  void Create(HWND parent, const Bounds& bounds, std::wstring_view caption);
  bool Checked() const;
  void SetChecked(bool checked);

  Event OnClick;
  void HandleCommand(WORD code) override;
};

}  // namespace k208::vcl
