#pragma once
// A container window of our own class: forms, panels and pages derive from it and see
// their messages through WndProc.
#include "vcl/Control.h"

namespace k208::vcl {

class Window : public Container {
 protected:
  // The messages of this window, from WM_NCCREATE on; the default routes children's
  // notifications and paints the background.
  virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
  // Creates a window of the program's shared class (AppTraits::WindowClass), or of a
  // class of this layer's own by that name (other programs tell such windows apart by it);
  // parent nullptr makes it top-level. Throws when the window cannot be made.
  void CreateWindowOfClass(HWND parent, DWORD style, DWORD exStyle, const Bounds& bounds,
                           std::wstring_view text, const wchar_t* className = nullptr);

 private:
  static constexpr int kSelfOffset = 0;  // in the window's extra bytes
  // Registered at first use, with this layer's window procedure.
  static const wchar_t* Registered(const wchar_t* className);
  // The class's one window procedure: it binds the object at WM_NCCREATE and hands it
  // every message from then on.
  static LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // StaticProc's work; what it lets out StaticProc shows in the error box.
  static LRESULT Deliver(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

// A child container with a raised one-pixel edge and no caption; keyboard navigation
// passes through it.
class Panel : public Window {
 public:
  void Create(HWND parent, const Bounds& bounds, COLORREF color = RGB(255, 255, 255),
              bool raisedEdge = true);

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  bool raisedEdge_ = true;
};

}  // namespace k208::vcl
