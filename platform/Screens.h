#pragma once
// Where a window can be seen: the monitors' work areas, and where a window goes whose
// title bar none of them shows (a position saved on a larger or a second monitor).
#include <span>
#include <vector>

namespace k208 {

// Screen pixels; Right and Bottom lie just outside, as in a Win32 RECT.
struct ScreenRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const ScreenRect&) const = default;
};

struct ScreenPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// The least piece of a title bar that one work area must hold for the window to count
// as reachable: wide enough to see the bar and drag it beside the caption buttons (up to
// three at its right end) and the icon at its left end, which do not drag; tall enough
// to see and hit.
inline constexpr int kGrabWidth = 100;
inline constexpr int kGrabHeight = 8;

// Where a window of outer rectangle `window` whose title bar is its top titleBarHeight
// pixels should stand. Unchanged when one work area holds a kGrabWidth × kGrabHeight
// piece of the bar (or the whole bar, if it is smaller); otherwise moved, size kept, into
// the nearest work area, wholly where it fits and with its top-left corner inside where
// it is larger. No work areas at all: unchanged.
ScreenPoint ReachablePosition(const ScreenRect& window, int titleBarHeight,
                              std::span<const ScreenRect> workAreas);

#ifdef _WIN32
// The work area of every monitor (the screen less the task bar and docked bars), the
// primary monitor's first; empty when the system reports none.
std::vector<ScreenRect> MonitorWorkAreas();
#endif

}  // namespace k208
