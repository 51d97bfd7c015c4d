#include "vcl/PageControl.h"

#include <commctrl.h>

#include <algorithm>

namespace k208::vcl {
namespace {

// Room beside each tab's caption: the control's default (6 at 96 DPI) where the strip
// has it, less where it has not, so that all tabs show at once and none hides behind
// scroll arrows (the settings dialog's six do not fit with the default). The room above
// and below stays the control's default, so the tab row and the pages keep their height.
constexpr int kTabPaddingX = 6;
constexpr int kTabPaddingY = 3;

}  // namespace

void TabSheet::CreatePage(PageControl& owner, std::wstring_view caption, HWND after) {
  owner_ = &owner;
  HWND parent = GetParent(owner.Handle());
  if (auto* container = dynamic_cast<Container*>(Control::FromHandle(parent)))
    color_ = container->Color();
  CreateWindowOfClass(parent, WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, {},
                      caption);
  // Right after the tab control (and the pages before it) in the z order, which is the
  // keyboard order.
  SetWindowPos(hwnd_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void PageControl::Create(HWND parent, const Bounds& bounds) {
  static bool initialised = [] {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES};
    return InitCommonControlsEx(&icc) != FALSE;
  }();
  (void)initialised;
  CreateChild(parent, WC_TABCONTROLW, WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0, bounds, L"");
  // Made again after a failed build: the pages come anew.
  pages_.clear();
  mnemonics_.clear();
  // The form's loops show it each key before the dialog keys do.
  if (auto* form = dynamic_cast<Form*>(Control::FromHandle(GetAncestor(parent, GA_ROOT))))
    form->AddMessageFilter(*this);
}

void PageControl::AddPage(TabSheet& page, std::wstring_view caption) {
  std::wstring text(caption);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text.data();
  int index = static_cast<int>(pages_.size());
  SetTabPadding(0);  // the new tab comes in with no room to spare
  SendMessageW(hwnd_, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
  FitTabs();
  page.CreatePage(*this, caption, pages_.empty() ? hwnd_ : pages_.back()->Handle());
  pages_.push_back(&page);
  mnemonics_.push_back(MnemonicOf(caption));
  // The tab row's height is known now: every page covers the display area.
  LayOutPages();
  ShowActivePage();
}

void PageControl::ApplyDpi(const Bounds& bounds, int dpi) {
  // Never a moment when the tabs overflow, or the control would make its scroll arrows
  // (and Wine keeps them, hidden): no room beside the captions, and a strip that grows
  // before its font does.
  SetTabPadding(0);
  if (bounds.Width > GetBounds().Width) SetBounds(bounds);
  Control::ApplyDpi(bounds, dpi);
  FitTabs();
  LayOutPages();
}

void PageControl::SetTabPadding(int horizontal) {
  SendMessageW(hwnd_, TCM_SETPADDING, 0, MAKELPARAM(horizontal, kTabPaddingY));
  // The control takes it when it lays its tabs out next: at a new font.
  SendMessageW(hwnd_, WM_SETFONT, SendMessageW(hwnd_, WM_GETFONT, 0, 0), TRUE);
}

void PageControl::FitTabs() {
  // Each tab grows by twice the room beside its caption; the strip keeps at its right
  // end the margin it has at its left.
  const int count = static_cast<int>(SendMessageW(hwnd_, TCM_GETITEMCOUNT, 0, 0));
  RECT first{}, last{}, strip{};
  if (count <= 0 || !SendMessageW(hwnd_, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)) ||
      !SendMessageW(hwnd_, TCM_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&last)))
    return;
  GetClientRect(hwnd_, &strip);
  const int spare = strip.right - first.left - last.right;
  const int room = std::clamp(spare / (2 * count), 0, ScaledToDpi(kTabPaddingX, dpi_));
  if (room > 0) SetTabPadding(room);
}

void PageControl::LayOutPages() {
  RECT area{};
  GetClientRect(hwnd_, &area);
  SendMessageW(hwnd_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  Bounds self = GetBounds();
  for (TabSheet* sheet : pages_)
    sheet->ApplyDpi({self.Left + area.left, self.Top + area.top, area.right - area.left,
                     area.bottom - area.top},
                    dpi_);
  LeavePageAreaToPages(area);
}

void PageControl::LeavePageAreaToPages(const RECT& area) {
  // The pages stand below the tab control in the z order; without this it would paint
  // over them and take their clicks.
  RECT whole{};
  GetWindowRect(hwnd_, &whole);
  HRGN region = CreateRectRgn(0, 0, whole.right - whole.left, whole.bottom - whole.top);
  HRGN pages = CreateRectRgn(area.left, area.top, area.right, area.bottom);
  CombineRgn(region, region, pages, RGN_DIFF);
  DeleteObject(pages);
  // The window owns the region from here on.
  if (!SetWindowRgn(hwnd_, region, TRUE)) DeleteObject(region);
}

int PageControl::ActivePageIndex() const {
  return static_cast<int>(SendMessageW(hwnd_, TCM_GETCURSEL, 0, 0));
}

void PageControl::SetActivePageIndex(int index) {
  if (index < 0 || index >= PageCount()) return;
  SendMessageW(hwnd_, TCM_SETCURSEL, index, 0);
  ShowActivePage();
}

void PageControl::ShowActivePage() {
  int active = ActivePageIndex();
  bool hasPage = active >= 0 && active < PageCount();
  HWND focus = GetFocus();
  bool focusLeaves = false;
  for (int i = 0; i < PageCount(); ++i)
    if (i != active && focus && IsChild(Page(i).Handle(), focus)) focusLeaves = true;
  // The new page first, then the old one away, so nothing flickers through.
  if (hasPage) Page(active).SetVisible(true);
  if (focusLeaves) {
    // Before the old page hides, so the focus never falls to the window itself.
    HWND first = hasPage ? GetNextDlgTabItem(Page(active).Handle(), nullptr, FALSE) : nullptr;
    ::SetFocus(first && IsChild(Page(active).Handle(), first) ? first : hwnd_);
  }
  for (int i = 0; i < PageCount(); ++i)
    if (i != active) Page(i).SetVisible(false);
}

LRESULT PageControl::HandleNotify(NMHDR* header) {
  if (header->code == TCN_SELCHANGE) ShowActivePage();
  return 0;
}

bool PageControl::InSameWindow(const MSG& msg) const {
  return IsWindowVisible(hwnd_) && IsWindowEnabled(hwnd_) && msg.hwnd &&
         GetAncestor(msg.hwnd, GA_ROOT) == GetAncestor(hwnd_, GA_ROOT);
}

bool PageControl::OpenByCtrlTab(const MSG& msg) {
  if (msg.wParam != VK_TAB || GetKeyState(VK_CONTROL) >= 0 || PageCount() == 0) return false;
  if (!InSameWindow(msg)) return false;
  int step = GetKeyState(VK_SHIFT) < 0 ? PageCount() - 1 : 1;
  SetActivePageIndex((std::max(ActivePageIndex(), 0) + step) % PageCount());
  return true;
}

bool PageControl::OpenByMnemonic(const MSG& msg) {
  if (!InSameWindow(msg)) return false;
  wchar_t key = MnemonicKey(msg.wParam);
  auto it = std::find(mnemonics_.begin(), mnemonics_.end(), key);
  if (key == 0 || it == mnemonics_.end()) return false;
  SetActivePageIndex(static_cast<int>(it - mnemonics_.begin()));
  ::SetFocus(hwnd_);
  return true;
}

bool PageControl::PreTranslateMessage(const MSG& msg) {
  if (!hwnd_) return false;
  if (msg.message == WM_SYSCHAR) return OpenByMnemonic(msg);
  if (msg.message == WM_KEYDOWN) return OpenByCtrlTab(msg);
  return false;
}

}  // namespace k208::vcl
