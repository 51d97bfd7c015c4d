/*
 * Fills a group box with radio buttons and keeps them in a grid that follows its size and DPI. The
 * position of a handle in buttons_ is its item's index, and the choice is read from the buttons
 * themselves, so no second copy can disagree with them. Creation and a DPI change both set the
 * fonts first and then arrange the buttons.
 */
#include "vcl/RadioGroup.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace k208::vcl {

void RadioGroup::Create(HWND parent, const Bounds& bounds, std::wstring_view caption,
                        const std::vector<std::wstring_view>& items, int columns) {
  GroupBox::Create(parent, bounds, caption);
  buttons_.clear();  // made again after a failed build
  // ArrangeButtons divides by this, so it is at least 1.
  columns_ = std::max(columns, 1);
  for (size_t i = 0; i < items.size(); ++i) {
    DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
    // One group start on the first button makes all of them a single group, in which a click on
    // one unchecks the rest.
    if (i == 0) style |= WS_GROUP | WS_TABSTOP;
    std::wstring text(items[i]);
    HWND button = CreateWindowExW(0, L"BUTTON", text.c_str(), style, 0, 0, 0, 0, hwnd_, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!button) throw std::runtime_error("window not created");
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(WindowFont(dpi_)), FALSE);
    buttons_.push_back(button);
  }
  ArrangeButtons();
}

LRESULT RadioGroup::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The child windows are gone by this message, so their handles must not be used again; ItemIndex
  // then gives −1.
  if (msg == WM_NCDESTROY) buttons_.clear();
  return GroupBox::WndProc(msg, wParam, lParam);
}

void RadioGroup::ApplyDpi(const Bounds& bounds, int dpi) {
  GroupBox::ApplyDpi(bounds, dpi);
  for (HWND button : buttons_)
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(WindowFont(dpi_)), TRUE);
  ArrangeButtons();
}

void RadioGroup::ArrangeButtons() {
  const int count = ItemCount();
  // Rounded up: 5 items in 2 columns take 3 rows. The minimum of 1 keeps an empty group from
  // dividing by zero below.
  const int rows = std::max((count + columns_ - 1) / columns_, 1);
  HFONT font = WindowFont(dpi_);  // made before the DC is taken: nothing throws while held
  HDC dc = GetDC(hwnd_);
  HGDIOBJ oldFont = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, oldFont);
  ReleaseDC(hwnd_, dc);
  RECT client{};
  GetClientRect(hwnd_, &client);
  const auto scaled = [this](int pixels) { return ScaledToDpi(pixels, dpi_); };
  const int textHeight = metrics.tmHeight;
  const int space = client.bottom - textHeight - scaled(5);
  const int buttonHeight = std::max(space / rows, 1);
  // Half of the pixels the rows cannot share goes above them: a space of 80 over 3 rows gives 26
  // each and moves the first down by 1.
  const int topMargin = textHeight + scaled(1) + (space % rows) / 2;
  const int buttonWidth = (client.right - scaled(10)) / columns_;
  for (int i = 0; i < count; ++i) {
    // Items run down the first column, then the next.
    const int column = i / rows;
    const int row = i % rows;
    SetWindowPos(buttons_[static_cast<size_t>(i)], nullptr, scaled(8) + column * buttonWidth,
                 topMargin + row * buttonHeight, buttonWidth, buttonHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

int RadioGroup::ItemIndex() const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (SendMessageW(buttons_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return static_cast<int>(i);
  return -1;
}

void RadioGroup::SetItemIndex(int index) {
  // With no items both bounds are −1, so the range stays valid.
  index = std::clamp(index, -1, ItemCount() - 1);
  // BM_SETCHECK leaves the other buttons of the group alone, so each one is set or cleared here.
  for (size_t i = 0; i < buttons_.size(); ++i)
    SendMessageW(buttons_[i], BM_SETCHECK,
                 static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace k208::vcl
