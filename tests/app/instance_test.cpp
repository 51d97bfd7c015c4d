// The single-instance guard with real windows and real k208z.exe processes. These tests
// show windows carrying the program's title, so CTest runs them one at a time.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/Unit1z.h"
#include "platform/Cp932.h"
#include "platform/Screens.h"
#include "platform/StartLock.h"
#include "platform/WinFileAccess.h"
#include "platform/WindowList.h"
#include "settings/FeedbackFile.h"
#include "settings/PresetFile.h"
#include "settings/SettingsFile.h"
#include "settings/Texts.h"
#include "tests/robustness/ForwardingFiles.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/StubDialog.h"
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
  test::StubDialog dialog;
  dialog.Window.CreateForm(kTitle, 500, 400, 300, 200, {});
  dialog.Window.SetVisible(true);
  form.UseSettingsDialog(dialog);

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

// A copy of k208z.exe in a folder of its own, started from there.
class PaletteCopy {
 public:
  PaletteCopy() {
    std::filesystem::copy_file(WindowsPath(K208Z_EXE), Wide(Exe()));
  }
  std::string Exe() const { return folder.Path("k208z.exe"); }
  std::unique_ptr<ChildProcess> Start() const {
    return std::make_unique<ChildProcess>(Wide(Exe()), std::vector<std::wstring>{},
                                          Wide(folder.Dir()));
  }
  // Started, done with its start-up and showing its palette; window stays nullptr when
  // it did not get there.
  std::unique_ptr<ChildProcess> StartShown(HWND& window) const {
    window = nullptr;
    std::unique_ptr<ChildProcess> process = Start();
    if (process->Started()) window = test::ShownPaletteOf(*process);
    return process;
  }
  test::TempFolder folder;
};

TEST(TwoProcesses, TheSecondEndsAtOnceTouchingNothingAndTheFirstStillSavesAtItsClose) {
  PaletteCopy copy;
  const test::TempFolder& folder = copy.folder;
  HWND palette = nullptr;
  std::unique_ptr<ChildProcess> first = copy.StartShown(palette);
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

  std::unique_ptr<ChildProcess> second = copy.Start();
  ASSERT_TRUE(second->Started());
  EXPECT_EQ(second->Ended(), std::optional<DWORD>(0));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"k208.dat", "k208z.dat", "k208z.exe"}));
  EXPECT_EQ(test::ReadFileBytes(folder.Path("k208.dat")), settings);
  EXPECT_EQ(test::ReadFileBytes(folder.Path("k208z.dat")), "not yet saved\r\n");

  RECT where{};
  GetWindowRect(palette, &where);
  PostMessageW(palette, WM_CLOSE, 0, 0);
  EXPECT_EQ(first->Ended(), std::optional<DWORD>(0));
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

// ---- Waits at start ----

// Every window of the process, hidden ones and their controls too.
std::vector<HWND> AllWindowsOf(DWORD processId) {
  struct Search {
    DWORD ProcessId;
    std::vector<HWND> Found;
  } search{processId, {}};
  EnumWindows(
      [](HWND window, LPARAM param) CALLBACK -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid != s.ProcessId) return TRUE;
        s.Found.push_back(window);
        EnumChildWindows(
            window,
            [](HWND child, LPARAM found) CALLBACK -> BOOL {
              reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
              return TRUE;
            },
            reinterpret_cast<LPARAM>(&s.Found));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// What another program saw that sends WM_NULL to every window of a starting palette's
// process, again and again, as a broadcast or a hang check does, while the start waits
// for what the test holds.
struct AnswersAtStart {
  DWORD Slowest = 0;      // ms; the timeout when an answer did not come
  ULONGLONG Watched = 0;  // ms during which the answers were timed
  HWND Palette = nullptr;
};

constexpr DWORD kAnswerTimeout = 1000;
// How long after its windows appear the test lets the palette's start go on.
constexpr ULONGLONG kHeldFor = 2500;

// Answers are timed from the first that comes (the windows are made before the start
// waits, and answer nothing while they are being made) or a second after the windows
// appeared, whichever is sooner, until release() is called kHeldFor after that; then the
// palette is waited for.
AnswersAtStart WatchStart(const ChildProcess& process, const std::function<void()>& release) {
  AnswersAtStart seen;
  const ULONGLONG deadline = GetTickCount64() + 60000;
  std::optional<ULONGLONG> windowsSince, watchingSince;
  bool released = false;
  // Checked before every message: a window that does not answer takes the whole timeout.
  const auto advance = [&](ULONGLONG now) {
    if (!windowsSince) return;
    if (!watchingSince && now - *windowsSince >= 1000) watchingSince = now;
    if (!released && now - *windowsSince >= kHeldFor) {
      if (watchingSince) seen.Watched = now - *watchingSince;
      release();
      released = true;
    }
  };
  while (!(seen.Palette = PaletteWindowOf(process.Id())) && process.Running() &&
         GetTickCount64() < deadline) {
    const std::vector<HWND> windows = AllWindowsOf(process.Id());
    if (!windows.empty() && !windowsSince) windowsSince = GetTickCount64();
    for (HWND window : windows) {
      const ULONGLONG sent = GetTickCount64();
      advance(sent);
      DWORD_PTR result = 0;
      const bool answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL,
                                                kAnswerTimeout, &result) != 0;
      const DWORD took =
          answered ? static_cast<DWORD>(GetTickCount64() - sent) : kAnswerTimeout;
      // A window that went away meanwhile answers nothing and is no fault.
      if (watchingSince && !released && (answered || IsWindow(window)))
        seen.Slowest = std::max(seen.Slowest, took);
      if (answered && !watchingSince) watchingSince = GetTickCount64();
    }
    advance(GetTickCount64());
    Sleep(10);
  }
  if (!released) release();
  return seen;
}

// A file opened by this process with no sharing: the palette finds it held.
class HeldFile {
 public:
  explicit HeldFile(const std::string& path)
      : handle_(CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldFile() { Release(); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Release() {
    if (Held()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

struct HeldAtStartCase {
  const char* Name;
  const char* File;  // held while the palette starts; nullptr: the start lock
};

void PrintTo(const HeldAtStartCase& c, std::ostream* out) { *out << c.Name; }

class HeldAtStart : public ::testing::TestWithParam<HeldAtStartCase> {};

// The palette's windows exist while its start waits for a file or for another start;
// every program that sends them a message waits for their answer meanwhile.
TEST_P(HeldAtStart, EveryWindowOfTheStartingPaletteAnswersWithinAQuarterSecond) {
  const HeldAtStartCase& c = GetParam();
  PaletteCopy copy;
  test::WriteFileBytes(copy.folder.Path("k208z.dat"), ComposePresetFile({100, 100, 200, 200}, {}));
  test::WriteFileBytes(copy.folder.Path("k208.dat"), ComposeSettingsFile({}, {}));
  std::optional<HeldFile> held;
  HANDLE lock = nullptr;
  if (c.File) {
    held.emplace(copy.folder.Path(c.File));
    ASSERT_TRUE(held->Held());
  } else {
    lock = CreateMutexW(nullptr, TRUE, kStartLockName);
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  }

  std::unique_ptr<ChildProcess> palette = copy.Start();
  ASSERT_TRUE(palette->Started());
  const AnswersAtStart seen = WatchStart(*palette, [&] {
    if (held) held->Release();
    if (lock) ReleaseMutex(lock);
  });
  if (lock) CloseHandle(lock);

  ASSERT_NE(seen.Palette, nullptr) << "the palette did not start";
  EXPECT_GE(seen.Watched, 1000u) << "the palette did not wait: nothing was timed";
  EXPECT_LT(seen.Slowest, 250u) << "a window kept a sender waiting";
  PostMessageW(seen.Palette, WM_CLOSE, 0, 0);
  EXPECT_EQ(palette->Ended(), std::optional<DWORD>(0));
}

INSTANTIATE_TEST_SUITE_P(Waits, HeldAtStart,
                         ::testing::Values(HeldAtStartCase{"SettingsFile", "k208.dat"},
                                           HeldAtStartCase{"PresetFile", "k208z.dat"},
                                           HeldAtStartCase{"StartLock", nullptr}),
                         [](const auto& info) { return std::string(info.param.Name); });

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
      [](HWND window, LPARAM param) CALLBACK -> BOOL {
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

// What main() shows when the palette's windows cannot be made: an unowned box with the
// title, open until the user closes it.
TEST(TwoProcesses, AnOpenErrorBoxOfAFailedStartDoesNotRefuseTheNextStart) {
  std::thread failed([] {
    MessageBoxW(nullptr, L"failed", kTitle.c_str(), MB_ICONERROR | MB_OK);
  });
  const ULONGLONG deadline = GetTickCount64() + 30000;
  std::vector<HWND> boxes;
  while ((boxes = VisibleWindowsOf(GetCurrentProcessId(), L"#32770")).empty() &&
         GetTickCount64() < deadline)
    Sleep(10);
  ASSERT_FALSE(boxes.empty()) << "no box";
  const HWND box = boxes.front();
  ASSERT_EQ(WindowCaption(box), text::kTitle);
  ASSERT_EQ(GetWindow(box, GW_OWNER), nullptr);

  PaletteCopy copy;
  HWND palette = nullptr;
  std::unique_ptr<ChildProcess> started = copy.StartShown(palette);
  EXPECT_NE(palette, nullptr) << "the box was taken for a running palette";
  if (palette) PostMessageW(palette, WM_CLOSE, 0, 0);
  EXPECT_EQ(started->Ended(), std::optional<DWORD>(0));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  failed.join();
}

// Lines of a k208.ini whose stamp is later than any start: the next tick adopts text.
std::string FeedbackAdopting(const std::string& text) {
  return ComposeFeedbackFile(CharTypeSizeTable{}, 99999.0, {"", text, "", "0", "0"});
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
      : Process(Wide(folder.Path("k208z.exe")), {}, Wide(folder.Dir())),
        Palette(test::ShownPaletteOf(Process)) {
    if (Palette) Sleep(3000);  // three polls of k208.ini
  }
  ChildProcess Process;
  HWND Palette;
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

// ---- A position saved where no screen shows it ----

RECT PrimaryWorkArea() {
  RECT work{};
  EXPECT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  return work;
}

// A coordinate of a saved position, from the work area's near (left, top) or far (right,
// bottom) edge; and where the palette is to stand on that axis: as saved, or at the
// work area's near or far edge.
enum class Edge { Near, Far };
enum class Placed { AsSaved, AtNear, AtFar };

struct SavedAt {
  Edge From;
  int Offset;
};

int Resolve(SavedAt at, LONG nearEdge, LONG farEdge) {
  return (at.From == Edge::Near ? nearEdge : farEdge) + at.Offset;
}

int Expected(Placed placed, int saved, LONG nearEdge, LONG farEdge, LONG size) {
  switch (placed) {
    case Placed::AtNear:
      return nearEdge;
    case Placed::AtFar:
      return farEdge - size;
    case Placed::AsSaved:
    default:
      return saved;
  }
}

struct OffScreenCase {
  const char* Name;
  SavedAt Left, Top;
  Placed X, Y;
};

void PrintTo(const OffScreenCase& c, std::ostream* out) { *out << c.Name; }

class OffScreen : public ::testing::TestWithParam<OffScreenCase> {};

// The palette (a row, about 1009 × 69 outer pixels) starts where its PresetFile says. Off
// every screen it would be invisible to the user, refuse every further start and write
// the same place back at its close.
TEST_P(OffScreen, ThePaletteShowsOnTheScreenRefusesASecondStartAndSavesWhereItStands) {
  const OffScreenCase& c = GetParam();
  const RECT work = PrimaryWorkArea();
  const int savedLeft = Resolve(c.Left, work.left, work.right);
  const int savedTop = Resolve(c.Top, work.top, work.bottom);
  PaletteCopy copy;
  ASSERT_EQ(SavePresetFile(WinFiles(), copy.folder.Path("k208z.dat"),
                           {savedLeft, savedTop, 300, 200}, SettingsStore{}),
            SaveOutcome::Written);

  HWND palette = nullptr;
  std::unique_ptr<ChildProcess> first = copy.StartShown(palette);
  ASSERT_NE(palette, nullptr);
  RECT where{};
  ASSERT_TRUE(GetWindowRect(palette, &where));
  const LONG width = where.right - where.left, height = where.bottom - where.top;
  EXPECT_EQ(where.left, Expected(c.X, savedLeft, work.left, work.right, width));
  EXPECT_EQ(where.top, Expected(c.Y, savedTop, work.top, work.bottom, height));

  std::unique_ptr<ChildProcess> second = copy.Start();
  ASSERT_TRUE(second->Started());
  EXPECT_EQ(second->Ended(), std::optional<DWORD>(0));
  EXPECT_TRUE(first->Running());

  PostMessageW(palette, WM_CLOSE, 0, 0);
  EXPECT_EQ(first->Ended(), std::optional<DWORD>(0));
  SettingsStore read;
  ReadPositions positions{};
  ASSERT_EQ(LoadPresetFile(WinFiles(), copy.folder.Path("k208z.dat"), read, positions),
            PresetLoad::Read);
  EXPECT_EQ(positions, (ReadPositions{where.left, where.top, 300, 200}))
      << "where it stood; the dialog, never opened, as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Saved, OffScreen,
    ::testing::Values(
        OffScreenCase{"FarBelowAndRight", {Edge::Near, 5000}, {Edge::Near, 5000}, Placed::AtFar,
                      Placed::AtFar},
        OffScreenCase{"FarLeft", {Edge::Near, -3000}, {Edge::Near, 200}, Placed::AtNear,
                      Placed::AsSaved},
        OffScreenCase{"AboveTheTop", {Edge::Near, 200}, {Edge::Near, -200}, Placed::AsSaved,
                      Placed::AtNear},
        // Only the caption buttons would show, which close or minimise but do not drag.
        OffScreenCase{"ItsRightEndAlone", {Edge::Far, -60}, {Edge::Near, 400}, Placed::AtFar,
                      Placed::AsSaved},
        // Partly on the screen, with enough of the title bar to grab: as saved.
        OffScreenCase{"PartlyOffTheLeft", {Edge::Near, -20}, {Edge::Near, 300}, Placed::AsSaved,
                      Placed::AsSaved},
        OffScreenCase{"MostlyOffTheRight", {Edge::Far, -150}, {Edge::Near, 400},
                      Placed::AsSaved, Placed::AsSaved},
        OffScreenCase{"TheTitleBarAtTheBottom", {Edge::Near, 200}, {Edge::Far, -20},
                      Placed::AsSaved, Placed::AsSaved}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- A damaged count ----

// The first list's count "0" damaged into 1048576, in a file of 44 bytes: a list of a
// million empty entries would cost seconds at start and at every key, and the close would
// write the million lines back.
TEST(DamagedCount, ThePaletteStartsWithThatListAndTheLaterOnesEmptyAndSavesThemSo) {
  PaletteCopy copy;
  const std::string path = copy.folder.Path("k208z.dat");
  const std::string damaged =
      test::CrLfLines({"196", "102", "190", "106", "1", "1048576", "0", "0", "0", "0"});
  ASSERT_EQ(damaged.size(), 44u);
  test::WriteFileBytes(path, damaged);

  HWND window = nullptr;
  std::unique_ptr<ChildProcess> palette = copy.StartShown(window);
  ASSERT_NE(window, nullptr);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 417) << "ScreenType, read before the count, is kept: a column";
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(palette->Ended(), std::optional<DWORD>(0));
  EXPECT_EQ(test::ReadFileBytes(path),
            test::CrLfLines({"196", "102", "190", "106", "1", "0", "0", "0", "0", "0"}));
}

}  // namespace
}  // namespace k208
