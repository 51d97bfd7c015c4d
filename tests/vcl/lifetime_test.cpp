// A window the system destroys (with its parent or owner) is let go by its object at its
// last message: no object holds, or later touches, a handle that no longer is a window.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/CountedTimers.h"
#include "tests/support/RefusedWindows.h"
#include "vcl/Button.h"
#include "vcl/ComboBox.h"
#include "vcl/Form.h"
#include "vcl/RadioGroup.h"
#include "vcl/Timer.h"

namespace k208::vcl {
namespace {

// A palette-like owner with a dialog-like owned form, each with controls and a timer.
struct Windows {
  Form owner;
  Button ownerButton;
  Form owned;
  Panel panel;
  Button button;
  ComboBox combo;
  RadioGroup group;
  std::unique_ptr<Timer> timer;

  Windows() {
    owner.CreateForm(L"owner", 0, 0, 300, 200, {});
    ownerButton.Create(owner.Handle(), {10, 10, 80, 24}, L"button");
    owned.CreateForm(L"owned", 20, 20, 300, 200, {}, owner.Handle());
    panel.Create(owned.Handle(), {0, 0, 200, 100});
    button.Create(panel.Handle(), {10, 10, 80, 24}, L"in panel");
    combo.Create(owned.Handle(), {10, 120, 120, 21});
    group.Create(owned.Handle(), {150, 120, 100, 60}, L"group", {L"one", L"two"}, 1);
    timer = std::make_unique<Timer>(owned);
    timer->SetInterval(1000);
    timer->SetEnabled(true);
  }
  std::vector<const Control*> All() const {
    return {&owner, &ownerButton, &owned, &panel, &button, &combo, &group};
  }
};

TEST(Lifetime, WindowsTheSystemDestroysWithTheirOwnerAreLetGoAndNeverTouchedAgain) {
  auto windows = std::make_unique<Windows>();
  std::vector<HWND> handles;
  for (const Control* control : windows->All()) handles.push_back(control->Handle());
  handles.push_back(windows->combo.EditHandle());
  for (int i = 0; i < windows->group.ItemCount(); ++i)
    handles.push_back(windows->group.ItemHandle(i));

  // As when the palette's window closes: its owned dialog and every child go with it.
  ASSERT_TRUE(DestroyWindow(windows->owner.Handle()));
  for (HWND hwnd : handles) {
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Control::FromHandle(hwnd), nullptr);
  }
  for (const Control* control : windows->All()) EXPECT_EQ(control->Handle(), nullptr);
  EXPECT_EQ(windows->combo.EditHandle(), nullptr);
  EXPECT_EQ(windows->group.ItemCount(), 0);

  // The objects' ends call nothing on the dead handles (the timer died with its window).
  test::CountedTimers counted;
  windows.reset();
  EXPECT_TRUE(test::CountedTimers::Killed.empty());
}

TEST(Lifetime, AControlDestroyedByItsObjectIsForgottenAndMayBeMadeAgain) {
  Form form;
  form.CreateForm(L"form", 0, 0, 300, 200, {});
  ComboBox combo;
  combo.Create(form.Handle(), {10, 10, 120, 21});
  const HWND first = combo.Handle();
  combo.DestroyHandle();
  EXPECT_EQ(combo.Handle(), nullptr);
  EXPECT_EQ(combo.EditHandle(), nullptr);
  EXPECT_EQ(Control::FromHandle(first), nullptr);
  combo.Create(form.Handle(), {10, 10, 120, 21});
  EXPECT_EQ(Control::FromHandle(combo.Handle()), &combo);
  // Its edit field still runs through the box: a typed character reaches the box's text.
  SendMessageW(combo.EditHandle(), WM_CHAR, L'q', 0);
  EXPECT_EQ(combo.Text(), "q");
}

TEST(Lifetime, AComboBoxWithoutItsEditFieldIsAWindowThatCouldNotBeMade) {
  Form form;
  form.CreateForm(L"form", 0, 0, 300, 200, {});
  ComboBox combo;
  test::RefusedWindows refused([](const std::wstring& class_, const std::wstring&) {
    return _wcsicmp(class_.c_str(), L"Edit") == 0;
  });
  EXPECT_THROW(combo.Create(form.Handle(), {10, 10, 120, 21}), std::runtime_error);
  EXPECT_EQ(refused.Refused(), 1);
  EXPECT_EQ(combo.Handle(), nullptr);
  EXPECT_EQ(combo.EditHandle(), nullptr);
}

}  // namespace
}  // namespace k208::vcl
