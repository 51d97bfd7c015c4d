#pragma once
// The platform's standard error box: an error nothing else caught reaches the user here.
#include <windows.h>

#include <exception>
#include <string>
#include <string_view>

namespace k208 {

// The Japanese text (code page 932) that tells the user of an error: the overflow of a
// number and a missing font list by their own texts, memory exhausted, any other error
// as unknown. An exception's own what() is never shown as it is.
std::string_view ErrorText(const std::exception& error);

// MessageBoxW with MB_ICONERROR | MB_OK, the program title as caption. Returns when the
// user has closed it.
void ShowErrorBox(const std::wstring& text, HWND owner = nullptr);
void ShowErrorBox(std::string_view cp932Text, HWND owner = nullptr);
// Within a catch block: the error box with the ErrorText of the exception being handled,
// any that is no std::exception told as unknown.
void ShowCaughtErrorBox(HWND owner) noexcept;

// MessageBoxW with MB_ICONINFORMATION | MB_OK over owner (owned, so a starting instance
// never takes it for a running one). Returns when the user has closed it.
void ShowInformationBox(std::string_view cp932Text, std::string_view cp932Caption, HWND owner);

// An error box of this thread is open: the message loop inside it still dispatches, and
// nothing that runs on a timer may run beside the handler whose error it shows.
bool ErrorBoxOpen();

}  // namespace k208
