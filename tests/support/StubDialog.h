#pragma once
// A stand-in for the settings dialog beside an in-process palette: opening it runs what
// the test sets, and its position is a plain window's when the test makes one (Window),
// else kept as placed.
#include <functional>

#include "dialog/SettingsDialog.h"
#include "vcl/Form.h"

namespace k208::test {

class StubDialog final : public SettingsDialog {
 public:
  bool Open(vcl::Form&, const CurrentSelection& selection) override {
    Opened = selection;
    return OnOpen ? OnOpen() : false;
  }
  ScreenPoint Position() const override {
    return Window.Handle() ? ScreenPoint{Window.Left(), Window.Top()} : placed_;
  }
  void PlaceAt(ScreenPoint where) override {
    if (Window.Handle())
      Window.SetPosition(where.X, where.Y);
    else
      placed_ = where;
  }
  HWND DialogWindow() const override { return Window.Handle(); }

  // What an opening does; true stands for ＯＫ. Unset: cancelled.
  std::function<bool()> OnOpen;
  CurrentSelection Opened;  // what the latest opening was given
  vcl::Form Window;

 private:
  ScreenPoint placed_;
};

}  // namespace k208::test
