#include "vcl/RadioGroup.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace k208::vcl {

void RadioGroup::Create(HWND parent, const Bounds& bounds, std::wstring_view caption,
                        const std::vector<std::wstring_view>& items, int columns) {
  GroupBox::Create(parent, bounds, caption);
  buttons_.clear();  // made again after a failed build
  columns = std::max(columns, 1);
  int count = static_cast<int>(items.size());
  int rows = std::max((count + columns - 1) / columns, 1);
  // Below the caption line, the rows share the height left and the columns the width.
  HDC dc = GetDC(hwnd_);
  HGDIOBJ oldFont = SelectObject(dc, WindowFont());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, oldFont);
  ReleaseDC(hwnd_, dc);
  int textHeight = metrics.tmHeight;
  int space = bounds.Height - textHeight - 5;
  int buttonHeight = std::max(space / rows, 1);
  int topMargin = textHeight + 1 + (space % rows) / 2;
  int buttonWidth = (bounds.Width - 10) / columns;
  for (int i = 0; i < count; ++i) {
    // Items run down the first column, then the next.
    int column = i / rows;
    int row = i % rows;
    DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
    if (i == 0) style |= WS_GROUP | WS_TABSTOP;
    std::wstring text(items[static_cast<size_t>(i)]);
    HWND button = CreateWindowExW(0, L"BUTTON", text.c_str(), style, 8 + column * buttonWidth,
                                  topMargin + row * buttonHeight, buttonWidth, buttonHeight,
                                  hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!button) throw std::runtime_error("window not created");
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(WindowFont()), FALSE);
    buttons_.push_back(button);
  }
}

int RadioGroup::ItemIndex() const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (SendMessageW(buttons_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return static_cast<int>(i);
  return -1;
}

void RadioGroup::SetItemIndex(int index) {
  index = std::clamp(index, -1, ItemCount() - 1);
  for (size_t i = 0; i < buttons_.size(); ++i)
    SendMessageW(buttons_[i], BM_SETCHECK,
                 static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace k208::vcl
