#pragma once
// The bare Win32 file calls the benchmarks' floors are made of.
#include <windows.h>

#include <string>

namespace k208::bench {

inline bool WriteAll(HANDLE file, const std::string& bytes) {
  DWORD put = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
         put == bytes.size();
}

// The bare floor of a whole-file save: a new file, its bytes, close, move over the name.
inline bool BareSave(const std::wstring& temp, const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool written = WriteAll(file, bytes);
  if (!CloseHandle(file) || !written) return false;
  return MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace k208::bench
