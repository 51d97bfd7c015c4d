/*
 * Lists the font names a device offers. PrintableFontFamilies opens a device context,
 * EnumerateFontFamilies collects the names through a system callback, and PrintableNames filters
 * them. What the callback throws waits in the Enumeration until the system has returned.
 */
#include "platform/Fonts.h"

#include <winspool.h>

#include <cwchar>
#include <unordered_set>
#include <utility>

#include "platform/Cp932.h"
#include "platform/GdiOwners.h"
#include "platform/KeptException.h"
#include "platform/SystemLibrary.h"
#include "settings/Texts.h"

namespace k208 {
namespace {

struct Enumeration {
  std::vector<std::wstring> Names;
  KeptException Failed;
};

int CALLBACK AddFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
  auto& enumeration = *reinterpret_cast<Enumeration*>(param);
  // Returning 0 ends the enumeration, so nothing is added after a throw.
  return enumeration.Failed.Run(
      [&] {
        enumeration.Names.emplace_back(font->lfFaceName);
        return 1;
      },
      0);
}

HDC OpenDefaultPrinter() {
  // Without the printer library the display's fonts serve, as without a printer.
  static const auto defaultPrinter =
      SystemFunctionOf<decltype(GetDefaultPrinterW)>(L"winspool.drv", "GetDefaultPrinterW");
  if (defaultPrinter == nullptr) return nullptr;
  DWORD size = 0;
  // Without a buffer the call fails but reports the length needed, terminating null included; size
  // stays 0 when there is no default printer.
  defaultPrinter(nullptr, &size);
  if (size == 0) return nullptr;
  std::wstring name(size, L'\0');
  if (!defaultPrinter(name.data(), &size)) return nullptr;
  // size counted the terminating null, so the name is cut back to its text.
  name.resize(std::wcslen(name.c_str()));
  return CreateDCW(L"WINSPOOL", name.c_str(), nullptr, nullptr);
}

}  // namespace

std::vector<std::wstring> EnumerateFontFamilies(HDC dc) {
  Enumeration enumeration;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(dc, &query, AddFamily, reinterpret_cast<LPARAM>(&enumeration), 0);
  enumeration.Failed.Rethrow();
  return std::move(enumeration.Names);
}

std::vector<std::string> PrintableNames(const std::vector<std::wstring>& enumerated) {
  std::vector<std::string> names;
  std::unordered_set<std::wstring> seen;
  for (const std::wstring& name : enumerated) {
    // insert reports whether the name was new: A, B, A yields A, B.
    if (!seen.insert(name).second) continue;
    if (CanHoldInCp932(name)) names.push_back(Narrow(name));
  }
  return names;
}

std::vector<std::string> PrintableFontFamilies() {
  OwnedDc dc{OpenDefaultPrinter()};  // deleted however the enumeration over it ends
  if (!dc) dc.reset(CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr));
  if (!dc) throw FontListError(std::string(text::kNoFontList));
  return PrintableNames(EnumerateFontFamilies(dc.get()));
}

}  // namespace k208
