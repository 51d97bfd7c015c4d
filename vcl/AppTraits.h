#pragma once
// What the program this layer serves tells it of itself: the names its windows go by,
// their font and how an error reaches the user. The program sets it once at start, before
// its first window; until then the layer's own neutral traits hold.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace k208::vcl {

struct AppTraits {
  // The class of the layer's own windows (forms, panels, pages, group boxes) and of a
  // notice: other programs tell the program's windows apart by them.
  const wchar_t* WindowClass = L"VclWindow";
  const wchar_t* NoticeClass = L"VclNotice";
  // The icon resource of those windows; nullptr for none.
  const wchar_t* IconName = nullptr;
  // The one font of every control (vcl::WindowFont): face, character set, pitch and
  // family, and the height in pixels at 96 DPI of the square cell that the layouts give
  // one full-width character.
  const wchar_t* FontFace = L"MS Shell Dlg";
  BYTE FontCharset = DEFAULT_CHARSET;
  BYTE FontPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  int FontDesignHeight = 13;
  // Within a catch block: tells the user of the exception being handled, in a box owned
  // by owner that returns once closed.
  void (*ShowCaughtError)(HWND owner) noexcept = nullptr;
  // Whether such a box (or another error box of the program) is open on this thread:
  // nothing that runs on a timer runs beside the handler whose error it shows.
  bool (*ErrorBoxOpen)() = nullptr;
};

// The traits in effect. A function left nullptr in those set is the layer's own; the
// names are kept as pointers, so they are texts that last the run (string literals).
const AppTraits& Traits();
void SetAppTraits(const AppTraits& traits);

}  // namespace k208::vcl
