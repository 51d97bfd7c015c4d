/*
 * Draws an etched frame with its caption set into the top line, in a window that can hold child
 * controls.
 */
#include "vcl/GroupBox.h"

namespace k208::vcl {

void GroupBox::Create(HWND parent, const Bounds& bounds, std::wstring_view caption) {
  if (auto* container = dynamic_cast<Container*>(Control::FromHandle(parent)))
    color_ = container->Color();
  caption_ = caption;
  // WS_EX_CONTROLPARENT lets Tab and the other dialog keys reach the controls inside.
  CreateWindowOfClass(parent, WS_VISIBLE | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, bounds,
                      caption);
}

LRESULT GroupBox::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT) return Window::WndProc(msg, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  HGDIOBJ oldFont = SelectObject(dc, WindowFont(dpi_));
  SIZE textSize{};
  GetTextExtentPoint32W(dc, caption_.c_str(), static_cast<int>(caption_.size()), &textSize);
  RECT frame{};
  GetClientRect(hwnd_, &frame);
  // Half the caption's height down, so the line meets its middle: a 14-pixel caption puts it at 7.
  frame.top = textSize.cy / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  // The caption interrupts the frame's top line.
  SetBkColor(dc, color_);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  const int indent = ScaledToDpi(8, dpi_);
  RECT text{indent, 0, indent + textSize.cx, textSize.cy};
  // ETO_OPAQUE fills the text's rectangle with color_, wiping out the line drawn beneath it.
  ExtTextOutW(dc, text.left, 0, ETO_OPAQUE, &text, caption_.c_str(),
              static_cast<UINT>(caption_.size()), nullptr);
  SelectObject(dc, oldFont);
  EndPaint(hwnd_, &ps);
  return 0;
}

}  // namespace k208::vcl
