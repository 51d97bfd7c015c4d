#include "vcl/DialogManager.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/KeptException.h"
#include "vcl/Form.h"

namespace k208::vcl {
namespace {

std::vector<DialogManager*> liveManagers;
HWND focusSeen = nullptr;  // where the focus stood after the last message

bool IsPushButton(HWND hwnd) {
  LRESULT code = SendMessageW(hwnd, WM_GETDLGCODE, 0, 0);
  return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// Draws a push button as the default one or as a plain one, if it is not so already.
void ShowAsDefault(HWND button, bool asDefault) {
  if (!button || !IsWindow(button) || !IsPushButton(button)) return;
  LONG style = GetWindowLongW(button, GWL_STYLE);
  LONG type = asDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  if ((style & BS_TYPEMASK) == type) return;
  SendMessageW(button, BM_SETSTYLE, static_cast<WPARAM>((style & 0xFFFF & ~BS_TYPEMASK) | type),
               TRUE);
}

// A window that can take the focus back: still there, inside the form, shown, enabled.
bool CanRefocus(HWND form, HWND hwnd) {
  return hwnd && IsWindow(hwnd) && IsChild(form, hwnd) && IsWindowVisible(hwnd) &&
         IsWindowEnabled(hwnd);
}

// The first control of ours inside form, in z order, that match accepts.
Control* FindControl(HWND form, const std::function<bool(HWND, Control&)>& match) {
  struct Search {
    const std::function<bool(HWND, Control&)>& match;
    Control* found;
    KeptException failed;
  } search{match, nullptr, {}};
  EnumChildWindows(
      form,
      [](HWND hwnd, LPARAM lParam) CALLBACK -> BOOL {
        auto* s = reinterpret_cast<Search*>(lParam);
        return s->failed.Run(
            [&] {
              Control* control = Control::FromHandle(hwnd);
              if (!control || !s->match(hwnd, *control)) return TRUE;
              s->found = control;
              return FALSE;
            },
            FALSE);
      },
      reinterpret_cast<LPARAM>(&search));
  search.failed.Rethrow();
  return search.found;
}

}  // namespace

DialogManager::DialogManager(Form& form) : form_(form) { liveManagers.push_back(this); }

DialogManager::~DialogManager() { std::erase(liveManagers, this); }

void DialogManager::AfterMessage() {
  // One look per message, however the focus moved (a click, a key, the program). A hook
  // on every message sent would see it sooner, but under Wine each call of a hook is a
  // round trip to the server: it doubled the time a typed key takes.
  HWND focus = GetFocus();
  if (focus == focusSeen) return;
  focusSeen = focus;
  HWND root = focus ? GetAncestor(focus, GA_ROOT) : nullptr;
  for (DialogManager* manager : liveManagers)
    if (root && manager->form_.Handle() == root) manager->FocusMoved(focus);
}

void DialogManager::FocusMoved(HWND to) {
  if (to == form_.Handle()) return;
  focus_ = to;
  Sync();
}

void DialogManager::ForgetFocus() { focus_ = nullptr; }

HWND DialogManager::DefaultButtonHandle() const {
  return form_.DefaultButton ? form_.DefaultButton->Handle() : nullptr;
}

void DialogManager::Sync() {
  HWND form = form_.Handle();
  HWND focus = GetFocus();
  if (!focus || (focus != form && !IsChild(form, focus))) return;
  HWND wanted = focus != form && IsPushButton(focus) ? focus : DefaultButtonHandle();
  // Only these can carry the default look: the one drawn so last, the focus (which
  // IsDialogMessage's Tab restyles under Wine) and the default button.
  for (HWND button : {shown_, focus, DefaultButtonHandle()})
    if (button != wanted && button != form) ShowAsDefault(button, false);
  ShowAsDefault(wanted, true);
  shown_ = wanted;
}

void DialogManager::RestoreFocus() {
  HWND form = form_.Handle();
  HWND target = CanRefocus(form, focus_) ? focus_ : GetNextDlgTabItem(form, nullptr, FALSE);
  if (CanRefocus(form, target)) SetFocus(target);
}

Control* DialogManager::ControlWithId(int id) const {
  return FindControl(form_.Handle(), [id](HWND, Control& control) { return control.Id() == id; });
}

bool DialogManager::PressByMnemonic(WPARAM character) {
  wchar_t key = MnemonicKey(character);
  if (key == 0) return false;
  Control* button = FindControl(form_.Handle(), [key](HWND hwnd, Control&) {
    if (!IsWindowVisible(hwnd) || !IsPushButton(hwnd)) return false;
    int length = GetWindowTextLengthW(hwnd);
    std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
    caption.resize(static_cast<size_t>(GetWindowTextW(hwnd, caption.data(), length + 1)));
    return MnemonicOf(caption) == key;
  });
  if (!button) return false;
  Press(button);
  return true;
}

void DialogManager::Press(Control* control) {
  if (!control || !IsWindowEnabled(control->Handle())) return;
  Guarded([control] { control->HandleCommand(BN_CLICKED); });
}

bool DialogManager::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  HWND form = form_.Handle();
  result = 0;
  switch (msg) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(form, focus)) focus_ = focus;
        return true;
      }
      if (HIWORD(wParam)) return false;  // minimised
      RestoreFocus();
      return true;
    case WM_SETFOCUS:
      // The form itself got the focus (activation, a hidden control's focus given up):
      // it goes on to the control that had it, or the first one.
      RestoreFocus();
      return true;
    case DM_GETDEFID:
      if (form_.DefaultButton) result = MAKELRESULT(form_.DefaultButton->Id(), DC_HASDEFID);
      return true;
    case DM_SETDEFID:
      form_.DefaultButton = ControlWithId(static_cast<int>(wParam));
      Sync();
      result = TRUE;
      return true;
    case WM_NEXTDLGCTL: {
      HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(form, GetFocus(), wParam != 0);
      if (!CanRefocus(form, target)) return true;
      if (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageW(target, EM_SETSEL, 0, -1);
      SetFocus(target);
      return true;
    }
    case WM_COMMAND: {
      // Enter and Esc of IsDialogMessage, and any WM_COMMAND that names a button by its
      // id without its window: the button is pressed where the focus stands.
      if (HIWORD(wParam) != BN_CLICKED) return false;
      Control* source = Control::FromHandle(reinterpret_cast<HWND>(lParam));
      WORD id = LOWORD(wParam);
      if (source && source->Id() == id) return false;  // the control's own notification
      Control* pressed = id == IDOK       ? form_.DefaultButton
                         : id == IDCANCEL ? form_.CancelButton
                                          : ControlWithId(id);
      if (!pressed) return false;
      Press(pressed);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace k208::vcl
