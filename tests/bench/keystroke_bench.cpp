// keystroke_bench: the time from a key press to the palette's new k208.dat on disk,
// with the palette running under Wine on an X display. Clicks into the text box of the
// palette's window, then presses "x" KEYS times through XTest (xdotool's library,
// libxdo), each time waiting until the file holds the text with one more "x".
//   keystroke_bench WINDOW FOLDER KEYS SAVE_SECONDS [EMPTY_SECONDS]
//   keystroke_bench --presets FOLDER
// WINDOW is the palette's X window (xdotool search), FOLDER the palette's folder, and
// SAVE_SECONDS what SaveSettingsFile alone takes there (k208_bench.exe). Prints one row
// and "# key_seconds S", the median. With EMPTY_SECONDS, that median of a palette with
// empty lists, the palette typed into is one with full lists and the row is against it.
// --presets writes a k208z.dat of five lists as full as the dialog lets them grow.
#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "settings/PresetFile.h"
#include "tests/bench/BenchData.h"
#include "tests/bench/BenchRows.h"

namespace {

using Clock = std::chrono::steady_clock;

// The part of libxdo (xdo.h) used here; CURRENTWINDOW (0) makes it go through XTest.
struct Xdo {
  using New = void* (*)(const char* display);
  using MoveRelative = int (*)(const void* xdo, unsigned long window, int x, int y);
  using Click = int (*)(const void* xdo, unsigned long window, int button);
  using Keys = int (*)(const void* xdo, unsigned long window, const char* keys, unsigned delay);
  New NewXdo = nullptr;
  MoveRelative MoveMouseRelativeToWindow = nullptr;
  Click ClickWindow = nullptr;
  Keys SendKeySequenceWindow = nullptr;
  void* Handle = nullptr;

  bool Load() {
    void* lib = dlopen("libxdo.so.3", RTLD_NOW);
    if (!lib) return false;
    NewXdo = reinterpret_cast<New>(dlsym(lib, "xdo_new"));
    MoveMouseRelativeToWindow =
        reinterpret_cast<MoveRelative>(dlsym(lib, "xdo_move_mouse_relative_to_window"));
    ClickWindow = reinterpret_cast<Click>(dlsym(lib, "xdo_click_window"));
    SendKeySequenceWindow = reinterpret_cast<Keys>(dlsym(lib, "xdo_send_keysequence_window"));
    if (!NewXdo || !MoveMouseRelativeToWindow || !ClickWindow || !SendKeySequenceWindow)
      return false;
    Handle = NewXdo(nullptr);
    return Handle != nullptr;
  }
};
constexpr unsigned long kCurrentWindow = 0;

// Line 3 of k208.dat (the text content), or nothing while there is no whole file.
std::optional<std::string> TextLine(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  size_t start = 0;
  for (int line = 1; line < 3; ++line) {
    start = bytes.find("\r\n", start);
    if (start == std::string::npos) return std::nullopt;
    start += 2;
  }
  const size_t end = bytes.find("\r\n", start);
  if (end == std::string::npos) return std::nullopt;
  return bytes.substr(start, end - start);
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size())));
  return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

int Fail(const char* what) {
  std::fprintf(stderr, "keystroke_bench: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--presets") {
    std::ofstream out(std::string(argv[2]) + "/k208z.dat", std::ios::binary);
    out << k208::ComposePresetFile(k208::bench::kPositions, k208::bench::LargePresets());
    return out.flush() ? 0 : Fail("cannot write k208z.dat");
  }
  if (argc != 5 && argc != 6)
    return Fail("usage: keystroke_bench WINDOW FOLDER KEYS SAVE_SECONDS [EMPTY_SECONDS]");
  const unsigned long window = std::strtoul(argv[1], nullptr, 0);
  const std::string path = std::string(argv[2]) + "/k208.dat";
  const int keys = std::atoi(argv[3]);
  const double saveSeconds = std::atof(argv[4]);
  if (keys < 1 || saveSeconds <= 0) return Fail("KEYS and SAVE_SECONDS must be positive");

  Xdo xdo;
  if (!xdo.Load()) return Fail("cannot load libxdo.so.3 (xdotool) or open the display");
  // Into the left part of the text box, ComboBox2 (2, 20 in the first panel).
  xdo.MoveMouseRelativeToWindow(xdo.Handle, window, 60, 30);
  xdo.ClickWindow(xdo.Handle, kCurrentWindow, 1);

  const size_t before = TextLine(path).value_or("").size();
  std::vector<double> seconds;
  for (int key = 1; key <= keys; ++key) {
    const size_t wanted = before + static_cast<size_t>(key);
    const auto start = Clock::now();
    xdo.SendKeySequenceWindow(xdo.Handle, kCurrentWindow, "x", 0);
    struct stat last {};
    for (;;) {
      struct stat now {};
      // The file is replaced by a move: a new inode tells a new version.
      if (stat(path.c_str(), &now) == 0 &&
          (now.st_ino != last.st_ino || now.st_size != last.st_size)) {
        last = now;
        const std::optional<std::string> text = TextLine(path);
        if (text && text->size() == wanted) break;
      }
      if (Clock::now() - start > std::chrono::seconds(10))
        return Fail("the palette did not write the key within 10 s (has its text box the focus?)");
    }
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }

  using namespace k208::bench;
  const double p50 = Percentile(seconds, 0.50), p99 = Percentile(seconds, 0.99);
  if (argc == 6) {
    const double empty = std::atof(argv[5]);
    PrintTimes("Wine: the same XTest key press (p50) with 5 × 32,766 presets vs with none", p50,
               empty, 1.1);
    return 0;
  }
  std::printf("# key_seconds %.9f\n", p50);
  PrintRow("Wine: XTest key press → k208.dat on disk holding it, p50 / p99 over " +
               std::to_string(keys) + " keys, vs SaveSettingsFile alone",
           Duration(p50) + " / " + Duration(p99), Duration(saveSeconds),
           Ratio(p50 / saveSeconds) + " / " + Ratio(p99 / saveSeconds), std::nullopt);
  return 0;
}
