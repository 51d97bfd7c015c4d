#pragma once
// Dots per inch of the screen a window stands on, for windows laid out in pixels at 96.
// The per-monitor functions came with Windows 8.1 and 10: they are looked up when first
// needed, and without them the screen's own DPI serves, so the program still starts on
// older Windows.
#include <windows.h>

namespace k208 {

inline constexpr int kDesignDpi = 96;  // the DPI that layouts are given in

// A length of the design scaled to dpi, rounded as MulDiv rounds (halves away from 0).
int ScaledToDpi(int designPixels, int dpi);

// The DPI of the monitor the window stands on (GetDpiForWindow; else the monitor's,
// GetDpiForMonitor; else the screen's LOGPIXELSY).
int DpiOfWindow(HWND window);

}  // namespace k208
