/*
 * Collects the monitors' work areas in one enumeration, whose callback reaches the vector through
 * its LPARAM.
 */
#include <windows.h>

#include "platform/Screens.h"

namespace k208 {

std::vector<ScreenRect> MonitorWorkAreas() {
  std::vector<ScreenRect> areas;
  const int monitors = GetSystemMetrics(SM_CMONITORS);
  // The callback never grows the vector past this room: 2 monitors counted reserve at least 10
  // places, which leaves slack if more appear before the enumeration.
  areas.reserve(static_cast<size_t>(monitors > 0 ? monitors : 1) + 8);
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM param) CALLBACK -> BOOL {
        MONITORINFO info{};
        // GetMonitorInfoW needs cbSize set beforehand.
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info)) {
          auto& list = *reinterpret_cast<std::vector<ScreenRect>*>(param);
          const ScreenRect work{info.rcWork.left, info.rcWork.top, info.rcWork.right,
                                info.rcWork.bottom};
          // Room first, so that nothing throws through the system's enumeration.
          if (list.size() == list.capacity()) return TRUE;
          if (info.dwFlags & MONITORINFOF_PRIMARY) {
            list.insert(list.begin(), work);
          } else {
            list.push_back(work);
          }
        }
        // TRUE even when the monitor's data could not be had: it is left out and the rest still
        // follow.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&areas));
  return areas;
}

}  // namespace k208
