#pragma once
#include "vcl/Control.h"

namespace k208::vcl {

// OnClick runs at every change of the state by the user, and by SetCheckedAndNotify.
class CheckBox : public Control {
 public:
  void Create(HWND parent, const Bounds& bounds, std::wstring_view caption);
  bool Checked() const;
  // Runs nothing.
  void SetChecked(bool checked);
  // Runs OnClick when the state changes; setting the state it already has runs nothing.
  void SetCheckedAndNotify(bool checked);

  Event OnClick;
  void HandleCommand(WORD code) override;
};

}  // namespace k208::vcl
