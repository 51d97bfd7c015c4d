/*
 * Wraps the system's single-line edit control and hands its EN_CHANGE notification on to
 * FollowsEdit.
 */
#include "vcl/Edit.h"

namespace k208::vcl {

void Edit::Create(HWND parent, const Bounds& bounds) {
  CreateChild(parent, L"EDIT", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, bounds,
              L"");
}

void Edit::HandleCommand(WORD code) {
  if (code == EN_CHANGE) FollowsEdit();
}

}  // namespace k208::vcl
