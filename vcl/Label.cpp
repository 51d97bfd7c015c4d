#include "vcl/Label.h"

namespace k208::vcl {

void Label::Create(HWND parent, const Bounds& bounds, std::wstring_view caption) {
  // One line, clipped at the right edge rather than wrapped: a wrapped second line would
  // fall outside the label's height and hide the end of the first. "&" shows literally
  // unless the caption uses it as an accelerator.
  DWORD style = WS_VISIBLE | SS_LEFTNOWORDWRAP;
  if (caption.find(L'&') == std::wstring_view::npos) style |= SS_NOPREFIX;
  CreateChild(parent, L"STATIC", style, 0, bounds, caption);
}

}  // namespace k208::vcl
