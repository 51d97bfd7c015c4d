#pragma once
// All the palette knows of its settings dialog: it opens it with its current choice and
// learns whether ＯＫ ended it (the store then holds what the dialog set), and it moves
// the dialog to the position the PresetFile gives and saves where it stands.
#include <windows.h>

#include "platform/Screens.h"
#include "settings/Unit2z.h"

namespace k208 {

namespace vcl {
class Form;
}

class SettingsDialog {
 public:
  virtual ~SettingsDialog() = default;

  // Shows the dialog modally over palette, its entry fields showing the texts of
  // selection, and returns when it has closed: true for ＯＫ.
  virtual bool Open(vcl::Form& palette, const CurrentSelection& selection) = 0;
  // The outer window's top-left corner; before the dialog has a window, where it will
  // open.
  virtual ScreenPoint Position() const = 0;
  virtual void PlaceAt(ScreenPoint where) = 0;
  // Its window, or nullptr before the first opening: one of the palette's own, which the
  // single-instance guard leaves out.
  virtual HWND DialogWindow() const = 0;
};

}  // namespace k208
