/*
 * Turns exceptions and code page 932 texts into modal message boxes. A caught exception passes
 * through ErrorText to the narrow ShowErrorBox, which widens the text and calls the wide one; that
 * one counts itself per thread for ErrorBoxOpen.
 */
#include "platform/ErrorBox.h"

#include <new>

#include "platform/Cp932.h"
#include "platform/Fonts.h"
#include "settings/MyFunc.h"
#include "settings/Texts.h"

namespace k208 {
namespace {

// A count, not a flag: a handler dispatched inside one box may open another, and closing that
// leaves the first counted.
thread_local int openBoxes = 0;

}  // namespace

std::string_view ErrorText(const std::exception& error) {
  if (dynamic_cast<const FloatOverflowError*>(&error)) return text::kNumberTooLarge;
  if (dynamic_cast<const FontListError*>(&error)) return error.what();
  if (dynamic_cast<const std::bad_alloc*>(&error)) return text::kOutOfMemory;
  return text::kUnknownError;
}

void ShowErrorBox(const std::wstring& text, HWND owner) {
  ++openBoxes;
  MessageBoxW(owner, text.c_str(), Wide(text::kTitle).c_str(), MB_ICONERROR | MB_OK);
  --openBoxes;
}

bool ErrorBoxOpen() { return openBoxes > 0; }

void ShowInformationBox(std::string_view cp932Text, std::string_view cp932Caption, HWND owner) {
  MessageBoxW(owner, Wide(cp932Text).c_str(), Wide(cp932Caption).c_str(),
              MB_ICONINFORMATION | MB_OK);
}

void ShowErrorBox(std::string_view cp932Text, HWND owner) { ShowErrorBox(Wide(cp932Text), owner); }

void ShowCaughtErrorBox(HWND owner) noexcept {
  try {
    // Throws the exception being handled again to sort it by type; with none, this would end the
    // process.
    throw;
  } catch (const std::exception& e) {
    ShowErrorBox(ErrorText(e), owner);
  } catch (...) {
    ShowErrorBox(text::kUnknownError, owner);
  }
}

}  // namespace k208
