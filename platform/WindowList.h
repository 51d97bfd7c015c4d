#pragma once
// The top-level window list for the single-instance guard: a running instance is a
// visible, unowned top-level window with the program's caption.
#include <windows.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace k208 {

// The guard reads captions into a 255-character buffer: only the first 254 bytes count.
inline constexpr size_t kCaptionBytesCompared = 254;

// a and b agree byte for byte in their first kCaptionBytesCompared bytes (case and
// blanks count).
bool SameCaption(std::string_view a, std::string_view b);

// The window's caption as code page 932 bytes.
std::string WindowCaption(HWND window);

// The window is of the system's dialog class, as MessageBox's are.
bool IsMessageBox(HWND window);

// The number of top-level windows that have no owner, are visible, carry `caption`
// (SameCaption) and are no message box, leaving out the windows in leaveOut: an instance
// leaves out its own windows and counts itself once.
int CountCaptionedWindows(std::string_view caption, std::span<const HWND> leaveOut = {});

// Those windows themselves, from the top of the z order down.
std::vector<HWND> CaptionedWindows(std::string_view caption, std::span<const HWND> leaveOut = {});

// Shows the window again where the user last had it, restored if it was minimised, and
// in front of the others with the keyboard (SetForegroundWindow).
void BringToFront(HWND window);

}  // namespace k208
