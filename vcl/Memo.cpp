#include "vcl/Memo.h"

namespace k208::vcl {
namespace {

WNDPROC editProc = nullptr;  // the EDIT class's own procedure, the same for every memo

}  // namespace

void Memo::Create(HWND parent, const Bounds& bounds, std::wstring_view text) {
  CreateChild(parent, L"EDIT",
              WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL,
              WS_EX_CLIENTEDGE, bounds, text);
  editProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Memo::Proc)));
}

void Memo::ScrollToStart() {
  SendMessageW(hwnd_, EM_SETSEL, 0, 0);
  SendMessageW(hwnd_, WM_VSCROLL, SB_TOP, 0);
  SendMessageW(hwnd_, WM_HSCROLL, SB_LEFT, 0);
}

LRESULT CALLBACK Memo::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = CallWindowProcW(editProc, hwnd, msg, wParam, lParam);
  // A multi-line edit asks for every key, which would keep Enter from the default
  // button, Esc from the cancel button (it would close the page instead) and Tab from
  // the next field. Read-only, it needs none of them. Nor does it want the select-all
  // that the dialog keys give an edit field tabbed into: the help text would be shown
  // selected and scrolled to its end.
  if (msg == WM_GETDLGCODE)
    result &= ~(DLGC_WANTALLKEYS | DLGC_WANTMESSAGE | DLGC_WANTTAB | DLGC_HASSETSEL);
  return result;
}

}  // namespace k208::vcl
