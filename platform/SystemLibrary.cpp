#include "platform/SystemLibrary.h"

#include <string>

namespace k208 {

FARPROC SystemFunction(const wchar_t* library, const char* name) {
  std::wstring path(MAX_PATH, L'\0');
  UINT length = GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
  if (length >= path.size()) {
    path.resize(length);
    length = GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
  }
  if (length == 0 || length >= path.size()) return nullptr;
  path.resize(length);
  path += L'\\';
  path += library;
  // Loaded by its full path: a file of that name beside the program is never taken.
  HMODULE module = LoadLibraryW(path.c_str());
  return module ? GetProcAddress(module, name) : nullptr;
}

}  // namespace k208
