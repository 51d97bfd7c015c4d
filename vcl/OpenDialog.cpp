/*
 * Hands the fields, widened from code page 932 where needed, to GetOpenFileNameW and narrows the
 * path it writes back, unless a set Chooser answers instead.
 */
#include "vcl/OpenDialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/Cp932.h"
#include "platform/SystemLibrary.h"

namespace k208::vcl {

std::optional<std::string> OpenDialog::Execute(HWND owner) {
  if (Chooser) return Chooser(*this);
  return RunSystemDialog(owner);
}

std::optional<std::string> OpenDialog::RunSystemDialog(HWND owner) const {
  // Room for long paths; the name part starts it.
  std::vector<wchar_t> file(32768, L'\0');
  std::wstring name = Wide(FileName);
  // copy writes no terminator. Stopping one short of the zero-filled buffer keeps one: a longer
  // name is cut to 32767 units.
  name.copy(file.data(), std::min(name.size(), file.size() - 1));
  // The filter is a list of NUL-ended pairs closed by one more NUL, as in name, NUL, *.exe, NUL,
  // NUL.
  std::wstring filter = FilterName + L'\0' + FilterPattern + L'\0' + L'\0';
  std::wstring folder = Wide(InitialDir);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING |
              OFN_EXPLORER;
  // Looked up on the first call only; a failed lookup is kept too.
  static const auto getOpenFileName =
      SystemFunctionOf<decltype(GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
  // Without the library there is no dialog to show: as if the user had cancelled.
  if (getOpenFileName == nullptr || !getOpenFileName(&ofn)) return std::nullopt;
  return Narrow(file.data());
}

}  // namespace k208::vcl
