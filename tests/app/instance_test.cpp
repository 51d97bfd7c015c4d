// The single-instance guard with real windows and real k208z.exe processes. These tests
// show windows carrying the program's title, so CTest runs them one at a time.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Unit1z.h"
#include "platform/Cp932.h"
#include "platform/WinFileAccess.h"
#include "platform/WindowList.h"
#include "settings/PresetFile.h"
#include "settings/SettingsFile.h"
#include "settings/Texts.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace k208 {
namespace {

const std::wstring kTitle = Wide(text::kTitle);

TEST(Guard, AnInstanceLeavesOutItsOwnWindowsAndCountsItselfOnce) {
  test::TempFolder folder;
  SettingsStore store;
  PaletteEnvironment env = PaletteEnvironment::Default();
  env.ExePath = folder.Path("k208z.exe");
  env.Files = &WinFiles();
  env.Store = &store;
  TForm1 form(env);
  // Its dialog visible and unowned as well: still one of its own windows.
  vcl::Form dialog;
  dialog.CreateForm(kTitle, 500, 400, 300, 200, {});
  dialog.SetVisible(true);
  form.SetDialog(&dialog);

  form.Show();
  ASSERT_TRUE(form.Visible());
  EXPECT_EQ(form.TwinCount, 1);
  form.CountTwinWindows();
  EXPECT_EQ(form.TwinCount, 1);

  // Another program's window with exactly the title counts.
  vcl::Form other;
  other.CreateForm(kTitle, 10, 10, 100, 50, {});
  other.SetVisible(true);
  form.CountTwinWindows();
  EXPECT_EQ(form.TwinCount, 2);
}

using test::ChildProcess;
using test::PaletteWindowOf;
using test::WindowsPath;

TEST(TwoProcesses, TheSecondEndsAtOnceTouchingNothingAndTheFirstStillSavesAtItsClose) {
  test::TempFolder folder;
  const std::string exe = folder.Path("k208z.exe");
  std::filesystem::copy_file(WindowsPath(K208Z_EXE), Wide(exe));
  const std::wstring dir = Wide(folder.Dir());

  ChildProcess first(Wide(exe), {}, dir);
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(first.Idle());
  const HWND palette = PaletteWindowOf(first.Id());
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"k208z.exe"});

  // Files the second one would change if it read or saved anything: a SettingsFile that
  // fails to read (it would be deleted) and a PresetFile (it would be rewritten).
  CurrentSelection selection;
  SettingsStore values;
  values.ImageWidth = 123.25;
  std::string settings = ComposeSettingsFile(selection, values);
  settings.replace(settings.find("123.25"), 6, "1e400");
  test::WriteFileBytes(folder.Path("k208.dat"), settings);
  test::WriteFileBytes(folder.Path("k208z.dat"), "not yet saved\r\n");

  ChildProcess second(Wide(exe), {}, dir);
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.Ended(), std::optional<DWORD>(0));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"k208.dat", "k208z.dat", "k208z.exe"}));
  EXPECT_EQ(test::ReadFileBytes(folder.Path("k208.dat")), settings);
  EXPECT_EQ(test::ReadFileBytes(folder.Path("k208z.dat")), "not yet saved\r\n");

  RECT where{};
  GetWindowRect(palette, &where);
  PostMessageW(palette, WM_CLOSE, 0, 0);
  EXPECT_EQ(first.Ended(), std::optional<DWORD>(0));
  SettingsStore read;
  ReadPositions positions{};
  EXPECT_EQ(LoadPresetFile(WinFiles(), folder.Path("k208z.dat"), read, positions),
            PresetLoad::Read);
  EXPECT_EQ(positions[0], where.left);
  EXPECT_EQ(positions[1], where.top);
}

// The palettes the processes show once each has either shown its palette or ended, or
// nothing when one of them did neither within the time.
std::optional<std::vector<HWND>> PalettesOnceDecided(const std::vector<ChildProcess*>& processes) {
  const ULONGLONG deadline = GetTickCount64() + 60000;
  for (;;) {
    std::vector<HWND> palettes;
    bool decided = true;
    for (const ChildProcess* process : processes) {
      if (const HWND palette = PaletteWindowOf(process->Id())) {
        palettes.push_back(palette);
      } else if (process->Running()) {
        decided = false;
      }
    }
    if (decided) return palettes;
    if (GetTickCount64() > deadline) return std::nullopt;
    Sleep(10);
  }
}

TEST(TwoProcesses, OfTwoStartedAtTheSameMomentExactlyOneRuns) {
  // Every other pair starts the second from a copy in another folder: only the title
  // counts, not where the program lies.
  test::TempFolder folder, otherFolder;
  const std::string exe = folder.Path("k208z.exe"), otherExe = otherFolder.Path("k208z.exe");
  std::filesystem::copy_file(WindowsPath(K208Z_EXE), Wide(exe));
  std::filesystem::copy_file(WindowsPath(K208Z_EXE), Wide(otherExe));
  // Lists of some size make a start take longer between its count and its palette
  // showing, as the user's own lists do.
  SettingsStore lists;
  for (PresetList* list : lists.Lists())
    for (int i = 0; i < 5000; ++i) list->Entries.push_back("entry " + std::to_string(i));
  const std::string presets = ComposePresetFile({100, 100, 200, 200}, lists);
  test::WriteFileBytes(folder.Path("k208z.dat"), presets);
  test::WriteFileBytes(otherFolder.Path("k208z.dat"), presets);

  for (int pair = 0; pair < 10; ++pair) {
    const bool sameFolder = pair % 2 == 0;
    ChildProcess first(Wide(exe), {}, Wide(folder.Dir()));
    ChildProcess second(Wide(sameFolder ? exe : otherExe), {},
                        Wide(sameFolder ? folder.Dir() : otherFolder.Dir()));
    ASSERT_TRUE(first.Started() && second.Started());
    const std::optional<std::vector<HWND>> palettes = PalettesOnceDecided({&first, &second});
    ASSERT_TRUE(palettes) << "pair " << pair << ": a start neither ran nor ended";
    EXPECT_EQ(palettes->size(), 1u)
        << "pair " << pair << (sameFolder ? ", one folder" : ", two folders");
    for (HWND palette : *palettes) PostMessageW(palette, WM_CLOSE, 0, 0);
    EXPECT_EQ(first.Ended(), std::optional<DWORD>(0));
    EXPECT_EQ(second.Ended(), std::optional<DWORD>(0));
  }
}

}  // namespace
}  // namespace k208
