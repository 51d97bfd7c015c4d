// The real k208z.exe as a process of its own, started beside k208_peer.exe holding one of
// its files: k208.dat and the PresetFile held at start, and temporary files left by a save
// whose process was ended. These show windows with the program's title, so CTest runs them one at a time.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "settings/PresetFile.h"
#include "settings/SettingsFile.h"
#include "settings/Texts.h"
#include "tests/robustness/PeerProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Sjis.h"
#include "tests/support/TempFolder.h"

namespace k208::robustness {
namespace {

using test::ChildProcess;
using test::PaletteWindowOf;
using test::ReadFileBytes;
using test::ShownPaletteOf;
using test::Sjis;
using test::WriteFileBytes;
using Names = std::vector<std::string>;

// Polls until done() holds; false when it did not within the time.
bool WaitUntil(const std::function<bool()>& done, DWORD milliseconds = 20000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Sleep(20);
  }
  return true;
}

// A folder holding a copy of k208z.exe, the palette started from it, and a peer.
class ProcessFixture : public ::testing::Test {
 protected:
  ProcessFixture() { std::filesystem::copy_file(test::WindowsPath(K208Z_EXE), exe()); }

  std::filesystem::path exe() const { return folder.Path("k208z.exe"); }
  std::wstring Path(const char* name) const { return Wide(folder.Path(name)); }

  // k208_peer hold-file NAME SHARING, once it holds the file.
  std::unique_ptr<PeerProcess> Hold(const char* name, const wchar_t* sharing) {
    auto peer = std::make_unique<PeerProcess>(std::vector<std::wstring>{
        L"hold-file", Path(name), sharing, Path("held.flag"), Path("release.flag")});
    EXPECT_TRUE(peer->Started());
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(folder.Path("held.flag")); }))
        << "the peer did not take hold of " << name;
    return peer;
  }
  void Release(PeerProcess& peer) {
    WriteFileBytes(folder.Path("release.flag"), "");
    EXPECT_EQ(peer.Ended(), std::optional<DWORD>(0));
    std::filesystem::remove(folder.Path("held.flag"));
    std::filesystem::remove(folder.Path("release.flag"));
  }

  std::unique_ptr<ChildProcess> StartPalette() {
    auto palette = std::make_unique<ChildProcess>(exe().native(), std::vector<std::wstring>{},
                                                  Wide(folder.Dir()));
    EXPECT_TRUE(palette->Started());
    return palette;
  }
  static void Close(ChildProcess& palette) {
    PostMessageW(PaletteWindowOf(palette.Id()), WM_CLOSE, 0, 0);
    EXPECT_EQ(palette.Ended(), std::optional<DWORD>(0));
  }

  test::TempFolder folder;
};

// The palette's child window with this caption (a check box), or nullptr.
HWND ControlCaptioned(HWND palette, const std::wstring& caption) {
  struct Search {
    const std::wstring& Caption;
    HWND Found = nullptr;
  } search{caption};
  EnumChildWindows(
      palette,
      [](HWND child, LPARAM param) CALLBACK -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        wchar_t text[64] = {};
        GetWindowTextW(child, text, 64);
        if (s.Caption == text) {
          s.Found = child;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

TEST_F(ProcessFixture, AHeldSettingsFileIsReadOnceItsHolderLetsGoAndTheUsersChoiceSurvives) {
  CurrentSelection saved;
  saved.SelCharType = Sjis("[3],W=5,H=5,D=0.5,(3),\"ＭＳ ゴシック\",斜,-");
  saved.SelText = Sjis("保存した文字");
  saved.SelAngle = "30";
  saved.SelSpacing = "2";
  saved.SelMargin = "1,1,1,1";
  saved.SelBasePoint = 4;
  SettingsStore values;
  values.ImageWidth = 250;
  values.EditorPath = Sjis("C:\\ツール\\ed.exe");
  const std::string bytes = ComposeSettingsFile(saved, values);
  WriteFileBytes(folder.Path("k208.dat"), bytes);

  // A backup tool or an editor has the file to itself while the palette starts.
  std::unique_ptr<PeerProcess> holder = Hold("k208.dat", L"none");
  std::unique_ptr<ChildProcess> palette = StartPalette();
  Sleep(1000);
  Release(*holder);
  const HWND window = ShownPaletteOf(*palette);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ReadFileBytes(folder.Path("k208.dat")), bytes) << "the held file was not touched";

  // The first change writes the choice the palette read, with the change.
  const HWND underline = ControlCaptioned(window, L"下線");
  ASSERT_NE(underline, nullptr);
  SendMessageW(underline, BM_CLICK, 0, 0);
  CurrentSelection expected = saved;
  expected.SelUnderline = 1;
  const std::string expectedBytes = ComposeSettingsFile(expected, values);
  EXPECT_TRUE(WaitUntil([&] { return ReadFileBytes(folder.Path("k208.dat")) == expectedBytes; }))
      << "k208.dat after the change:\n"
      << ReadFileBytes(folder.Path("k208.dat"));
  Close(*palette);
}

// A PresetFile with something in every list, its last write put a day back, so that a
// close that writes it is told from one that leaves it.
class HeldPresetsTest : public ProcessFixture {
 protected:
  HeldPresetsTest() {
    SettingsStore presets;
    presets.ScreenType = 1;
    presets.CharTypeList.Entries = {Sjis("[3],W=5,H=5,D=0.5,(3),\"ＭＳ ゴシック\",斜,-"), "1"};
    presets.TextList.Entries = {Sjis("保存した文字"), "", Sjis("寸法")};
    presets.AngleList.Entries = {"30", "45"};
    presets.SpacingList.Entries = {"2"};
    presets.MarginList.Entries = {"1,1,1,1"};
    bytes = ComposePresetFile({120, 90, 300, 200}, presets);
    WriteFileBytes(path(), bytes);
    written = std::filesystem::last_write_time(path()) - std::chrono::hours(24);
    std::filesystem::last_write_time(path(), written);
  }
  std::filesystem::path path() const { return folder.Root() / "k208z.dat"; }

  std::string bytes;
  std::filesystem::file_time_type written;
};

TEST_F(HeldPresetsTest, HeldForAMomentAtStartTheyAreReadAndTheCloseWritesThemBack) {
  std::unique_ptr<PeerProcess> holder = Hold("k208z.dat", L"none");
  std::unique_ptr<ChildProcess> palette = StartPalette();
  Sleep(1000);
  Release(*holder);
  ASSERT_TRUE(WaitUntil([&] { return PaletteWindowOf(palette->Id()) != nullptr; }));
  Close(*palette);
  EXPECT_NE(std::filesystem::last_write_time(path()), written) << "the close saves as ever";
  EXPECT_EQ(ReadFileBytes(path()), bytes) << "what was read went back as it was";
}

TEST_F(HeldPresetsTest, HeldBeyondTheWaitThePaletteRunsAndItsCloseLeavesThemAsTheyWere) {
  std::unique_ptr<PeerProcess> holder = Hold("k208z.dat", L"none");
  std::unique_ptr<ChildProcess> palette = StartPalette();
  // Its window shows once the start has given up waiting.
  ASSERT_TRUE(WaitUntil([&] { return PaletteWindowOf(palette->Id()) != nullptr; }));
  Release(*holder);
  Close(*palette);
  EXPECT_EQ(ReadFileBytes(path()), bytes);
  EXPECT_EQ(std::filesystem::last_write_time(path()), written) << "not even written again";
}

TEST_F(ProcessFixture, LeftoverTemporaryFilesOfItsSavesGoAtStartAndNothingElse) {
  const Names leftovers = {"k208.dat.4242-0.tmp", "k208z.dat.77-3.tmp", "k208z.dat.1-0.tmp"};
  // Not the program's own, or not left over: a save of another process still writing.
  const Names others = {"k208.dat.tmp", "k208.dat.5-0.tmp.bak", "abc.dat.1-0.tmp",
                        "k208.ini.1-0.tmp", "k208.dat.99-0.tmp"};
  for (const std::string& name : leftovers) WriteFileBytes(folder.Path(name), "half a save");
  for (const std::string& name : others) WriteFileBytes(folder.Path(name), "not ours");
  std::filesystem::create_directory(folder.Path("k208z.dat.6-0.tmp"));
  std::unique_ptr<PeerProcess> saving = Hold("k208.dat.99-0.tmp", L"read");

  std::unique_ptr<ChildProcess> palette = StartPalette();
  ASSERT_TRUE(palette->Idle());
  ASSERT_NE(PaletteWindowOf(palette->Id()), nullptr);
  Names expected = others;
  expected.insert(expected.end(), {"held.flag", "k208z.dat.6-0.tmp", "k208z.exe"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);
  for (const std::string& name : others) EXPECT_EQ(ReadFileBytes(folder.Path(name)), "not ours");

  Release(*saving);
  Close(*palette);
  EXPECT_TRUE(std::filesystem::exists(folder.Path("k208z.dat"))) << "the close saves as ever";
  EXPECT_TRUE(std::filesystem::exists(folder.Path("k208.dat.99-0.tmp")));
}

}  // namespace
}  // namespace k208::robustness
