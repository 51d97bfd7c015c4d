// keystroke_bench: the time from a key press to a new k208.dat on disk, with the palette
// (or a bare program doing the same) running under Wine on an X display. Clicks into the
// text box, then presses "x" KEYS times through XTest (xdotool's library, libxdo), each
// time waiting until the file holds the text with one more "x".
//   keystroke_bench WINDOW FOLDER KEYS SAVE_SECONDS
//       the palette's WINDOW (xdotool search) and FOLDER; SAVE_SECONDS is what
//       SaveSettingsFile alone takes there (k208_bench.exe). Prints one row and
//       "# key_seconds S", the median.
//   keystroke_bench --pair full|bare KEYS DISPLAY WINDOW FOLDER DISPLAY WINDOW FOLDER
//       two programs, each on a display (and in a Wine prefix) of its own, typed into by
//       turns, so that both see the same machine: "full" the palette with empty lists,
//       then one with full lists; "bare" k208_bare_typing.exe (the bare controls, each
//       change saved by the bare calls), then the palette with empty lists. Prints
//       "# pair MEASURED FLOOR": the second's median, the first's.
//   keystroke_bench --row full|bare KEYS MEASURED FLOOR [MEASURED FLOOR…]
//       the row of such rounds: the one whose ratio is the median.
//   keystroke_bench --presets FOLDER
//       writes a k208z.dat of five lists as full as the dialog lets them grow.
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

  bool Load(const char* display) {
    void* lib = dlopen("libxdo.so.3", RTLD_NOW);
    if (!lib) return false;
    NewXdo = reinterpret_cast<New>(dlsym(lib, "xdo_new"));
    MoveMouseRelativeToWindow =
        reinterpret_cast<MoveRelative>(dlsym(lib, "xdo_move_mouse_relative_to_window"));
    ClickWindow = reinterpret_cast<Click>(dlsym(lib, "xdo_click_window"));
    SendKeySequenceWindow = reinterpret_cast<Keys>(dlsym(lib, "xdo_send_keysequence_window"));
    if (!NewXdo || !MoveMouseRelativeToWindow || !ClickWindow || !SendKeySequenceWindow)
      return false;
    Handle = NewXdo(display);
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

// Keys into one program's text box, each timed until k208.dat holds it.
class Typist {
 public:
  // Into the left part of the text box, ComboBox2 (2, 20 in the first panel).
  bool Open(const char* display, unsigned long window, const std::string& folder) {
    if (!xdo_.Load(display)) return false;
    path_ = folder + "/k208.dat";
    xdo_.MoveMouseRelativeToWindow(xdo_.Handle, window, 60, 30);
    xdo_.ClickWindow(xdo_.Handle, kCurrentWindow, 1);
    typed_ = TextLine(path_).value_or("").size();
    return true;
  }

  // Seconds from the key press to the file holding it; nothing after 10 s.
  std::optional<double> Key() {
    const size_t wanted = ++typed_;
    const auto start = Clock::now();
    xdo_.SendKeySequenceWindow(xdo_.Handle, kCurrentWindow, "x", 0);
    struct stat last {};
    for (;;) {
      struct stat now {};
      // The file is replaced by a move: a new inode tells a new version.
      if (stat(path_.c_str(), &now) == 0 &&
          (now.st_ino != last.st_ino || now.st_size != last.st_size)) {
        last = now;
        const std::optional<std::string> text = TextLine(path_);
        if (text && text->size() == wanted) break;
      }
      if (Clock::now() - start > std::chrono::seconds(10)) return std::nullopt;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

 private:
  Xdo xdo_;
  std::string path_;
  size_t typed_ = 0;
};

constexpr const char* kNoKey = "a key did not reach k208.dat within 10 s (has the text box the focus?)";

int Single(unsigned long window, const std::string& folder, int keys, double saveSeconds) {
  Typist typist;
  if (!typist.Open(nullptr, window, folder))
    return Fail("cannot load libxdo.so.3 (xdotool) or open the display");
  std::vector<double> seconds;
  for (int key = 1; key <= keys; ++key) {
    const std::optional<double> took = typist.Key();
    if (!took) return Fail(kNoKey);
    seconds.push_back(*took);
  }
  using namespace k208::bench;
  const double p50 = Percentile(seconds, 0.50), p99 = Percentile(seconds, 0.99);
  std::printf("# key_seconds %.9f\n", p50);
  PrintRow("Wine: XTest key press → k208.dat on disk holding it, p50 / p99 over " +
               std::to_string(keys) + " keys, vs SaveSettingsFile alone",
           Duration(p50) + " / " + Duration(p99), Duration(saveSeconds),
           Ratio(p50 / saveSeconds) + " / " + Ratio(p99 / saveSeconds), std::nullopt);
  return 0;
}

int Pair(int keys, char** first, char** second) {
  Typist typists[2];
  char** given[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    if (!typists[i].Open(given[i][0], std::strtoul(given[i][1], nullptr, 0), given[i][2]))
      return Fail("cannot load libxdo.so.3 (xdotool) or open a display");
  }
  std::vector<double> seconds[2];
  for (int key = 0; key < keys; ++key) {
    // Each goes first every other time.
    for (int turn = 0; turn < 2; ++turn) {
      const int i = (key + turn) % 2;
      const std::optional<double> took = typists[i].Key();
      if (!took) return Fail(kNoKey);
      seconds[i].push_back(*took);
    }
  }
  std::printf("# pair %.9f %.9f\n", Percentile(seconds[1], 0.50), Percentile(seconds[0], 0.50));
  return 0;
}

// The row of rounds of --pair, MEASURED FLOOR each: the round whose ratio is the median,
// as one pair of programs may run faster than the next (where Wine placed their memory).
int Row(const std::string& kind, int keys, int argc, char** argv) {
  std::vector<std::pair<double, double>> rounds;
  for (int i = 0; i + 1 < argc; i += 2) rounds.emplace_back(std::atof(argv[i]), std::atof(argv[i + 1]));
  if (rounds.empty() || argc % 2 != 0) return Fail("--row needs MEASURED FLOOR pairs");
  std::sort(rounds.begin(), rounds.end(), [](const auto& a, const auto& b) {
    return a.first / a.second < b.first / b.second;
  });
  std::fprintf(stderr, "keystroke_bench: %s, the rounds' ratios:", kind.c_str());
  for (const auto& [m, f] : rounds) std::fprintf(stderr, " %.2f", m / f);
  std::fprintf(stderr, "\n");
  const auto [measured, floor] = rounds[(rounds.size() - 1) / 2];
  const std::string over = " (p50 of " + std::to_string(keys) +
                           " keys each, typed by turns; the median of " +
                           std::to_string(rounds.size()) + " rounds, each of programs started for it)";
  if (kind == "full")
    k208::bench::PrintTimes(
        "Wine: the same XTest key press with 5 × 32,766 presets vs with none" + over, measured,
        floor, 1.1);
  else
    k208::bench::PrintTimes(
        "Wine: the XTest key press into the palette with empty lists vs into the bare controls "
        "whose text box saves each change by the bare calls" + over,
        measured, floor, 1.1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--presets") {
    std::ofstream out(std::string(argv[2]) + "/k208z.dat", std::ios::binary);
    out << k208::ComposePresetFile(k208::bench::kPositions, k208::bench::LargePresets());
    return out.flush() ? 0 : Fail("cannot write k208z.dat");
  }
  if (argc >= 6 && std::string(argv[1]) == "--row" &&
      (std::string(argv[2]) == "full" || std::string(argv[2]) == "bare"))
    return Row(argv[2], std::atoi(argv[3]), argc - 4, argv + 4);
  if (argc == 10 && std::string(argv[1]) == "--pair" &&
      (std::string(argv[2]) == "full" || std::string(argv[2]) == "bare")) {
    const int keys = std::atoi(argv[3]);
    if (keys < 1) return Fail("KEYS must be positive");
    return Pair(keys, argv + 4, argv + 7);
  }
  if (argc != 5)
    return Fail(
        "usage: keystroke_bench WINDOW FOLDER KEYS SAVE_SECONDS | --pair full|bare KEYS DISPLAY "
        "WINDOW FOLDER DISPLAY WINDOW FOLDER | --row full|bare KEYS MEASURED FLOOR… | --presets "
        "FOLDER");
  const int keys = std::atoi(argv[3]);
  const double saveSeconds = std::atof(argv[4]);
  if (keys < 1 || saveSeconds <= 0) return Fail("KEYS and SAVE_SECONDS must be positive");
  return Single(std::strtoul(argv[1], nullptr, 0), argv[2], keys, saveSeconds);
}
