#include "platform/ErrorBox.h"

#include "platform/Cp932.h"
#include "settings/Texts.h"

namespace k208 {

void ShowErrorBox(const std::wstring& text, HWND owner) {
  MessageBoxW(owner, text.c_str(), Wide(text::kTitle).c_str(), MB_ICONERROR | MB_OK);
}

void ShowErrorBox(std::string_view cp932Text, HWND owner) { ShowErrorBox(Wide(cp932Text), owner); }

}  // namespace k208
