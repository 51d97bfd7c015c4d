/*
 * Keeps two lists in step: the system list box holds each item as UTF-16 for display, while items_
 * holds the bytes that Item and Items give back. Insertions and deletions go to the control first
 * and reach items_ only if it accepted them, so an index names the same item in both. The
 * selection lives in the control alone.
 */
#include "vcl/ListBox.h"

#include "platform/Cp932.h"

namespace k208::vcl {

void ListBox::Create(HWND parent, const Bounds& bounds, int horizontalExtent) {
  DWORD style = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
  if (horizontalExtent > 0) style |= WS_HSCROLL;
  CreateChild(parent, L"LISTBOX", style, WS_EX_CLIENTEDGE, bounds, L"");
  SendMessageW(hwnd_, LB_SETITEMHEIGHT, 0, ScaledToDpi(kItemHeight, dpi_));
  items_.Clear();  // made again after a failed build
  SetHorizontalExtent(horizontalExtent);
}

void ListBox::SetHorizontalExtent(int pixels) {
  horizontalExtent_ = pixels;
  ApplyHorizontalExtent();
}

void ListBox::ApplyDpi(const Bounds& bounds, int dpi) {
  Control::ApplyDpi(bounds, dpi);
  SendMessageW(hwnd_, LB_SETITEMHEIGHT, 0, ScaledToDpi(kItemHeight, dpi_));
}

int ListBox::Count() const { return static_cast<int>(items_.Count()); }

std::string ListBox::Item(int index) const {
  if (index < 0 || index >= Count()) return {};
  return std::string(items_.At(static_cast<size_t>(index)));
}

std::vector<std::string> ListBox::Items() const {
  std::vector<std::string> items;
  items.reserve(items_.Count());
  for (size_t i = 0; i < items_.Count(); ++i) items.emplace_back(items_.At(i));
  return items;
}

void ListBox::AddItem(std::string_view item) { InsertItem(-1, item); }

void ListBox::InsertItem(int index, std::string_view item) {
  if (index < 0 || index > Count()) index = -1;  // at the end
  // An index of -1 appends, and the control answers with the position it really used: on a list of
  // three that is 3, which is where items_ then inserts the bytes.
  LRESULT at =
      SendMessageW(hwnd_, LB_INSERTSTRING, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(Wide(item).c_str()));
  if (at < 0) return;  // LB_ERR, LB_ERRSPACE: the control took nothing
  items_.Insert(static_cast<size_t>(at), item);
}

void ListBox::DeleteItem(int index) {
  if (index < 0 || index >= Count()) return;
  if (SendMessageW(hwnd_, LB_DELETESTRING, static_cast<WPARAM>(index), 0) == LB_ERR) return;
  items_.Erase(static_cast<size_t>(index));
}

void ListBox::SetItem(int index, std::string_view item) {
  if (index < 0 || index >= Count()) return;
  // Read before the deletion, after which the control could no longer tell that this item was
  // selected.
  int selected = ItemIndex();
  DeleteItem(index);
  // The index still fits after the deletion, even for the last item: of three items, index 2 is
  // then equal to Count() and so goes to the end.
  InsertItem(index, item);
  // Deleting the selected item took its selection with it.
  if (selected == index) SetItemIndex(index);
}

void ListBox::ClearItems() {
  SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
  items_.Clear();
}

void ListBox::SetItems(const std::vector<std::string>& items) {
  RedrawPause pause(hwnd_);
  ClearItems();
  size_t bytes = 0;
  // An upper bound, as a code page 932 byte gives at most one UTF-16 unit, plus one for the NUL.
  // Three items of 4 bytes need 3 * 5 * 2 = 30 bytes here.
  for (const std::string& item : items) bytes += (item.size() + 1) * sizeof(wchar_t);
  SendMessageW(hwnd_, LB_INITSTORAGE, items.size(), static_cast<LPARAM>(bytes));
  items_.Reserve(items.size(), bytes / sizeof(wchar_t));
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
