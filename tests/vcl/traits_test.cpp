// The layer serves whichever program describes itself: its windows take that program's
// class names and font.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/vcl/TestTraits.h"
#include "vcl/AppTraits.h"
#include "vcl/Button.h"
#include "vcl/Form.h"
#include "vcl/Notice.h"

namespace k208::vcl {
namespace {

// This runs during static initialisation, before main starts any test, so the traits are in place
// before a test body makes its first window. The variable exists only to have the lambda called;
// its value is not read.
[[maybe_unused]] const bool installed = [] {
  AppTraits traits;
  traits.WindowClass = test::kWindowClass;
  traits.NoticeClass = test::kNoticeClass;
  traits.FontFace = test::kFontFace;
  traits.FontCharset = ANSI_CHARSET;
  SetAppTraits(traits);
  return true;
}();

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = L"";
  GetClassNameW(hwnd, name, 64);
  return name;
}

TEST(Traits, TheWindowsAreOfTheProgramsClassesAndFont) {
  Form form;
  form.CreateForm(L"traits", 0, 0, 300, 200, {});
  Panel panel;
  panel.Create(form.Handle(), {0, 0, 100, 50});
  Button button;
  button.Create(panel.Handle(), {10, 10, 60, 20}, L"button");
  Notice notice;
  notice.ShowBeside(form, "notice");
  EXPECT_EQ(ClassOf(form.Handle()), test::kWindowClass);
  EXPECT_EQ(ClassOf(panel.Handle()), test::kWindowClass);
  EXPECT_EQ(ClassOf(notice.Handle()), test::kNoticeClass);

  LOGFONTW font{};
  // A control that was never given a font answers WM_GETFONT with null. GetObjectW then returns 0
  // and the assertion stops the test before the zeroed LOGFONTW is compared.
  const auto hfont = reinterpret_cast<HFONT>(SendMessageW(button.Handle(), WM_GETFONT, 0, 0));
  ASSERT_EQ(GetObjectW(hfont, sizeof font, &font), static_cast<int>(sizeof font));
  EXPECT_EQ(std::wstring(font.lfFaceName), test::kFontFace);
  EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
}

}  // namespace
}  // namespace k208::vcl
