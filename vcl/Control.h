#pragma once
// The base of every control: a thin class over one HWND. Texts cross here between the
// program's code page 932 bytes and the wide Win32 calls.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/Dpi.h"
#include "vcl/TextBytes.h"

namespace k208::vcl {

// A control's events (OnClick, OnChange, OnSelect) run for what the user does. What the
// program sets runs none of them: SetText, SetItemIndex, SetItems, SetChecked and the
// other setters change the control in silence. The one setter that does run an event
// says so in its name: CheckBox::SetCheckedAndNotify runs OnClick when the state changes,
// as the user's click would. Button::Click() is the user's click and runs OnClick.
using Event = std::function<void()>;

// Runs fn; an exception it lets out is shown in the error box instead of crossing the
// window procedure, and the program runs on.
void Guarded(const std::function<void()>& fn) noexcept;
// Within a catch block: shows the exception caught in the error box, as Guarded does.
// For a window procedure, a subclass procedure or a hook, which nothing may cross.
void ShowCaughtError() noexcept;
// Runs an event if set, guarded.
void Raise(const Event& event) noexcept;

struct Bounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const Bounds&) const = default;
};

// The key that "&" marks in a caption, upper case, or 0 ("&&" is a literal "&").
wchar_t MnemonicOf(std::wstring_view caption);
// A character of a WM_SYSCHAR as MnemonicOf gives it.
wchar_t MnemonicKey(WPARAM character);

// A window's whole text.
std::wstring WindowTextOf(HWND hwnd);

// The program's font (AppTraits: face, character set) for every window, at every DPI the
// largest whose full-width character fits the layouts' cell of the design height scaled
// to it and whose glyphs all draw inside that cell, so that every text shows whole within
// its scaled control. Made once per DPI (vcl/WindowFont.cpp).
HFONT WindowFont(int dpi = kDesignDpi);

// While one is alive the window does not repaint; it is redrawn once at the end. Big
// refills go through it.
class RedrawPause {
 public:
  explicit RedrawPause(HWND hwnd);
  ~RedrawPause();
  RedrawPause(const RedrawPause&) = delete;
  RedrawPause& operator=(const RedrawPause&) = delete;

 private:
  HWND hwnd_;
};

class Control {
 public:
  Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  HWND Handle() const { return hwnd_; }
  int Id() const { return id_; }
  // The DPI the control is laid out at: its window's when made, then as ApplyDpi set it.
  int Dpi() const { return dpi_; }

  std::string Name;
  int Tag = 0;

  // Position within the parent's client area.
  void SetBounds(const Bounds& bounds);
  // The window moved to a screen of another DPI: the control takes the font at that DPI
  // and bounds (already at that DPI), and whatever of its own follows them.
  virtual void ApplyDpi(const Bounds& bounds, int dpi);
  Bounds GetBounds() const;
  void SetVisible(bool visible);
  bool Visible() const;
  void SetFocus();
  // True when the keyboard focus is on this control or on a child of it (a combo
  // box's edit field).
  bool Focused() const;

  // The window text as code page 932; setting it runs no event. A text set is
  // given back as the very bytes set for as long as the window shows it unchanged; once
  // the user changed it, each change converts only what it changed.
  std::string Text() const;
  virtual void SetText(std::string_view cp932);

  // WM_COMMAND and WM_NOTIFY whose source is this control, routed by its parent.
  virtual void HandleCommand(WORD code) { (void)code; }
  virtual LRESULT HandleNotify(NMHDR* header) {
    (void)header;
    return 0;
  }

  // The Control behind a window this layer created, or nullptr. Looked up in memory:
  // under Wine a window property is a round trip to the server, at every message.
  static Control* FromHandle(HWND hwnd);
  // Destroys the window (and its children's windows with it); the control is as before
  // it was created, and may be created again.
  void DestroyHandle();

 protected:
  // Creates the window as a child of parent with a unique control id, the window font
  // and a link back to this object. Throws when the window cannot be made: no control
  // goes on without its window.
  void CreateChild(HWND parent, const wchar_t* className, DWORD style, DWORD exStyle,
                   const Bounds& bounds, std::wstring_view text);
  // The same for a top-level window (a form), which has no id or font of its own.
  void CreateTopLevel(const wchar_t* className, DWORD style, DWORD exStyle,
                      const Bounds& bounds, std::wstring_view text);
  // Links a window to this object.
  void Attach(HWND hwnd);
  // The window is gone (WM_NCDESTROY, or destroyed by the system with its parent or
  // owner): the object lets go of it and of every control made in it, and touches none
  // of those handles again, as ATL's OnFinalMessage.
  void Forget();
  // After the control itself showed a text of bytes (a list item it chose): Text gives
  // them back for as long as it shows that.
  void ShowsBytes(std::string_view cp932);
  // After each change of the text by the user: the next change is measured from here.
  void FollowsEdit();
  // The DPI a child of parent is made at: its control's, else the parent window's.
  static int DpiOf(HWND parent);

  HWND hwnd_ = nullptr;
  int id_ = 0;
  int dpi_ = kDesignDpi;

 private:
  void CreateWindowAs(const wchar_t* className, DWORD style, DWORD exStyle, const Bounds& bounds,
                      std::wstring_view text, HWND parent, HMENU id);

  GivenText given_;
  HWND parent_ = nullptr;  // the window it was made in, whose end is its end too
};

// A window whose children are controls of this layer: it routes their notifications
// back to them and paints their background in its own colour.
class Container : public Control {
 public:
  COLORREF Color() const { return color_; }
  void SetColor(COLORREF color);

 protected:
  // Shared handling of the messages every container sees; true when handled.
  bool RouteMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

  COLORREF color_ = RGB(255, 255, 255);
  HBRUSH brush_ = nullptr;

 public:
  ~Container() override;
};

}  // namespace k208::vcl
