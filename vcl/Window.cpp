#include "vcl/Window.h"

namespace k208::vcl {
namespace {

constexpr wchar_t kClassName[] = L"K208Window";

void RegisterOnce() {
  static bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcW;  // replaced per window in WM_NCCREATE
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kClassName;
    wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}

}  // namespace

LRESULT CALLBACK Window::StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<Window*>(Control::FromHandle(hwnd));
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  return self->WndProc(msg, wParam, lParam);
}

void Window::CreateWindowOfClass(HWND parent, DWORD style, DWORD exStyle, const Bounds& bounds,
                                 std::wstring_view text) {
  RegisterOnce();
  if (parent) {
    CreateChild(parent, kClassName, style, exStyle, bounds, text);
  } else {
    std::wstring caption(text);
    HWND hwnd = CreateWindowExW(exStyle, kClassName, caption.c_str(), style, bounds.Left,
                                bounds.Top, bounds.Width, bounds.Height, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    Attach(hwnd);
  }
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::StaticProc));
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
