/*
 * Makes a system push button and raises OnClick at its BN_CLICKED.
 */
#include "vcl/Button.h"

namespace k208::vcl {

void Button::Create(HWND parent, const Bounds& bounds, std::wstring_view caption) {
  CreateChild(parent, L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, bounds, caption);
}

// Sent, not posted: the button has processed the click before this returns.
void Button::Click() { SendMessageW(hwnd_, BM_CLICK, 0, 0); }

void Button::HandleCommand(WORD code) {
  if (code == BN_CLICKED) Raise(OnClick);
}

}  // namespace k208::vcl
