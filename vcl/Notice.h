#pragma once
// A notice at a form's edge: a strip that tells the user something without asking for
// anything. It never takes the focus or the activation, takes no input, and is owned by
// the form, so it goes with it (minimised, closed) and is no top-level window of the
// program's own in other programs' eyes. Its window text is the text it shows.
#include <string_view>

#include "vcl/Window.h"

namespace k208::vcl {

class Form;

class Notice : public Window {
 public:
  // Shows cp932 (lines apart by CR LF) just below owner, as wide as owner or as its
  // longest line needs, or just above owner where below would leave owner's monitor.
  // Made at first use.
  void ShowBeside(Form& owner, std::string_view cp932);
  void Hide();
  bool Showing() const;
  // Back at owner's edge, after owner moved or changed its size.
  void Follow(Form& owner);

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Place(Form& owner);
};

}  // namespace k208::vcl
