// k208_bench.exe: the program's file routines and list filling under Windows (Wine),
// each timed against the bare Win32 calls that do the same work. A timed harness, not
// Google Benchmark (which Debian ships for the native build only): each pair is sampled
// in turn, the medians compared. Prints the rows of scripts/bench's table and, for the
// keystroke row, "# save_settings_seconds S".
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Unit1z.h"
#include "platform/Cp932.h"
#include "platform/Fonts.h"
#include "platform/WinFileAccess.h"
#include "settings/CharTypeEntry.h"
#include "settings/FeedbackFile.h"
#include "settings/PresetFile.h"
#include "settings/SettingsFile.h"
#include "settings/Texts.h"
#include "tests/bench/BareFiles.h"
#include "tests/bench/BenchData.h"
#include "tests/bench/BenchRows.h"
#include "tests/robustness/PeerFiles.h"
#include "vcl/Form.h"
#ifdef K208_BENCH_DIALOG
#include "dialog/Unit3z.h"
#endif

namespace k208::bench {
namespace {

using Clock = std::chrono::steady_clock;

void Check(bool ok, const char* what) {
  if (!ok)
    throw std::runtime_error(std::string(what) + " failed, error " +
                             std::to_string(GetLastError()));
}

double SecondsPerCall(const std::function<void()>& body, int batch) {
  const auto start = Clock::now();
  for (int i = 0; i < batch; ++i) body();
  return std::chrono::duration<double>(Clock::now() - start).count() / batch;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Timing {
  double Measured;
  double Floor;
};

// Medians over samples of batch calls; the two are sampled in turn, so that a drift of
// the machine meets both alike. One call of each first, unmeasured.
Timing Compare(const std::function<void()>& measured, const std::function<void()>& floor,
               int samples, int batch) {
  measured();
  floor();
  std::vector<double> a, b;
  for (int i = 0; i < samples; ++i) {
    a.push_back(SecondsPerCall(measured, batch));
    b.push_back(SecondsPerCall(floor, batch));
  }
  return {Median(a), Median(b)};
}

// A folder of its own in the temporary folder; emptied and removed at the end.
class Scratch {
 public:
  Scratch() {
    wchar_t temp[MAX_PATH + 1];
    Check(GetTempPathW(MAX_PATH + 1, temp) > 0, "GetTempPathW");
    static int count = 0;
    dir_ = std::wstring(temp) + L"k208-bench-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(count++) + L"\\";
    Check(CreateDirectoryW(dir_.c_str(), nullptr), "CreateDirectoryW");
  }
  ~Scratch() {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((dir_ + L"*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do DeleteFileW((dir_ + found.cFileName).c_str());
      while (FindNextFileW(find, &found));
      FindClose(find);
    }
    RemoveDirectoryW(dir_.c_str());
  }
  std::wstring Wide(const wchar_t* name) const { return dir_ + name; }
  std::filesystem::path Path(const wchar_t* name) const { return Wide(name); }
  std::filesystem::path Dir() const { return dir_; }

 private:
  std::wstring dir_;
};

// Writing the bytes alone, to disk as the PresetFile is: truncate, write, flush, close.
void BareWrite(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  Check(file != INVALID_HANDLE_VALUE, "CreateFileW");
  Check(WriteAll(file, bytes), "WriteFile");
  Check(FlushFileBuffers(file), "FlushFileBuffers");
  Check(CloseHandle(file), "CloseHandle");
}

// Bare controls on a hidden window of their own, the platform's floor for filling lists.
class BareWindow {
 public:
  BareWindow() {
    window_ = CreateWindowExW(0, L"STATIC", L"floor", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    Check(window_ != nullptr, "CreateWindowExW");
  }
  ~BareWindow() { DestroyWindow(window_); }
  HWND Add(const wchar_t* kind, DWORD style, DWORD exStyle = 0) {
    HWND control =
        CreateWindowExW(exStyle, kind, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 0, 0, 300,
                        200, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    Check(control != nullptr, "CreateWindowExW");
    return control;
  }

 private:
  HWND window_;
};

// A list filled the fastest way the platform offers: drawing off, storage for all the
// items at once, then one message per item. Its items are counted afterwards.
struct ListMessages {
  UINT Reset, InitStorage, Add, Count;
};
constexpr ListMessages kComboMessages{CB_RESETCONTENT, CB_INITSTORAGE, CB_ADDSTRING, CB_GETCOUNT};
constexpr ListMessages kListMessages{LB_RESETCONTENT, LB_INITSTORAGE, LB_ADDSTRING, LB_GETCOUNT};

void Fill(HWND box, const ListMessages& m, const std::vector<std::wstring>& items) {
  SendMessageW(box, WM_SETREDRAW, FALSE, 0);
  SendMessageW(box, m.Reset, 0, 0);
  size_t bytes = 0;
  for (const std::wstring& item : items) bytes += (item.size() + 1) * sizeof(wchar_t);
  SendMessageW(box, m.InitStorage, items.size(), static_cast<LPARAM>(bytes));
  for (const std::wstring& item : items)
    SendMessageW(box, m.Add, 0, reinterpret_cast<LPARAM>(item.c_str()));
  SendMessageW(box, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(box, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CheckCount(HWND box, const ListMessages& m, size_t count) {
  Check(static_cast<size_t>(SendMessageW(box, m.Count, 0, 0)) == count, "a list's count");
}

std::vector<std::wstring> WideItems(const std::vector<std::string>& items,
                                    std::string_view first = {}) {
  std::vector<std::wstring> wide;
  wide.reserve(items.size() + 1);
  if (!first.empty()) wide.push_back(Wide(first));
  for (const std::string& item : items) wide.push_back(Wide(item));
  return wide;
}

// A palette in folder on store, made as the program makes it but not yet started.
std::unique_ptr<TForm1> MadePalette(const Scratch& folder, SettingsStore& store, FileAccess& fs) {
  PaletteEnvironment env;
  env.ExePath = folder.Path(L"k208z.exe");
  env.Now = [] { return 45000.5; };
  env.CountWindows = [](std::string_view, std::span<const HWND>) { return 0; };
  env.Files = &fs;
  env.WindowsFolder = "C:\\WINDOWS";
  env.Store = &store;
  return std::make_unique<TForm1>(env);
}

// The same, started as the program starts it but hidden.
std::unique_ptr<TForm1> StartedPalette(const Scratch& folder, SettingsStore& store,
                                       FileAccess& fs) {
  std::unique_ptr<TForm1> palette = MadePalette(folder, store, fs);
  palette->FormShow();
  return palette;
}

int Run() {
  InstallWinFileAccess();
  FileAccess& fs = WinFiles();
  Scratch scratch;

  const CurrentSelection selection = TypicalSelection();
  const SettingsStore options = TypicalOptions();
  const std::filesystem::path settingsPath = scratch.Path(L"k208.dat");
  const Timing save = Compare(
      [&] {
        Check(SaveSettingsFile(fs, settingsPath, selection, options) == SaveOutcome::Written,
              "save");
      },
      [&, bytes = ComposeSettingsFile(selection, options)] {
        Check(BareSave(scratch.Wide(L"bare.dat.tmp"), scratch.Wide(L"bare.dat"), bytes), "bare save");
      },
      15, 200);
  PrintTimes(
      "Wine: SaveSettingsFile vs CreateFileW+WriteFile+CloseHandle+MoveFileExW of its 13 lines",
      save.Measured, save.Floor, 1.5);

  {
    // The start-up step of a palette in a folder without files, as the program's first
    // show runs it: the window made, not yet shown. Its goal is a time: 5 ms.
    std::vector<double> samples;
    for (int i = 0; i < 11; ++i) {
      Scratch folder;
      SettingsStore store;
      const std::unique_ptr<TForm1> palette = MadePalette(folder, store, fs);
      samples.push_back(SecondsPerCall([&] { palette->FormShow(); }, 1));
    }
    constexpr double kGoalSeconds = 0.005;
    PrintTimes("Wine: the palette's FormShow without files (its start-up step) vs 5 ms", Median(samples),
               kGoalSeconds, 1.0);
  }

  const SettingsStore presets = LargePresets();
  {
    // The palette's own path for one key: the character reaches the text box's edit
    // field, the box completes it, the handler saves; the file is on disk when the
    // message returns.
    Scratch folder;
    SettingsStore store;
    const std::unique_ptr<TForm1> palette = StartedPalette(folder, store, fs);
    const HWND edit = palette->ComboBox2.EditHandle();
    const Timing key = Compare(
        [&] { SendMessageW(edit, WM_CHAR, L'x', 0); },
        [&] {
          Check(SaveSettingsFile(fs, settingsPath, selection, options) == SaveOutcome::Written,
                "save");
        },
        10, 20);  // 200 keys, as a long text typed
    Check(palette->Selection.SelText.size() > 200, "the keys reached the palette");
    PrintTimes(
        "Wine: a typed character (WM_CHAR) into the palette's text box to k208.dat written, "
        "in-process, vs SaveSettingsFile alone",
        key.Measured, key.Floor, std::nullopt);

    // The same with every list as full as the dialog lets it grow: each key searches the
    // text box's 32,767 items for one to complete to, and finds none.
    Scratch fullFolder;
    Check(SavePresetFile(fs, fullFolder.Path(L"k208z.dat"), kPositions, presets) ==
              SaveOutcome::Written,
          "presets");
    SettingsStore fullStore;
    const std::unique_ptr<TForm1> full = StartedPalette(fullFolder, fullStore, fs);
    Check(full->ComboBox2.ItemCount() == kLargeListEntries + 1, "the full palette's lists");
    const HWND fullEdit = full->ComboBox2.EditHandle();
    const Timing fullKey = Compare([&] { SendMessageW(fullEdit, WM_CHAR, L'x', 0); },
                                   [&] { SendMessageW(edit, WM_CHAR, L'x', 0); }, 10, 20);
    Check(full->Selection.SelText.size() > 200, "the keys reached the full palette");
    PrintTimes(
        "Wine: the same typed character with 5 × 32,766 presets vs with none (each key searched "
        "for a completion in vain)",
        fullKey.Measured, fullKey.Floor, 1.1);
    // The platform's own share: a bare combo box searches its list at every change of its
    // edit field too.
    BareWindow bare;
    const HWND bareBox = bare.Add(L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL);
    Fill(bareBox, kComboMessages, WideItems(presets.TextList.Entries, text::kUnspecified));
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    Check(GetComboBoxInfo(bareBox, &info) && info.hwndItem, "GetComboBoxInfo");
    const Timing bareKey = Compare(
        [&] { SendMessageW(fullEdit, WM_CHAR, L'x', 0); },
        [&] {
          SendMessageW(info.hwndItem, WM_CHAR, L'x', 0);
          Check(SaveSettingsFile(fs, settingsPath, selection, options) == SaveOutcome::Written,
                "save");
        },
        10, 20);
    PrintTimes(
        "Wine: the same, vs a bare combo box of the same 32,767 items typed into + "
        "SaveSettingsFile",
        bareKey.Measured, bareKey.Floor, 1.5);

    // A CAD run: the tick reads k208.ini anew, refreshes the character types with the
    // sizes they already show (the CAD reports the same sizes at almost every run), takes
    // the transform's values over into the boxes and saves.
    for (const Scratch* dir : {&folder, &fullFolder}) {
      HANDLE file = CreateFileW(dir->Wide(L"k208.ini").c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      Check(file != INVALID_HANDLE_VALUE, "CreateFileW");
      Check(WriteAll(file, robustness::FeedbackBytes(1)), "WriteFile");
      CloseHandle(file);
    }
    const auto run = [](TForm1& p) {
      p.Feedback.FeedbackAge.reset();
      p.Timer1Timer();
    };
    const Timing tick = Compare([&] { run(*full); }, [&] { run(*palette); }, 10, 10);
    Check(full->Selection.SelText == robustness::FeedbackOf(1).Values[1], "the full palette took over");
    Check(palette->Selection.SelText == robustness::FeedbackOf(1).Values[1], "the palette took over");
    PrintTimes(
        "Wine: a tick taking over a changed k208.ini (the same sizes) with 5 × 32,766 presets vs "
        "with none",
        tick.Measured, tick.Floor, 1.5);

    // New sizes: every one of the 32,766 character types (all of types 1 … 10) rebuilt.
    const CharTypeSizeTable sizes[] = {robustness::FeedbackOf(2).Sizes,
                                       robustness::FeedbackOf(3).Sizes};
    std::vector<std::string> rebuilt;
    for (const std::string& entry : presets.CharTypeList.Entries)
      rebuilt.push_back(RefreshCharTypeEntry(entry, sizes[0]));
    const HWND box = bare.Add(L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL);
    const std::vector<std::wstring> wide = WideItems(rebuilt, text::kUnspecified);
    int next = 0;
    const Timing refresh = Compare(
        [&] {
          full->Feedback.CharTypeSizes = sizes[next];
          next = 1 - next;
          full->RefreshCharTypeCaptions();
        },
        [&] { Fill(box, kComboMessages, wide); }, 5, 1);
    full->Feedback.CharTypeSizes = sizes[0];
    full->RefreshCharTypeCaptions();
    Check(full->ComboBox1.Item(kLargeListEntries) == rebuilt.back(), "the refreshed entries");
    PrintTimes(
        "Wine: RefreshCharTypeCaptions with new sizes (32,766 entries of types 1 … 10) vs their "
        "rebuilt texts into a bare combo box",
        refresh.Measured, refresh.Floor, 2.0);
  }

  {
    const std::wstring ini = scratch.Wide(L"k208.ini");
    HANDLE file = CreateFileW(ini.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    Check(file != INVALID_HANDLE_VALUE, "CreateFileW");
    Check(WriteAll(file, robustness::FeedbackBytes(1)), "WriteFile");
    CloseHandle(file);
    FeedbackState feedback;
    Check(LoadFeedbackFile(fs, scratch.Dir(), feedback), "first read of k208.ini");
    WIN32_FILE_ATTRIBUTE_DATA data;
    const Timing poll = Compare(
        [&] { Check(!LoadFeedbackFile(fs, scratch.Dir(), feedback), "unchanged"); },
        [&] { Check(GetFileAttributesExW(ini.c_str(), GetFileExInfoStandard, &data), "query"); },
        15, 2000);
    PrintTimes("Wine: LoadFeedbackFile on an unchanged file vs one GetFileAttributesExW",
               poll.Measured, poll.Floor, 2.0);
  }

  const std::filesystem::path presetPath = scratch.Path(L"k208z.dat");
  Check(SavePresetFile(fs, presetPath, kPositions, presets) == SaveOutcome::Written, "presets");
  SettingsStore store;
  const std::unique_ptr<TForm1> palette = StartedPalette(scratch, store, fs);
  BareWindow bare;
  {
    std::vector<HWND> boxes;
    std::vector<std::vector<std::wstring>> lists;
    for (const PresetList* list : presets.Lists()) {
      boxes.push_back(bare.Add(L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL));
      lists.push_back(WideItems(list->Entries, text::kUnspecified));
    }
    // Each sample another file's lists, the same reversed, so that every one refills.
    SettingsStore reversed = presets;
    for (PresetList* list : reversed.Lists()) std::reverse(list->Entries.begin(), list->Entries.end());
    const std::filesystem::path reversedPath = scratch.Path(L"k208z-reversed.dat");
    Check(SavePresetFile(fs, reversedPath, kPositions, reversed) == SaveOutcome::Written, "presets");
    int loads = 0;
    const Timing arrange = Compare(
        [&] {
          ReadPositions positions{};
          const std::filesystem::path& path = loads++ % 2 == 0 ? reversedPath : presetPath;
          Check(LoadPresetFile(fs, path, store, positions) == PresetLoad::Read, "load");
          palette->ArrangePalette();
        },
        [&] {
          for (size_t i = 0; i < boxes.size(); ++i) Fill(boxes[i], kComboMessages, lists[i]);
        },
        5, 1);
    for (size_t i = 0; i < boxes.size(); ++i) CheckCount(boxes[i], kComboMessages, lists[i].size());
    Check(palette->ComboBox6.ItemCount() == kLargeListEntries + 1, "the palette's lists");
    PrintTimes(
        "Wine: LoadPresetFile + ArrangePalette (5 × 32,766) vs the strings into 5 bare combo boxes",
        arrange.Measured, arrange.Floor, 1.5);
  }
#ifdef K208_BENCH_DIALOG
  {
    TForm2 dialog(store);
    dialog.Create(palette->Handle());
    std::vector<HWND> boxes;
    std::vector<std::vector<std::wstring>> lists;
    for (const PresetList* list : presets.Lists()) {
      boxes.push_back(bare.Add(L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE));
      lists.push_back(WideItems(list->Entries));
    }
    const HWND fontBox = bare.Add(L"COMBOBOX", CBS_DROPDOWNLIST);
    const std::vector<std::wstring> fonts = WideItems(PrintableFontFamilies());
    const Timing open = Compare([&] { dialog.FormShow(); },
                                [&] {
                                  for (size_t i = 0; i < boxes.size(); ++i)
                                    Fill(boxes[i], kListMessages, lists[i]);
                                  Fill(fontBox, kComboMessages, fonts);
                                },
                                5, 1);
    for (size_t i = 0; i < boxes.size(); ++i) CheckCount(boxes[i], kListMessages, lists[i].size());
    Check(dialog.ListBox5.Count() == kLargeListEntries, "the dialog's lists");
    PrintTimes(
        "Wine: the dialog's FormShow (5 × 32,766) vs the strings into 5 bare list boxes + the font "
        "names into a combo box",
        open.Measured, open.Floor, 1.5);
  }
#endif
  {
    const std::wstring barePath = scratch.Wide(L"bare-presets.dat");
    const Timing write = Compare(
        [&] {
          Check(SavePresetFile(fs, presetPath, kPositions, presets) == SaveOutcome::Written,
                "save");
        },
        [&, bytes = ComposePresetFile(kPositions, presets)] { BareWrite(barePath, bytes); }, 15, 1);
    PrintTimes(
        "Wine: SavePresetFile (5 × 32,766) vs writing its bytes (WriteFile+FlushFileBuffers)",
        write.Measured, write.Floor, 2.0);
  }
#ifdef K208_BENCH_DIALOG
  {
    // A key through the message loop, where a hook of the thread would see each message:
    // posted and taken as the palette's loop takes it. The caret keys, → then ←, pressed
    // and released: the loop's own cost, with no save beside it.
    Scratch folder;
    SettingsStore keyStore;
    const std::unique_ptr<TForm1> keyed = StartedPalette(folder, keyStore, fs);
    const HWND edit = keyed->ComboBox2.EditHandle();
    const auto typed = [&] {
      for (WPARAM key : {VK_RIGHT, VK_LEFT}) {
        PostMessageW(edit, WM_KEYDOWN, key, 1);
        // Released, previously down: bits 30 and 31 of the key's flags.
        PostMessageW(edit, WM_KEYUP, key, static_cast<LPARAM>(static_cast<LONG>(0xC0000001u)));
      }
      vcl::ProcessPendingMessages();
    };
    const auto sampled = [&] {
      typed();
      std::vector<double> samples;
      samples.reserve(15);
      for (int i = 0; i < 15; ++i) samples.push_back(SecondsPerCall(typed, 200) / 2);
      return Median(samples);
    };
    const double before = sampled();
    TForm2 dialog(keyStore);
    dialog.Create(keyed->Handle());
    PostMessageW(dialog.Handle(), WM_CLOSE, 0, 0);  // taken by the dialog's own loop
    dialog.ShowModal(*keyed);
    const double after = sampled();
    PrintTimes(
        "Wine: a caret key (pressed and released) through the message loop after the settings "
        "dialog was opened and closed once vs before it was",
        after, before, 1.05);
  }
#endif
  std::printf("# save_settings_seconds %.9f\n", save.Measured);
  return 0;
}

}  // namespace
}  // namespace k208::bench

int wmain() {
  try {
    return k208::bench::Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "k208_bench: %s\n", e.what());
    return 1;
  }
}
