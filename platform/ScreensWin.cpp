#include <windows.h>

#include "platform/Screens.h"

namespace k208 {

std::vector<ScreenRect> MonitorWorkAreas() {
  std::vector<ScreenRect> areas;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, LPRECT, LPARAM param) CALLBACK -> BOOL {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info)) {
          auto& list = *reinterpret_cast<std::vector<ScreenRect>*>(param);
          const ScreenRect work{info.rcWork.left, info.rcWork.top, info.rcWork.right,
                                info.rcWork.bottom};
          if (info.dwFlags & MONITORINFOF_PRIMARY) {
            list.insert(list.begin(), work);
          } else {
            list.push_back(work);
          }
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&areas));
  return areas;
}

}  // namespace k208
