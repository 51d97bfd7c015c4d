#pragma once
// A palette started as the program starts it, but hidden and in a folder of its own;
// its files go through a fault-injecting, call-counting decorator over the Windows
// access unless a test hands it another access.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/Unit1z.h"
#include "platform/WinFileAccess.h"
#include "settings/SettingsFile.h"
#include "tests/support/FaultyFiles.h"
#include "tests/support/StubDialog.h"
#include "tests/support/TempFolder.h"

namespace k208::robustness {

// Public, so that tables of faults outside the fixture can reach its files.
class PaletteFixture : public ::testing::Test {
 public:
  static constexpr double kStart = 45000.5;  // the clock at start-up

  TForm1& Start(FileAccess* access = nullptr) {
    PaletteEnvironment env;
    env.ExePath = folder.Path("k208z.exe");
    env.Now = [this] { return now; };
    env.CountWindows = [](std::string_view, std::span<const HWND>) { return 0; };
    env.Files = access ? access : &files;
    env.WindowsFolder = "C:\\WINDOWS";
    env.Store = &store;
    // The waits of the start and the close are counted, not slept; the clock of how long
    // k208.dat stays behind is set by the test.
    env.WaitWhileHeld.Sleep = [this](std::chrono::milliseconds pause) { heldFor += pause; };
    env.WaitAtClose.Sleep = [this](std::chrono::milliseconds pause) {
      closeWaited += pause;
      if (OnCloseWait) OnCloseWait();
    };
    env.Steady = [this] { return steady; };
    env.TellUser = [this](std::string_view text, HWND) { told.emplace_back(text); };
    form = std::make_unique<TForm1>(env);
    form->FormShow();
    return *form;
  }

  // The palette's one tick; after every tick it polls again a second later.
  void Tick() {
    form->Timer1Timer();
    EXPECT_TRUE(form->Timer1.Enabled());
    EXPECT_EQ(form->Timer1.Interval(), 1000u);
  }

  // As the user types into the text content box: each character reaches its edit field.
  void Type(std::wstring_view keys) {
    for (wchar_t key : keys) SendMessageW(form->ComboBox2.EditHandle(), WM_CHAR, key, 0);
  }

  // What k208.dat holds when the palette's choice reached it.
  std::string Current() const { return ComposeSettingsFile(form->Selection, store); }

  test::TempFolder folder;
  const std::string settingsPath = folder.Path("k208.dat");
  const std::string feedbackPath = folder.Path("k208.ini");
  const std::string presetPath = folder.Path("k208z.dat");
  test::FaultyFiles files{WinFiles()};
  SettingsStore store;
  double now = kStart;
  std::chrono::steady_clock::time_point steady{};
  std::chrono::milliseconds heldFor{0};
  std::chrono::milliseconds closeWaited{0};
  std::function<void()> OnCloseWait;  // after each pause of the close
  std::vector<std::string> told;      // what the close told the user
  test::StubDialog dialog;            // given to the palette by the tests that open it
  std::unique_ptr<TForm1> form;
};

}  // namespace k208::robustness
