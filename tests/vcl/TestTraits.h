#pragma once
// The program that the layer's own tests are: names and a face of its own, none of any
// other program's (set before the first test, in traits_test.cpp).
namespace k208::test {

inline constexpr const wchar_t* kWindowClass = L"VclTestWindow";
inline constexpr const wchar_t* kNoticeClass = L"VclTestNotice";
inline constexpr const wchar_t* kFontFace = L"Tahoma";

}  // namespace k208::test
