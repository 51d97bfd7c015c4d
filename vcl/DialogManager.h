#pragma once
// What the Windows dialog manager does for a dialog, done once for every form of this
// layer (whose windows are not of the dialog class, so DefDlgProc does none of it):
// - the focused control is kept while the form is inactive and focused again when it is
//   activated; at each showing the first control of the keyboard order takes the focus;
// - the default push button (DM_GETDEFID / DM_SETDEFID) is drawn as the default
//   (BS_DEFPUSHBUTTON) unless another push button has the focus, which is then drawn as
//   the default while it has it. IsDialogMessage's Enter then presses the focused push
//   button, and the default one from any other control;
// - a button is pressed by Enter, Esc, its Alt mnemonic or a WM_COMMAND naming its id
//   without taking the focus, so the control that had it keeps it.
#include "vcl/Control.h"

namespace k208::vcl {

class Form;

class DialogManager {
 public:
  explicit DialogManager(Form& form);
  ~DialogManager();
  DialogManager(const DialogManager&) = delete;
  DialogManager& operator=(const DialogManager&) = delete;

  // The form's messages that belong to the dialog manager; true when handled.
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Alt with a push button's mnemonic key presses that button; true when one did.
  bool PressByMnemonic(WPARAM character);
  // Forgets the focused control: the next activation focuses the first control.
  void ForgetFocus();
  // Called by the message loops after each message: follows the focus into the forms
  // (and draws the default again after Wine's Tab, which restyles push buttons itself).
  static void AfterMessage();

 private:
  // Draws the right push button as default, for where the focus is now.
  void Sync();
  void FocusMoved(HWND to);
  void RestoreFocus();
  HWND DefaultButtonHandle() const;
  // Runs a button's click as Enter or Esc does: no focus change, not when disabled.
  void Press(Control* control);
  Control* ControlWithId(int id) const;

  Form& form_;
  HWND focus_ = nullptr;  // the last focused window inside the form
  HWND shown_ = nullptr;  // the push button drawn as the default one
};

}  // namespace k208::vcl
