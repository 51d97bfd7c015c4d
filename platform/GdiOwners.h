#pragma once
// Device contexts and GDI objects given back to the system however the code holding them
// ends, returned or thrown.
#include <windows.h>

#include <memory>
#include <type_traits>

namespace k208 {

struct DeletesDc {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
// Made by CreateDCW or CreateCompatibleDC.
using OwnedDc = std::unique_ptr<std::remove_pointer_t<HDC>, DeletesDc>;

struct ReleasesScreenDc {
  void operator()(HDC dc) const { ReleaseDC(nullptr, dc); }
};
// The screen's, from GetDC(nullptr).
using ScreenDc = std::unique_ptr<std::remove_pointer_t<HDC>, ReleasesScreenDc>;

struct DeletesObject {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
// A font or bitmap made by the program, selected into no device context when released.
template <class Handle>
using OwnedObject = std::unique_ptr<std::remove_pointer_t<Handle>, DeletesObject>;
using OwnedFont = OwnedObject<HFONT>;
using OwnedBitmap = OwnedObject<HBITMAP>;

}  // namespace k208
