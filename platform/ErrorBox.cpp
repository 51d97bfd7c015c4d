#include "platform/ErrorBox.h"

#include "platform/Cp932.h"
#include "settings/Texts.h"

namespace k208 {
namespace {

thread_local int openBoxes = 0;

}  // namespace

void ShowErrorBox(const std::wstring& text, HWND owner) {
  ++openBoxes;
  MessageBoxW(owner, text.c_str(), Wide(text::kTitle).c_str(), MB_ICONERROR | MB_OK);
  --openBoxes;
}

bool ErrorBoxOpen() { return openBoxes > 0; }

void ShowErrorBox(std::string_view cp932Text, HWND owner) { ShowErrorBox(Wide(cp932Text), owner); }

}  // namespace k208
