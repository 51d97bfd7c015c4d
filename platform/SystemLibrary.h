#pragma once
// Functions of system libraries that only the settings dialog needs (the open-file
// dialog, the default printer), loaded when first called instead of with the program:
// each library and all it pulls in would otherwise cost every start-up time and memory.
#include <windows.h>

namespace k208 {

// The function `name` of `library` (a file name such as L"comdlg32.dll"), loaded from
// the system folder only, never from the program's folder. nullptr when the library
// or the function cannot be had. The library stays loaded until the process ends.
FARPROC SystemFunction(const wchar_t* library, const char* name);

// SystemFunction as a pointer of the function's own type:
//   SystemFunctionOf<decltype(GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW")
template <class Function>
Function* SystemFunctionOf(const wchar_t* library, const char* name) {
  // Through void (*)(), the one cast between function types that is never suspect.
  return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(SystemFunction(library, name)));
}

}  // namespace k208
