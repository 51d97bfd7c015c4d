/*
 * Shows a short text in a topmost strip along a form's bottom edge, or above the form when the
 * work area has no room below. ShowBeside creates the window at its first call and reuses it
 * afterwards; Hide only hides it, and Follow moves it along with the form while it is visible. The
 * text is kept as the window's own title, which Place measures and WM_PAINT draws, so both work
 * from the same string.
 */
#include "vcl/Notice.h"

#include <algorithm>
#include <string>

#include "platform/Cp932.h"
#include "vcl/AppTraits.h"
#include "vcl/Form.h"

namespace k208::vcl {
namespace {

constexpr COLORREF kBackground = RGB(255, 244, 206);  // a pale amber, unlike both windows
constexpr COLORREF kMark = RGB(222, 120, 0);          // the bar at the left edge
constexpr COLORREF kTextColor = RGB(0, 0, 0);
constexpr int kMarkWidth = 4;  // pixels at 96 DPI, as the two paddings below
constexpr int kPaddingX = 6;
constexpr int kPaddingY = 3;

// MulDiv rounds to the nearest pixel: 3 at 120 DPI is 3.75 and becomes 4.
int Scaled(int pixels, int dpi) { return MulDiv(pixels, dpi, kDesignDpi); }

// The text's size in the window font at dpi.
SIZE TextSize(const std::wstring& text, int dpi) {
  HFONT font = WindowFont(dpi);  // made before the DC is taken: nothing throws while held
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT only measures. DT_NOPREFIX has to match the drawing in WM_PAINT, or a text with
  // "&" would get the wrong width.
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

void Notice::ShowBeside(Form& owner, std::string_view cp932) {
  const std::wstring text = Wide(cp932);
  if (!hwnd_) {
    // Disabled: no click, key or activation ever reaches it, and nothing takes it for a
    // window to own an error box.
    CreateWindowOfClass(nullptr, WS_POPUP | WS_BORDER | WS_DISABLED,
                        WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, {0, 0, 1, 1}, text,
                        Traits().NoticeClass);
    SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner.Handle()));
  } else if (WindowTextOf(hwnd_) != text) {
    SetWindowTextW(hwnd_, text.c_str());
    // The title is drawn by WM_PAINT in the client area, which a new title alone does not repaint.
    InvalidateRect(hwnd_, nullptr, TRUE);
  }
  // Set before Place, which measures the font and paddings at dpi_.
  dpi_ = owner.Dpi();
  Place(owner);
  // Shown only once placed, and without activation, so the keyboard stays where the user is
  // typing.
  if (!IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

void Notice::Hide() {
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

bool Notice::Showing() const { return hwnd_ && IsWindowVisible(hwnd_); }

void Notice::Follow(Form& owner) {
  if (Showing()) Place(owner);
}

void Notice::Place(Form& owner) {
  const SIZE text = TextSize(WindowTextOf(hwnd_), dpi_);
  RECT frame{0, 0, 0, 0};
  // Growing an empty rectangle leaves just the border's own thickness on both sides.
  AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, 0);
  const int frameWidth = static_cast<int>(frame.right - frame.left);
  const int frameHeight = static_cast<int>(frame.bottom - frame.top);
  // At least as wide as the form. At 96 DPI a 200-pixel text with a 2-pixel frame needs 200 + 16 +
  // 2 = 218, so a 300-pixel form gives 300.
  const int width = std::max(owner.OuterWidth(), static_cast<int>(text.cx) +
                                                     Scaled(kMarkWidth + 2 * kPaddingX, dpi_) +
                                                     frameWidth);
  const int height = static_cast<int>(text.cy) + Scaled(2 * kPaddingY, dpi_) + frameHeight;
  int top = owner.Top() + owner.OuterHeight();
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // With the work area ending at 1040, a form ending at 1030 and a 21-pixel notice would reach
  // 1051, so it goes above. If the monitor query fails, it stays below.
  if (GetMonitorInfoW(MonitorFromWindow(owner.Handle(), MONITOR_DEFAULTTONEAREST), &monitor) &&
      top + height > monitor.rcWork.bottom)
    top = owner.Top() - height;
  SetWindowPos(hwnd_, HWND_TOPMOST, owner.Left(), top, width, height, SWP_NOACTIVATE);
}

LRESULT Notice::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      // Reported as erased, since WM_PAINT fills the whole client area itself; erasing first would
      // only flicker.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      RECT r{};
      GetClientRect(hwnd_, &r);
      HBRUSH background = CreateSolidBrush(kBackground);
      FillRect(dc, &r, background);
      DeleteObject(background);
      RECT mark = r;
      mark.right = mark.left + Scaled(kMarkWidth, dpi_);
      HBRUSH markBrush = CreateSolidBrush(kMark);
      FillRect(dc, &mark, markBrush);
      DeleteObject(markBrush);
      const std::wstring text = WindowTextOf(hwnd_);
      RECT area = r;
      area.left = mark.right + Scaled(kPaddingX, dpi_);
      area.top += Scaled(kPaddingY, dpi_);
      HGDIOBJ old = SelectObject(dc, WindowFont(dpi_));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, kTextColor);
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_NOPREFIX);
      SelectObject(dc, old);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    default:
      return Window::WndProc(msg, wParam, lParam);
  }
}

}  // namespace k208::vcl
