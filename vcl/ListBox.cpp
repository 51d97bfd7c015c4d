#include "vcl/ListBox.h"

#include "platform/Cp932.h"

namespace k208::vcl {

void ListBox::Create(HWND parent, const Bounds& bounds, bool horizontalScroll) {
  DWORD style = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
  if (horizontalScroll) style |= WS_HSCROLL;
  CreateChild(parent, L"LISTBOX", style, WS_EX_CLIENTEDGE, bounds, L"");
  SendMessageW(hwnd_, LB_SETITEMHEIGHT, 0, kItemHeight);
}

int ListBox::Count() const { return static_cast<int>(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0)); }

std::string ListBox::Item(int index) const {
  LRESULT length = SendMessageW(hwnd_, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  LRESULT got = SendMessageW(hwnd_, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(got == LB_ERR ? 0 : static_cast<size_t>(got));
  return Narrow(text);
}

std::vector<std::string> ListBox::Items() const {
  std::vector<std::string> items;
  int count = Count();
  items.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) items.push_back(Item(i));
  return items;
}

void ListBox::AddItem(std::string_view item) {
  SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
}

void ListBox::InsertItem(int index, std::string_view item) {
  SendMessageW(hwnd_, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(Wide(item).c_str()));
}

void ListBox::DeleteItem(int index) { SendMessageW(hwnd_, LB_DELETESTRING, index, 0); }

void ListBox::SetItem(int index, std::string_view item) {
  if (index < 0 || index >= Count()) return;
  int selected = ItemIndex();
  DeleteItem(index);
  InsertItem(index, item);
  // Deleting the selected item took its selection with it.
  if (selected == index) SetItemIndex(index);
}

void ListBox::ClearItems() { SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0); }

void ListBox::SetItems(const std::vector<std::string>& items) {
  RedrawPause pause(hwnd_);
  ClearItems();
  size_t bytes = 0;
  for (const std::string& item : items) bytes += (item.size() + 1) * sizeof(wchar_t);
  SendMessageW(hwnd_, LB_INITSTORAGE, items.size(), static_cast<LPARAM>(bytes));
  for (const std::string& item : items) AddItem(item);
}

int ListBox::ItemIndex() const {
  LRESULT index = SendMessageW(hwnd_, LB_GETCURSEL, 0, 0);
  return index == LB_ERR ? -1 : static_cast<int>(index);
}

void ListBox::SetItemIndex(int index) {
  if (index < 0 || index >= Count()) index = -1;
  SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void ListBox::SetHorizontalExtent(int pixels) {
  SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(pixels), 0);
}

void ListBox::HandleCommand(WORD code) {
  if (code == LBN_SELCHANGE) Raise(OnClick);
}

}  // namespace k208::vcl
