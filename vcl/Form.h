#pragma once
// A top-level window: fixed border, system menu and minimise box, optionally above all
// other windows; closing, modal showing, the default and cancel buttons, timers, and
// the dialog manager's keyboard and focus behaviour (vcl/DialogManager.h).
#include <functional>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "vcl/DialogManager.h"
#include "vcl/Window.h"

namespace k208::vcl {

class Timer;
class Form;

// Sees each message of the loops meant for its form's window or a control in it before
// the dialog keys do (WTL's CMessageFilter), instead of a hook on every message of the
// thread: true when it took the message, which then goes no further.
class MessageFilter {
 public:
  MessageFilter() = default;
  MessageFilter(const MessageFilter&) = delete;
  MessageFilter& operator=(const MessageFilter&) = delete;
  virtual bool PreTranslateMessage(const MSG& msg) = 0;

 protected:
  virtual ~MessageFilter();

 private:
  friend class Form;
  Form* form_ = nullptr;  // the form it is registered with
};

struct FormStyle {
  bool StayOnTop = false;
  COLORREF Color = RGB(255, 255, 255);
};

class Form : public Window {
 public:
  ~Form() override;

  // Created hidden at its design position with the given client size; owner nullptr
  // makes an unowned window.
  void CreateForm(std::wstring_view caption, int left, int top, int clientWidth,
                  int clientHeight, const FormStyle& style, HWND owner = nullptr);

  // Runs OnShow, then shows the window where the user can reach it (KeepReachable) and
  // runs OnShown, unless OnShow asked it to close. Activated, it focuses the first control
  // of the keyboard order.
  void Show();
  // Asks the window to close, as the close box does; OnClose runs once.
  void Close();

  // The outer window's top-left corner, screen pixels.
  int Left() const;
  int Top() const;
  void SetPosition(int left, int top);
  int ClientWidth() const;
  int ClientHeight() const;
  int OuterWidth() const;
  int OuterHeight() const;
  void SetOuterSize(int width, int height);  // keeps the top-left corner
  // The outer size that gives this client size, keeping the top-left corner; an
  // unchanged size is left alone.
  void SetClientSize(int width, int height);
  // A window whose title bar no monitor's work area shows enough of to grab
  // (ReachablePosition) is moved, size kept, onto the nearest one; any other position
  // stays exactly as it is.
  void KeepReachable();

  // Shows the form modally over owner (disabled meanwhile) and returns when it closes.
  void ShowModal(Form& owner);
  bool IsModalRunning() const { return modal_; }

  // Enter presses the focused push button, else DefaultButton; Esc presses
  // CancelButton. Neither moves the focus.
  Control* DefaultButton = nullptr;
  Control* CancelButton = nullptr;

  Event OnShow;
  Event OnShown;  // the window is visible now, to other programs as well
  // The window moved to a screen of another DPI (WM_DPICHANGED): it stands in the
  // system's suggested rectangle, RelayoutAtDpi (the builder's) has laid its controls
  // out anew, then OnDpiChanged runs for what the window arranges itself.
  std::function<void(int dpi)> RelayoutAtDpi;
  Event OnDpiChanged;
  Event OnMoved;  // the window's position changed
  Event OnClose;
  // A main form ends the message loop when it closes.
  bool IsMainForm = false;

  // An item at the end of the window's system menu, below a line; onChoose runs when the
  // user chooses it. The caption is code page 932 and may carry an "&" mnemonic.
  void AddSystemMenuItem(std::string_view cp932Caption, Event onChoose);

  void AddTimer(Timer& timer);
  void RemoveTimer(Timer& timer);

  // The dialog keys (IsDialogMessage) for a message to this form or a control in it;
  // true when the message was handled there.
  bool TranslateDialogMessage(MSG& msg);
  // A filter sees this form's messages from now until it is removed or destroyed; one
  // filter serves one form at a time.
  void AddMessageFilter(MessageFilter& filter);
  void RemoveMessageFilter(MessageFilter& filter);
  // The filters, then the dialog keys; true when one of them took the message.
  bool PreTranslateMessage(MSG& msg);

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void RunCloseStep();
  bool closeRequested_ = false;
  bool closed_ = false;
  bool modal_ = false;
  bool shownOnce_ = false;
  std::map<UINT_PTR, Timer*> timers_;
  std::vector<MessageFilter*> filters_;
  std::vector<std::pair<UINT, Event>> systemMenuItems_;  // command id, what it runs
  DialogManager dialogManager_{*this};
};

// Runs the thread's message loop until WM_QUIT, with dialog-style keyboard handling
// (Tab, arrows, mnemonics, Enter, Esc) for every window of this layer.
int RunMessageLoop();
// Dispatches the messages already queued, as the loop would, and returns.
void ProcessPendingMessages();

}  // namespace k208::vcl
