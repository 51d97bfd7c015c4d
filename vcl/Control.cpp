#include "vcl/Control.h"

#include <commctrl.h>

#include <algorithm>
#include <cwctype>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Cp932.h"
#include "vcl/AppTraits.h"

namespace k208::vcl {
namespace {

// Every control's window and its object, for this layer's one UI thread. A window of
// the layer's own class finds its object in its extra bytes (Window::StaticProc); a
// system control is found here when it notifies its parent.
std::unordered_map<HWND, Control*>& Bound() {
  static std::unordered_map<HWND, Control*> bound;
  return bound;
}
int nextId = 1000;  // clear of IDOK and IDCANCEL

// The window of ours an error box belongs to: the active one, else the first shown and
// enabled (the main form, or the modal dialog over it), else the first at all. Owned, the
// box stays above it and keeps it disabled while open, and it is never an unowned window
// with the program's title that a starting instance would count as a running one.
HWND ErrorBoxOwner() {
  if (HWND active = GetActiveWindow(); Control::FromHandle(active)) return active;
  struct Found {
    HWND Usable = nullptr;
    HWND Any = nullptr;
  } found;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM param) CALLBACK -> BOOL {
        auto& f = *reinterpret_cast<Found*>(param);
        if (!Control::FromHandle(window)) return TRUE;
        if (!f.Any) f.Any = window;
        if (!IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
        f.Usable = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.Usable ? found.Usable : found.Any;
}

}  // namespace

void Guarded(const std::function<void()>& fn) noexcept {
  try {
    fn();
  } catch (...) {
    ShowCaughtError();
  }
}

void ShowCaughtError() noexcept { Traits().ShowCaughtError(ErrorBoxOwner()); }

void Raise(const Event& event) noexcept {
  if (event) Guarded(event);
}

wchar_t MnemonicOf(std::wstring_view caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    if (caption[i + 1] != L'&') return MnemonicKey(caption[i + 1]);
    ++i;  // "&&" is a literal ampersand
  }
  return 0;
}

wchar_t MnemonicKey(WPARAM character) {
  return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(character)));
}

RedrawPause::RedrawPause(HWND hwnd) : hwnd_(hwnd) { SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0); }

RedrawPause::~RedrawPause() {
  SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

Control::~Control() { DestroyHandle(); }

void Control::DestroyHandle() {
  // A window of ours forgets itself at WM_NCDESTROY; a system control here.
  if (HWND hwnd = hwnd_) {
    DestroyWindow(hwnd);
    if (hwnd_ == hwnd) Forget();
  }
}

Control* Control::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  const auto& bound = Bound();
  const auto it = bound.find(hwnd);
  return it == bound.end() ? nullptr : it->second;
}

void Control::Attach(HWND hwnd) {
  if (hwnd_ && hwnd_ != hwnd) Bound().erase(hwnd_);
  hwnd_ = hwnd;
  Bound()[hwnd_] = this;
}

void Control::Forget() {
  const HWND gone = hwnd_;
  if (!gone) return;
  hwnd_ = nullptr;
  auto& bound = Bound();
  bound.erase(gone);
  // The system controls made in it died before it: they see no message of their own.
  std::vector<Control*> children;
  for (const auto& [hwnd, control] : bound)
    if (control->parent_ == gone) children.push_back(control);
  for (Control* child : children) child->Forget();
}

void Control::CreateChild(HWND parent, const wchar_t* className, DWORD style, DWORD exStyle,
                          const Bounds& bounds, std::wstring_view text) {
  // The standard controls of common controls 6, which the manifest asks for.
  static const bool initialised = [] {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)initialised;
  id_ = nextId++;
  dpi_ = DpiOf(parent);
  parent_ = parent;
  CreateWindowAs(className, style | WS_CHILD, exStyle, bounds, text, parent,
                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)));
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(WindowFont(dpi_)), FALSE);
}

int Control::DpiOf(HWND parent) {
  if (const Control* control = FromHandle(parent)) return control->Dpi();
  return DpiOfWindow(parent);
}

void Control::ApplyDpi(const Bounds& bounds, int dpi) {
  dpi_ = dpi;
  if (GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD)
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(WindowFont(dpi_)), TRUE);
  SetBounds(bounds);
}

void Control::CreateTopLevel(const wchar_t* className, DWORD style, DWORD exStyle,
                             const Bounds& bounds, std::wstring_view text) {
  CreateWindowAs(className, style, exStyle, bounds, text, nullptr, nullptr);
}

void Control::CreateWindowAs(const wchar_t* className, DWORD style, DWORD exStyle,
                             const Bounds& bounds, std::wstring_view text, HWND parent,
                             HMENU id) {
  given_ = {};  // made again after a failed build
  std::wstring caption(text);
  // This object rides along as the creation parameter, for a class that binds it at
  // WM_NCCREATE.
  HWND hwnd = CreateWindowExW(exStyle, className, caption.c_str(), style, bounds.Left, bounds.Top,
                              bounds.Width, bounds.Height, parent, id, GetModuleHandleW(nullptr),
                              static_cast<Control*>(this));
  if (!hwnd) {
    Forget();  // bound at WM_NCCREATE to a window that did not stay
    throw std::runtime_error("window not created");
  }
  Attach(hwnd);
}

void Control::SetBounds(const Bounds& b) {
  SetWindowPos(hwnd_, nullptr, b.Left, b.Top, b.Width, b.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

Bounds Control::GetBounds() const {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  HWND parent = GetParent(hwnd_);
  if (parent && (GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD))
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Control::SetVisible(bool visible) { ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE); }
bool Control::Visible() const { return IsWindowVisible(hwnd_) != FALSE; }
void Control::SetFocus() { ::SetFocus(hwnd_); }

bool Control::Focused() const {
  HWND focus = GetFocus();
  return focus && (focus == hwnd_ || IsChild(hwnd_, focus));
}

std::wstring WindowTextOf(HWND hwnd) {
  int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int got = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

std::string Control::Text() const { return given_.For(WindowTextOf(hwnd_)); }

void Control::SetText(std::string_view cp932) {
  SetWindowTextW(hwnd_, Wide(cp932).c_str());
  ShowsBytes(cp932);
}

// What the window shows is read back rather than assumed: it holds a text up to its first
// NUL, and a control may take less than it was given.
void Control::ShowsBytes(std::string_view cp932) { given_.Give(cp932, WindowTextOf(hwnd_)); }

void Control::FollowsEdit() { given_.Follow(WindowTextOf(hwnd_)); }

Container::~Container() {
  if (brush_) DeleteObject(brush_);
}

void Container::SetColor(COLORREF color) {
  color_ = color;
  if (brush_) DeleteObject(brush_);
  brush_ = nullptr;
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

bool Container::RouteMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (msg) {
    case WM_COMMAND: {
      // Only notifications whose id is the sender's own: the dialog manager's IDOK and
      // IDCANCEL carry other windows in lParam.
      HWND source = reinterpret_cast<HWND>(lParam);
      Control* control = Control::FromHandle(source);
      if (control && control->Id() == LOWORD(wParam)) {
        WORD code = HIWORD(wParam);
        Guarded([&] { control->HandleCommand(code); });
        result = 0;
        return true;
      }
      return false;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      Control* control = Control::FromHandle(header->hwndFrom);
      if (!control) return false;
      result = 0;
      Guarded([&] { result = control->HandleNotify(header); });
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: {
      // Labels, check boxes and radio buttons take their container's colour.
      if (!brush_) brush_ = CreateSolidBrush(color_);
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, color_);
      result = reinterpret_cast<LRESULT>(brush_);
      return true;
    }
    case WM_ERASEBKGND: {
      if (!brush_) brush_ = CreateSolidBrush(color_);
      RECT r{};
      GetClientRect(hwnd_, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush_);
      result = 1;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace k208::vcl
