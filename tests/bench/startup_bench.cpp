// startup_bench: start-up and working set of the palette under Wine against an empty
// Win32 window built the same way. Each run starts the program with the wine64 loader
// from a fresh copy in a folder of its own and measures, from outside:
//   start-up: from the start of the process to its window being mapped on the X display
//             (the window is mapped when the program shows it, right before its first
//             paint);
//   working set: VmRSS of the Wine process one second after that.
// Then it ends the process (SIGTERM, which Wine turns into an exit) and waits for it.
//   startup_bench RUNS LOADER WORKDIR PALETTE_EXE PALETTE_TITLE EMPTY_EXE EMPTY_TITLE
//                 CONTROLS_TITLE
// EMPTY_EXE runs twice over: as it is, and with the argument "controls" (the palette's
// controls made with bare Win32 calls, titled CONTROLS_TITLE), which tells the
// platform's share of the palette's cost; and once more with full lists: the palette with
// a k208z.dat of five lists of 32,766 entries, EMPTY_EXE with "full" (the bare controls
// holding the same lists). One run of each comes first and is not counted (Wine's first
// window starts its desktop process). Prints five rows.
// Before Xlib, whose None macro would meet FileFault::None.
#include "settings/PresetFile.h"
#include "tests/bench/BenchData.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill() is POSIX, declared here
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/bench/BenchRows.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Program {
  std::string Exe;
  std::string Argument;  // none when empty
  std::string Title;     // UTF-8, as _NET_WM_NAME carries it
  std::string Presets;   // the k208z.dat put beside it, if any
  std::vector<double> StartSeconds;
  std::vector<double> ResidentKiB;
};

std::optional<std::string> Utf8Name(Display* display, Window window) {
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) != Success ||
      !data)
    return std::nullopt;
  std::string text(reinterpret_cast<char*>(data), count);
  XFree(data);
  return text;
}

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// Waits for the next MapNotify of a top-level window with the title, up to 60 s.
std::optional<Window> WaitForMapped(Display* display, const std::string& title) {
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (Clock::now() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && Utf8Name(display, event.xmap.window) == title)
        return event.xmap.window;
    }
    poll(&connection, 1, 100);
  }
  return std::nullopt;
}

bool RunOnce(Display* display, const std::string& loader, const fs::path& folder, Program& program,
             bool counted) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path exe = folder / fs::path(program.Exe).filename();
  fs::copy_file(program.Exe, exe);
  if (!program.Presets.empty())
    std::ofstream(folder / "k208z.dat", std::ios::binary) << program.Presets;

  XSync(display, True);  // events of earlier runs are not this one's
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    if (program.Argument.empty())
      execl(loader.c_str(), loader.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    else
      execl(loader.c_str(), loader.c_str(), exe.c_str(), program.Argument.c_str(),
            static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return false;
  const std::optional<Window> window = WaitForMapped(display, program.Title);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long resident = ResidentKiB(pid);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!window) {
    std::fprintf(stderr, "startup_bench: %s showed no window \"%s\"\n", program.Exe.c_str(),
                 program.Title.c_str());
    return false;
  }
  if (counted) {
    program.StartSeconds.push_back(seconds);
    program.ResidentKiB.push_back(static_cast<double>(resident));
  }
  return true;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string Memory(double kib) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", kib / 1024);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr,
                 "usage: startup_bench RUNS LOADER WORKDIR PALETTE_EXE PALETTE_TITLE "
                 "EMPTY_EXE EMPTY_TITLE CONTROLS_TITLE\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  const std::string loader = argv[2];
  const fs::path workdir = argv[3];
  const std::string presets =
      k208::ComposePresetFile(k208::bench::kPositions, k208::bench::LargePresets());
  Program palette{argv[4], "", argv[5], "", {}, {}}, empty{argv[6], "", argv[7], "", {}, {}},
      controls{argv[6], "controls", argv[8], "", {}, {}},
      fullPalette{argv[4], "", argv[5], presets, {}, {}},
      fullControls{argv[6], "full", argv[8], "", {}, {}};

  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "startup_bench: cannot open the display\n");
    return 1;
  }
  // Without a window manager the programs' windows are the root's children: their
  // MapNotify comes to whoever watches the root's structure.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  for (int run = 0; run <= runs; ++run) {
    for (Program* program : {&palette, &empty, &controls, &fullPalette, &fullControls}) {
      if (!RunOnce(display, loader, workdir / ("run-" + std::to_string(run)), *program, run > 0))
        return 1;
    }
  }
  XCloseDisplay(display);

  using namespace k208::bench;
  // Against the bare controls the goal is what the palette adds to the platform's own
  // cost of the same controls; the empty window's goal cannot be met under Wine (README).
  constexpr double kOverBareControls = 1.15;
  const std::string over = " (median of " + std::to_string(runs) + " runs)";
  PrintTimes("Wine: palette start-up to its window mapped vs an empty Win32 window" + over,
             Median(palette.StartSeconds), Median(empty.StartSeconds), 1.3);
  PrintTimes("Wine: the same, vs the palette's controls made with bare Win32 calls" + over,
             Median(palette.StartSeconds), Median(controls.StartSeconds), kOverBareControls);
  const double paletteKiB = Median(palette.ResidentKiB);
  const auto memoryRow = [&](const std::string& what, const Program& floor,
                             std::optional<double> goal) {
    const double ratio = paletteKiB / Median(floor.ResidentKiB);
    PrintRow(what + over, Memory(paletteKiB), Memory(Median(floor.ResidentKiB)), Ratio(ratio), goal,
             !goal || ratio <= *goal);
  };
  memoryRow(
      "Wine: palette working set (VmRSS of its Wine process, 1 s after mapping) vs an "
      "empty Win32 window",
      empty, 1.3);
  memoryRow("Wine: the same, vs the palette's controls made with bare Win32 calls", controls,
            kOverBareControls);
  const double fullKiB = Median(fullPalette.ResidentKiB);
  const double fullRatio = fullKiB / Median(fullControls.ResidentKiB);
  PrintRow("Wine: the palette's working set with 5 × 32,766 presets vs the bare controls holding "
           "the same lists" + over,
           Memory(fullKiB), Memory(Median(fullControls.ResidentKiB)), Ratio(fullRatio), 1.25,
           fullRatio <= 1.25);
  return 0;
}
