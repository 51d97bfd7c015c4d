#pragma once
// A tab control with one page window per tab. Pages are siblings of the tab control,
// over its display area, so the dialog keys reach their controls; only the active page
// is visible. In the keyboard order the tab strip comes first, then the active page's
// controls. Captions may carry an "&" mnemonic: Alt with that key opens the page;
// Ctrl+Tab and Ctrl+Shift+Tab open the next and the previous page from anywhere in the
// window. A page change that hides the focused control moves the focus to the first
// control of the new page.
#include <string>
#include <vector>

#include "vcl/Form.h"

namespace k208::vcl {

class PageControl;

class TabSheet : public Window {
 public:
  PageControl* Owner() const { return owner_; }

 private:
  friend class PageControl;
  void CreatePage(PageControl& owner, std::wstring_view caption, HWND after);
  PageControl* owner_ = nullptr;
};

class PageControl : public Control, public MessageFilter {
 public:
  // Its keys are seen by the filter chain of the form it is made in.
  void Create(HWND parent, const Bounds& bounds);
  // Adds a tab at the end with page as its window; the first page added is active.
  void AddPage(TabSheet& page, std::wstring_view caption);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TabSheet& Page(int index) const { return *pages_.at(static_cast<size_t>(index)); }
  int ActivePageIndex() const;
  // Shows that page and hides the others; an index outside the pages does nothing.
  void SetActivePageIndex(int index);
  // The tab row follows the font: the pages are laid out anew over the display area.
  void ApplyDpi(const Bounds& bounds, int dpi) override;

  LRESULT HandleNotify(NMHDR* header) override;
  // The tab mnemonics and Ctrl+Tab, whichever control of the form has the focus.
  bool PreTranslateMessage(const MSG& msg) override;

 private:
  bool OpenByMnemonic(const MSG& msg);
  bool OpenByCtrlTab(const MSG& msg);
  bool InSameWindow(const MSG& msg) const;
  void ShowActivePage();
  // The room beside each tab's caption (pixels), the tabs laid out anew with it.
  void SetTabPadding(int horizontal);
  // As much room beside the captions as lets every tab show at once, up to the default.
  void FitTabs();
  // Every page over the display area, at the control's DPI.
  void LayOutPages();
  // The tab control leaves the pages' area to them, for painting and for the mouse.
  void LeavePageAreaToPages(const RECT& area);

  std::vector<TabSheet*> pages_;
  std::vector<wchar_t> mnemonics_;  // per page, 0 for none
};

}  // namespace k208::vcl
