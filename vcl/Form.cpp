#include "vcl/Form.h"

#include <algorithm>

#include "platform/Cp932.h"
#include "platform/Screens.h"
#include "vcl/AppTraits.h"
#include "vcl/Timer.h"

namespace k208::vcl {
namespace {

constexpr DWORD kFormStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// One message of the loops: dialog-style keys for the top-level window of this layer
// that it is for, else translated and dispatched as usual; then the focus followed.
void Dispatch(MSG& msg) {
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  auto* form = root ? dynamic_cast<Form*>(Control::FromHandle(root)) : nullptr;
  if (!form || !form->PreTranslateMessage(msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  DialogManager::AfterMessage();
  Timer::RetryRefused();
}


// The outer rectangle; for a minimised window the one it returns to, since its own
// rectangle then stands far off the screen (-32000).
RECT OuterRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  if (!IsIconic(hwnd)) return r;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(hwnd, &placement)) return r;
  r = placement.rcNormalPosition;
  // Work-area coordinates, unless a tool window: shift by the work area's offset.
  if (!(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTOPRIMARY), &monitor))
      OffsetRect(&r, monitor.rcWork.left - monitor.rcMonitor.left,
                 monitor.rcWork.top - monitor.rcMonitor.top);
  }
  return r;
}

}  // namespace

MessageFilter::~MessageFilter() {
  if (form_) form_->RemoveMessageFilter(*this);
}

Form::~Form() {
  for (MessageFilter* filter : filters_) filter->form_ = nullptr;
  // A window already destroyed took its timers with it.
  if (hwnd_)
    for (auto& [id, timer] : timers_) SystemTimerCalls().Kill(hwnd_, id);
}

void Form::AddMessageFilter(MessageFilter& filter) {
  if (filter.form_ == this) return;
  if (filter.form_) filter.form_->RemoveMessageFilter(filter);
  filter.form_ = this;
  filters_.push_back(&filter);
}

void Form::RemoveMessageFilter(MessageFilter& filter) {
  if (filter.form_ != this) return;
  filter.form_ = nullptr;
  std::erase(filters_, &filter);
}

bool Form::PreTranslateMessage(MSG& msg) {
  // By index: a filter may add or remove filters as it acts.
  try {
    for (size_t i = 0; i < filters_.size(); ++i)  // NOLINT(modernize-loop-convert): see above
      if (filters_[i]->PreTranslateMessage(msg)) return true;
    return TranslateDialogMessage(msg);
  } catch (...) {
    ShowCaughtError();
    return true;
  }
}

void Form::CreateForm(std::wstring_view caption, int left, int top, int clientWidth,
                      int clientHeight, const FormStyle& style, HWND owner) {
  color_ = style.Color;
  DWORD exStyle = WS_EX_CONTROLPARENT | (style.StayOnTop ? WS_EX_TOPMOST : 0);
  RECT r{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&r, kFormStyle, FALSE, exStyle);
  CreateWindowOfClass(nullptr, kFormStyle, exStyle,
                      {left, top, r.right - r.left, r.bottom - r.top}, caption);
  dpi_ = DpiOfWindow(hwnd_);
  if (owner) SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  // The caption's system menu offers no size or maximise.
  HMENU menu = GetSystemMenu(hwnd_, FALSE);
  if (menu) {
    DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
    DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
  }
}

void Form::Show() {
  dialogManager_.ForgetFocus();
  if (!shownOnce_) {
    shownOnce_ = true;
    Raise(OnShow);
    if (closeRequested_) return;
  } else {
    Raise(OnShow);
  }
  KeepReachable();
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  Raise(OnShown);
}

void Form::Close() {
  closeRequested_ = true;
  PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

int Form::Left() const { return OuterRect(hwnd_).left; }

int Form::Top() const { return OuterRect(hwnd_).top; }

void Form::SetPosition(int left, int top) {
  SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Form::ClientWidth() const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  return r.right;
}

int Form::ClientHeight() const {
  RECT r{};
  GetClientRect(hwnd_, &r);
  return r.bottom;
}

int Form::OuterWidth() const {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  return r.right - r.left;
}

int Form::OuterHeight() const {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  return r.bottom - r.top;
}

void Form::SetOuterSize(int width, int height) {
  SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetClientSize(int width, int height) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  if (client.right == width && client.bottom == height) return;
  // The frame as the window has it, which the system sizes to the window's DPI.
  SetOuterSize(width + OuterWidth() - client.right, height + OuterHeight() - client.bottom);
}

void Form::KeepReachable() {
  if (IsIconic(hwnd_)) return;  // its rectangle is then the system's place for icons
  RECT outer{};
  GetWindowRect(hwnd_, &outer);
  POINT client{0, 0};
  ClientToScreen(hwnd_, &client);
  const ScreenPoint placed =
      ReachablePosition({outer.left, outer.top, outer.right, outer.bottom},
                        static_cast<int>(client.y - outer.top), MonitorWorkAreas());
  if (placed != ScreenPoint{outer.left, outer.top}) SetPosition(placed.X, placed.Y);
}

void Form::ShowModal(Form& owner) {
  closeRequested_ = false;
  closed_ = false;
  modal_ = true;
  EnableWindow(owner.Handle(), FALSE);
  Show();
  MSG msg;
  bool quit = false;
  while (modal_) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      quit = true;
      break;
    }
    Dispatch(msg);
  }
  modal_ = false;
  EnableWindow(owner.Handle(), TRUE);
  ShowWindow(hwnd_, SW_HIDE);
  SetActiveWindow(owner.Handle());
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
}

bool Form::TranslateDialogMessage(MSG& msg) {
  // A push button's mnemonic: pressed without Wine's move of the focus onto it.
  if (msg.message == WM_SYSCHAR && dialogManager_.PressByMnemonic(msg.wParam)) return true;
  return IsDialogMessageW(hwnd_, &msg) != FALSE;
}

void Form::AddTimer(Timer& timer) { timers_[timer.Id()] = &timer; }
void Form::RemoveTimer(Timer& timer) { timers_.erase(timer.Id()); }

void Form::RunCloseStep() {
  if (closed_) return;
  closed_ = true;
  Raise(OnClose);
}

void Form::AddSystemMenuItem(std::string_view cp932Caption, Event onChoose) {
  // The system's own commands are 0xF000 and above; the low four bits are its own too.
  const UINT id = 0x100 + 0x10 * static_cast<UINT>(systemMenuItems_.size());
  HMENU menu = GetSystemMenu(hwnd_, FALSE);
  if (!menu) return;
  if (systemMenuItems_.empty()) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, id, Wide(cp932Caption).c_str());
  systemMenuItems_.emplace_back(id, std::move(onChoose));
}

LRESULT Form::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT handled = 0;
  if (dialogManager_.HandleMessage(msg, wParam, lParam, handled)) return handled;
  switch (msg) {
    case WM_TIMER: {
      // Not while an error box is open: the tick would run beside the handler whose
      // error the box shows, and a tick's own error would open one box a second.
      if (Traits().ErrorBoxOpen()) return 0;
      // Nor while its timer is held: a change is being made.
      auto it = timers_.find(wParam);
      if (it != timers_.end() && !it->second->IsHeld()) Raise(it->second->OnTimer);
      return 0;
    }
    case WM_CLOSE:
      RunCloseStep();
      if (modal_) {
        modal_ = false;
        ShowWindow(hwnd_, SW_HIDE);
      } else if (IsMainForm) {
        DestroyWindow(hwnd_);
      } else {
        ShowWindow(hwnd_, SW_HIDE);
      }
      return 0;
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wParam);
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      if (RelayoutAtDpi) Guarded([this] { RelayoutAtDpi(dpi_); });
      Raise(OnDpiChanged);
      return 0;
    }
    case WM_MOVE:
      Raise(OnMoved);
      break;
    case WM_SYSCOMMAND:
      for (const auto& [id, onChoose] : systemMenuItems_) {
        if ((wParam & 0xFFF0) != id) continue;
        Raise(onChoose);
        return 0;
      }
      break;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // The session ends without WM_CLOSE: the close step must still run.
      if (wParam && IsMainForm) RunCloseStep();
      return 0;
    case WM_DESTROY:
      if (IsMainForm) PostQuitMessage(0);
      break;
    default:
      break;
  }
  return Window::WndProc(msg, wParam, lParam);
}

int RunMessageLoop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) Dispatch(msg);
  return static_cast<int>(msg.wParam);
}

void ProcessPendingMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    Dispatch(msg);
  }
}

}  // namespace k208::vcl
