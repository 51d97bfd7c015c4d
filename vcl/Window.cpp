#include "vcl/Window.h"

#include <set>
#include <stdexcept>
#include <string>

#include "platform/MessageWait.h"
#include "vcl/AppTraits.h"

namespace k208::vcl {

const wchar_t* Window::Registered(const wchar_t* className) {
  static std::set<std::wstring> registered;
  if (registered.count(className)) return className;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.cbWndExtra = sizeof(LONG_PTR);  // the object, read at every message without a server call
  wc.lpfnWndProc = &Window::StaticProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.lpszClassName = className;
  if (const wchar_t* icon = Traits().IconName) wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), icon);
  if (!RegisterClassExW(&wc)) throw std::runtime_error("window class not registered");
  registered.insert(className);
  return className;
}

LRESULT CALLBACK Window::StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  try {
    return Deliver(hwnd, msg, wParam, lParam);
  } catch (...) {
    ShowCaughtError();
    return 0;
  }
}

LRESULT Window::Deliver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // What other programs send during a wait of the handlers themselves.
  if (WaitingAnswering()) return WindowDefaultWhileWaiting(hwnd, msg, wParam, lParam);
  // Every window of the class is made with its object as the creation parameter. Only
  // WM_GETMINMAXINFO of a top-level window comes before this, and has no object yet.
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    if (auto* made = static_cast<Control*>(create->lpCreateParams)) {
      auto* window = static_cast<Window*>(made);
      SetWindowLongPtrW(hwnd, kSelfOffset, reinterpret_cast<LONG_PTR>(window));
      window->Attach(hwnd);
    }
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, kSelfOffset));
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  if (msg != WM_NCDESTROY) return self->WndProc(msg, wParam, lParam);
  // The window's last message: after it the object holds no handle of it or of the
  // controls in it, whoever destroyed it (the system does, with its parent or owner).
  struct Forgets {
    Window* self;
    HWND hwnd;
    ~Forgets() {
      SetWindowLongPtrW(hwnd, kSelfOffset, 0);
      if (self->hwnd_ == hwnd) self->Forget();
    }
  } forgets{self, hwnd};
  return self->WndProc(msg, wParam, lParam);
}

void Window::CreateWindowOfClass(HWND parent, DWORD style, DWORD exStyle, const Bounds& bounds,
                                 std::wstring_view text, const wchar_t* className) {
  if (!className) className = Traits().WindowClass;
  if (parent)
    CreateChild(parent, Registered(className), style, exStyle, bounds, text);
  else
    CreateTopLevel(Registered(className), style, exStyle, bounds, text);
}

LRESULT Window::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (RouteMessage(msg, wParam, lParam, result)) return result;
  return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

void Panel::Create(HWND parent, const Bounds& bounds, COLORREF color, bool raisedEdge) {
  color_ = color;
  raisedEdge_ = raisedEdge;
  CreateWindowOfClass(parent, WS_VISIBLE | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, bounds, L"");
}

LRESULT Panel::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT && raisedEdge_) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT r{};
    GetClientRect(hwnd_, &r);
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    EndPaint(hwnd_, &ps);
    return 0;
  }
  return Window::WndProc(msg, wParam, lParam);
}

}  // namespace k208::vcl
