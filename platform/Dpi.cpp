#include "platform/Dpi.h"

#include "platform/SystemLibrary.h"

namespace k208 {
namespace {

// A function of user32, which every window already has loaded; nullptr on a Windows
// that lacks it.
template <class Function>
Function* User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  FARPROC found = user32 ? GetProcAddress(user32, name) : nullptr;
  return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(found));
}

using GetDpiForWindowFn = UINT WINAPI(HWND);
using GetDpiForMonitorFn = HRESULT WINAPI(HMONITOR, int, UINT*, UINT*);

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int ScaledToDpi(int designPixels, int dpi) {
  if (dpi == kDesignDpi) return designPixels;
  return MulDiv(designPixels, dpi, kDesignDpi);
}

int DpiOfWindow(HWND window) {
  static GetDpiForWindowFn* const forWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  if (forWindow) {
    if (UINT dpi = forWindow(window); dpi > 0) return static_cast<int>(dpi);
  } else {
    // Windows 8.1: the monitor's DPI is shcore's, loaded only where user32 cannot tell.
    static GetDpiForMonitorFn* const forMonitor =
        SystemFunctionOf<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0, y = 0;
    constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
    if (forMonitor &&
        forMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &x, &y) ==
            S_OK &&
        y > 0)
      return static_cast<int>(y);
  }
  return ScreenDpi();
}

}  // namespace k208
