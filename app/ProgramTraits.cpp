#include "app/ProgramTraits.h"

#include "platform/ErrorBox.h"
#include "vcl/AppTraits.h"

namespace k208 {

void InstallProgramTraits() {
  vcl::AppTraits traits;
  // Other programs, and the end-to-end tests from outside, tell the palette's windows
  // apart by these: they stay as they are.
  traits.WindowClass = L"K208Window";
  traits.NoticeClass = L"K208Notice";
  traits.IconName = L"MAINICON";  // resources/k208z.rc
  // ＭＳ ゴシック, in which the layouts give a full-width character 13 × 13 pixels.
  traits.FontFace = L"\xFF2D\xFF33 \x30B4\x30B7\x30C3\x30AF";
  traits.FontCharset = SHIFTJIS_CHARSET;
  traits.FontPitchAndFamily = FIXED_PITCH | FF_MODERN;
  traits.FontDesignHeight = 13;
  traits.ShowCaughtError = &ShowCaughtErrorBox;
  traits.ErrorBoxOpen = &ErrorBoxOpen;
  vcl::SetAppTraits(traits);
}

}  // namespace k208
