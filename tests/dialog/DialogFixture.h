#pragma once
// A settings dialog over a store of the test's own, owned by a stand-in palette, with
// a fixed font list and the error box replaced by a record of its texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/Unit3z.h"
#include "tests/support/Sjis.h"

namespace k208::test {

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    palette.CreateForm(L"palette", 0, 0, 200, 100, vcl::FormStyle{});
    dialog.FontFamilies = [this] { return fonts; };
    dialog.ShowError = [this](std::string_view text) { errors.emplace_back(text); };
    dialog.Create(palette.Handle());
  }

  // Opens the dialog without a modal loop: FormShow runs, the window shows.
  void Open() {
    dialog.Show();
    vcl::ProcessPendingMessages();
  }
  void OpenOnPage(int page) {
    Open();
    dialog.PageControl1.SetActivePageIndex(page);
  }
  // Dispatches what the handlers posted, the close among it.
  void Settle() { vcl::ProcessPendingMessages(); }

  vcl::Control& Control(std::string_view name) {
    vcl::Control* control = dialog.FindComponent(name);
    if (!control) throw std::logic_error("no control " + std::string(name));
    return *control;
  }
  // The name of the dialog's control that has the keyboard focus, "" for none of them.
  std::string FocusedName() {
    HWND focus = GetFocus();
    for (HWND hwnd = focus; hwnd; hwnd = GetParent(hwnd))
      if (vcl::Control* control = vcl::Control::FromHandle(hwnd); control && !control->Name.empty())
        return control->Name;
    return "";
  }

  SettingsStore store;
  std::vector<std::string> fonts = {Sjis("ＭＳ ゴシック"), Sjis("ＭＳ 明朝"), "Arial"};
  std::vector<std::string> errors;
  vcl::Form palette;
  TForm2 dialog{store};
};

}  // namespace k208::test
