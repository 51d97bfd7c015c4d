#include "vcl/CheckBox.h"

namespace k208::vcl {

void CheckBox::Create(HWND parent, const Bounds& bounds, std::wstring_view caption) {
  CreateChild(parent, L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, bounds, caption);
}

bool CheckBox::Checked() const {
  return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CheckBox::SetChecked(bool checked) {
  SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CheckBox::SetCheckedAndNotify(bool checked) {
  if (Checked() == checked) return;
  // BM_SETCHECK notifies nobody, so the state change is announced here.
  SetChecked(checked);
  Raise(OnClick);
}

void CheckBox::HandleCommand(WORD code) {
  // BS_AUTOCHECKBOX has already toggled the state when BN_CLICKED arrives.
  if (code == BN_CLICKED) Raise(OnClick);
}

}  // namespace k208::vcl
