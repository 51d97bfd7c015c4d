#include "vcl/ListBox.h"

#include <algorithm>
#include <cstddef>

#include "platform/Cp932.h"

namespace k208::vcl {

void ListBox::Create(HWND parent, const Bounds& bounds, int horizontalExtent) {
  DWORD style = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
  if (horizontalExtent > 0) style |= WS_HSCROLL;
  CreateChild(parent, L"LISTBOX", style, WS_EX_CLIENTEDGE, bounds, L"");
  SendMessageW(hwnd_, LB_SETITEMHEIGHT, 0, kItemHeight);
  items_.clear();  // made again after a failed build
  bytes_.clear();
  horizontalExtent_ = horizontalExtent;
  ApplyHorizontalExtent();
}

int ListBox::Count() const { return static_cast<int>(items_.size()); }

std::string ListBox::Item(int index) const {
  if (index < 0 || index >= Count()) return {};
  const Span& span = items_[static_cast<size_t>(index)];
  return bytes_.substr(span.At, span.Size);
}

std::vector<std::string> ListBox::Items() const {
  std::vector<std::string> items;
  items.reserve(items_.size());
  for (const Span& span : items_) items.push_back(bytes_.substr(span.At, span.Size));
  return items;
}

void ListBox::AddItem(std::string_view item) { InsertItem(-1, item); }

void ListBox::InsertItem(int index, std::string_view item) {
  if (index < 0 || index > Count()) index = -1;  // at the end
  LRESULT at =
      SendMessageW(hwnd_, LB_INSERTSTRING, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(Wide(item).c_str()));
  if (at < 0) return;  // LB_ERR, LB_ERRSPACE: the control took nothing
  const ptrdiff_t where = std::min<ptrdiff_t>(at, Count());
  items_.insert(items_.begin() + where, Span{bytes_.size(), item.size()});
  bytes_.append(item);
}

void ListBox::DeleteItem(int index) {
  if (index < 0 || index >= Count()) return;
  if (SendMessageW(hwnd_, LB_DELETESTRING, static_cast<WPARAM>(index), 0) == LB_ERR) return;
  items_.erase(items_.begin() + index);
}

void ListBox::SetItem(int index, std::string_view item) {
  if (index < 0 || index >= Count()) return;
  int selected = ItemIndex();
  DeleteItem(index);
  InsertItem(index, item);
  // Deleting the selected item took its selection with it.
  if (selected == index) SetItemIndex(index);
}

void ListBox::ClearItems() {
  SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
  items_.clear();
  bytes_.clear();
}

void ListBox::SetItems(const std::vector<std::string>& items) {
  RedrawPause pause(hwnd_);
  ClearItems();
  size_t bytes = 0;
  for (const std::string& item : items) bytes += (item.size() + 1) * sizeof(wchar_t);
  SendMessageW(hwnd_, LB_INITSTORAGE, items.size(), static_cast<LPARAM>(bytes));
  items_.reserve(items.size());
  bytes_.reserve(bytes / sizeof(wchar_t));
  for (const std::string& item : items) AddItem(item);
  ApplyHorizontalExtent();
}

int ListBox::ItemIndex() const {
  LRESULT index = SendMessageW(hwnd_, LB_GETCURSEL, 0, 0);
  return index == LB_ERR ? -1 : static_cast<int>(index);
}

void ListBox::SetItemIndex(int index) {
  if (index < 0 || index >= Count()) index = -1;
  SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void ListBox::ApplyHorizontalExtent() {
  if (horizontalExtent_ > 0)
    SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(horizontalExtent_), 0);
}

void ListBox::HandleCommand(WORD code) {
  if (code == LBN_SELCHANGE) Raise(OnClick);
}

}  // namespace k208::vcl
