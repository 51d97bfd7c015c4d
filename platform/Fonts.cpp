#include "platform/Fonts.h"

#include <winspool.h>

#include <cwchar>
#include <unordered_set>

#include "platform/Cp932.h"
#include "platform/SystemLibrary.h"
#include "settings/Texts.h"

namespace k208 {
namespace {

int CALLBACK AddFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
  reinterpret_cast<std::vector<std::wstring>*>(param)->emplace_back(font->lfFaceName);
  return 1;
}

HDC OpenDefaultPrinter() {
  // Without the printer library the display's fonts serve, as without a printer.
  static const auto defaultPrinter =
      SystemFunctionOf<decltype(GetDefaultPrinterW)>(L"winspool.drv", "GetDefaultPrinterW");
  if (defaultPrinter == nullptr) return nullptr;
  DWORD size = 0;
  defaultPrinter(nullptr, &size);
  if (size == 0) return nullptr;
  std::wstring name(size, L'\0');
  if (!defaultPrinter(name.data(), &size)) return nullptr;
  name.resize(std::wcslen(name.c_str()));
  return CreateDCW(L"WINSPOOL", name.c_str(), nullptr, nullptr);
}

}  // namespace

std::vector<std::wstring> EnumerateFontFamilies(HDC dc) {
  std::vector<std::wstring> names;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(dc, &query, AddFamily, reinterpret_cast<LPARAM>(&names), 0);
  return names;
}

std::vector<std::string> PrintableNames(const std::vector<std::wstring>& enumerated) {
  std::vector<std::string> names;
  std::unordered_set<std::wstring> seen;
  for (const std::wstring& name : enumerated) {
    if (!seen.insert(name).second) continue;
    if (CanHoldInCp932(name)) names.push_back(Narrow(name));
  }
  return names;
}

std::vector<std::string> PrintableFontFamilies() {
  HDC dc = OpenDefaultPrinter();
  if (dc == nullptr) dc = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  if (dc == nullptr) throw FontListError(std::string(text::kNoFontList));
  std::vector<std::wstring> enumerated = EnumerateFontFamilies(dc);
  DeleteDC(dc);
  return PrintableNames(enumerated);
}

}  // namespace k208
