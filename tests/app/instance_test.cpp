// The single-instance guard with real windows and real k208z.exe processes. These tests
// show windows carrying the program's title, so CTest runs them one at a time.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/Unit1z.h"
#include "platform/Cp932.h"
#include "platform/WinFileAccess.h"
#include "platform/WindowList.h"
#include "settings/PresetFile.h"
#include "settings/SettingsFile.h"
#include "settings/Texts.h"
#include "tests/robustness/ForwardingFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "vcl/Form.h"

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

// ---- Beside a running palette ----

// Visible top-level windows of the process, owned ones included: its palette and any box
// it shows.
std::vector<HWND> VisibleWindowsOf(DWORD processId, const wchar_t* className = nullptr) {
  struct Search {
    DWORD ProcessId;
    const wchar_t* ClassName;
    std::vector<HWND> Found;
  } search{processId, className, {}};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        wchar_t name[64] = L"";
        GetClassNameW(window, name, 64);
        if (pid == s.ProcessId && IsWindowVisible(window) &&
            (!s.ClassName || std::wstring_view(name) == s.ClassName))
          s.Found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// Lines of a k208.ini whose stamp is later than any start: the next tick adopts text.
std::string FeedbackAdopting(const std::string& text) {
  std::vector<std::string> lines(40, "0");
  lines.resize(46);
  for (const char* value : {"99999", "", "", "", "0", "0"}) lines.push_back(value);
  lines[48] = text;
  return test::CrLfLines(lines);
}

// ---- Hostile lengths ----

size_t PeakWorkingSet(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  return GetProcessMemoryInfo(process, &counters, sizeof counters) ? counters.PeakWorkingSetSize
                                                                  : 0;
}

// The palette of a k208z.exe started in folder, once it has run three ticks.
struct RunningPalette {
  explicit RunningPalette(const test::TempFolder& folder)
      : Process(Wide(folder.Path("k208z.exe")), {}, Wide(folder.Dir())) {
    const ULONGLONG deadline = GetTickCount64() + 60000;
    while (!(Palette = PaletteWindowOf(Process.Id())) && Process.Running() &&
           GetTickCount64() < deadline)
      Sleep(10);
    if (Palette) Sleep(3000);  // three polls of k208.ini
  }
  ChildProcess Process;
  HWND Palette = nullptr;
};

TEST(HostileLengths, ALineWithoutEndInAnyFileCostsNoMemoryShowsNoBoxAndThePaletteRunsOn) {
  constexpr size_t kLine = 50u << 20;
  const std::string endless(kLine, 'x');
  size_t baseline = 0;
  {
    test::TempFolder folder;
    std::filesystem::copy_file(WindowsPath(K208Z_EXE), Wide(folder.Path("k208z.exe")));
    RunningPalette run(folder);
    ASSERT_NE(run.Palette, nullptr);
    baseline = PeakWorkingSet(run.Process.Handle());
    ASSERT_GT(baseline, 0u);
    PostMessageW(run.Palette, WM_CLOSE, 0, 0);
    ASSERT_EQ(run.Process.Ended(), std::optional<DWORD>(0));
  }

  struct Case {
    const char* file;
    std::string bytes;
  };
  const Case cases[] = {
      {"k208.ini", endless},
      {"k208.dat", std::string(text::kSettingsHeader) + "\r\n" + endless},
      {"k208z.dat", "0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n" + endless},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::TempFolder folder;
    std::filesystem::copy_file(WindowsPath(K208Z_EXE), Wide(folder.Path("k208z.exe")));
    test::WriteFileBytes(folder.Path(c.file), c.bytes);
    RunningPalette run(folder);
    ASSERT_NE(run.Palette, nullptr);
    EXPECT_EQ(VisibleWindowsOf(run.Process.Id()), std::vector<HWND>{run.Palette})
        << "a box or another window beside the palette";
    EXPECT_LT(PeakWorkingSet(run.Process.Handle()), baseline + (16u << 20))
        << "baseline " << baseline;
    if (std::string_view(c.file) == "k208.dat") {
      EXPECT_FALSE(std::filesystem::exists(Wide(folder.Path(c.file)))) << "damage is removed";
    }

    // Refused by the palette alone, which runs on.
    ChildProcess second(Wide(folder.Path("k208z.exe")), {}, Wide(folder.Dir()));
    EXPECT_EQ(second.Ended(), std::optional<DWORD>(0));
    EXPECT_TRUE(run.Process.Running());
    if (std::string_view(c.file) == "k208.ini") {
      // Still polling: a sound file after the damaged one is taken over.
      test::WriteFileBytes(folder.Path("k208.ini"), FeedbackAdopting("adopted"));
      const ULONGLONG deadline = GetTickCount64() + 30000;
      std::string settings;
      while (GetTickCount64() < deadline &&
             (settings = std::filesystem::exists(Wide(folder.Path("k208.dat")))
                             ? test::ReadFileBytes(folder.Path("k208.dat"))
                             : "")
                     .find("\r\nadopted\r\n") == std::string::npos)
        Sleep(50);
      EXPECT_NE(settings.find("\r\nadopted\r\n"), std::string::npos);
    }
    PostMessageW(run.Palette, WM_CLOSE, 0, 0);
    EXPECT_EQ(run.Process.Ended(), std::optional<DWORD>(0));
  }
}

// ---- Error boxes ----

// Saves that throw, as an allocation beyond the system's memory would; polls of the
// FeedbackFile counted as they come.
class ThrowingSaves final : public robustness::ForwardingFiles {
 public:
  using ForwardingFiles::ForwardingFiles;
  std::optional<FileStamp> Stamp(const std::filesystem::path& path) override {
    ++Stamps;
    return inner_.Stamp(path);
  }
  std::unique_ptr<FileWriter> CreateTemp(const std::filesystem::path&,
                                         std::filesystem::path&) override {
    throw std::runtime_error("out of memory");
  }
  std::atomic<int> Stamps{0};
};

TEST(ErrorBox, ATicksErrorBoxBelongsToThePaletteCountsForNoGuardAndHoldsTheTicksBack) {
  test::TempFolder folder;
  test::WriteFileBytes(folder.Path("k208.ini"), FeedbackAdopting("adopted"));
  SettingsStore store;
  ThrowingSaves files(WinFiles());
  PaletteEnvironment env = PaletteEnvironment::Default();
  env.ExePath = folder.Path("k208z.exe");
  env.Files = &files;
  env.Store = &store;
  TForm1 palette(env);
  palette.Show();
  ASSERT_TRUE(palette.Visible());

  // The first tick adopts the feedback; its save throws, and the box stays open for three
  // ticks' time while the watcher looks at it from outside the palette's thread.
  struct Seen {
    HWND Box = nullptr;
    HWND Owner = nullptr;
    int Counted = -1;
    int StampsAtOpen = 0;
    int StampsBeforeClose = 0;
  } seen;
  std::atomic<bool> closed{false};
  std::thread watcher([&] {
    const ULONGLONG deadline = GetTickCount64() + 30000;
    std::vector<HWND> boxes;
    while ((boxes = VisibleWindowsOf(GetCurrentProcessId(), L"#32770")).empty() &&
           GetTickCount64() < deadline)
      Sleep(10);
    if (!boxes.empty()) {
      seen.Box = boxes.front();
      seen.Owner = GetWindow(seen.Box, GW_OWNER);
      const HWND own[] = {palette.Handle()};
      seen.Counted = CountCaptionedWindows(text::kTitle, own);
      seen.StampsAtOpen = files.Stamps;
      Sleep(3000);
      seen.StampsBeforeClose = files.Stamps;
      PostMessageW(seen.Box, WM_COMMAND, IDOK, 0);
    }
    closed = true;
  });
  // The program's message loop, until the box has closed and a tick has come after it.
  const ULONGLONG deadline = GetTickCount64() + 60000;
  while (!(closed && files.Stamps > seen.StampsBeforeClose) && GetTickCount64() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    vcl::ProcessPendingMessages();
  }
  watcher.join();

  ASSERT_NE(seen.Box, nullptr) << "no error box";
  EXPECT_EQ(seen.Owner, palette.Handle());
  EXPECT_EQ(seen.Counted, 0) << "a starting instance would take the box for a running one";
  EXPECT_EQ(seen.StampsBeforeClose, seen.StampsAtOpen) << "ticks ran while the box was open";
  EXPECT_GT(files.Stamps, seen.StampsBeforeClose) << "polling goes on once it is closed";
}

}  // namespace
}  // namespace k208
