#pragma once
// A tab control with one page window per tab. Pages are siblings of the tab control,
// over its display area, so the dialog keys reach their controls; only the active page
// is visible. Captions may carry an "&" mnemonic: Alt with that key opens the page.
#include <string>
#include <vector>

#include "vcl/Window.h"

namespace k208::vcl {

class PageControl;

class TabSheet : public Window {
 public:
  PageControl* Owner() const { return owner_; }

 private:
  friend class PageControl;
  void CreatePage(PageControl& owner, std::wstring_view caption);
  PageControl* owner_ = nullptr;
};

class PageControl : public Control {
 public:
  ~PageControl() override;
  void Create(HWND parent, const Bounds& bounds);
  // Adds a tab at the end with page as its window; the first page added is active.
  void AddPage(TabSheet& page, std::wstring_view caption);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TabSheet& Page(int index) const { return *pages_.at(static_cast<size_t>(index)); }
  int ActivePageIndex() const;
  // Shows that page and hides the others; an index outside the pages does nothing.
  void SetActivePageIndex(int index);

  LRESULT HandleNotify(NMHDR* header) override;

 private:
  static LRESULT CALLBACK KeyHook(int code, WPARAM wParam, LPARAM lParam);
  bool OpenByMnemonic(const MSG& msg);
  void ShowActivePage();

  std::vector<TabSheet*> pages_;
  std::vector<wchar_t> mnemonics_;  // per page, 0 for none
};

}  // namespace k208::vcl
