/*
 * Decides where a window must stand for its title bar to be reachable. ReachablePosition looks for
 * a work area showing enough of the bar; only when none does is the window clamped into the
 * nearest one.
 */
#include "platform/Screens.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace k208 {
namespace {

// Rectangles that do not meet give a width or height of zero or less.
ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

// Squared distance between two rectangles; 0 when they meet.
int64_t DistanceSquared(const ScreenRect& a, const ScreenRect& b) {
  // Widened before subtracting, since the gap and its square can exceed an int.
  const int64_t dx = std::max<int64_t>({0, int64_t{b.Left} - a.Right, int64_t{a.Left} - b.Right});
  const int64_t dy = std::max<int64_t>({0, int64_t{b.Top} - a.Bottom, int64_t{a.Top} - b.Bottom});
  return dx * dx + dy * dy;
}

// start moved so that [start, start + size) lies within [low, high); the low end wins
// when it cannot.
int Clamp(int start, int size, int low, int high) {
  // In [0, 1920), start 1800 with size 400 gives 1520; with size 2500 the min is -580 and the max
  // returns 0.
  return std::max(low, std::min(start, high - size));
}

}  // namespace

ScreenPoint ReachablePosition(const ScreenRect& window, int titleBarHeight,
                              std::span<const ScreenRect> workAreas) {
  const ScreenPoint kept{window.Left, window.Top};
  if (workAreas.empty()) return kept;
  // At least one pixel high, so a title bar height of 0 still leaves something that must be seen.
  const ScreenRect bar{window.Left, window.Top, window.Right,
                       window.Top + std::max(titleBarHeight, 1)};
  const int needWidth = std::min(kGrabWidth, bar.Width());
  const int needHeight = std::min(kGrabHeight, bar.Height());
  for (const ScreenRect& area : workAreas) {
    const ScreenRect seen = Intersection(bar, area);
    if (seen.Width() >= needWidth && seen.Height() >= needHeight) return kept;
  }
  const ScreenRect* nearest = &workAreas.front();
  int64_t best = std::numeric_limits<int64_t>::max();
  for (const ScreenRect& area : workAreas) {
    const int64_t distance = DistanceSquared(window, area);
    // Strictly less, so the earlier area wins a tie.
    if (distance < best) best = distance, nearest = &area;
  }
  return {Clamp(window.Left, window.Width(), nearest->Left, nearest->Right),
          Clamp(window.Top, window.Height(), nearest->Top, nearest->Bottom)};
}

}  // namespace k208
