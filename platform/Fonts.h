#pragma once
// The face names the character-type editor offers: the default printer's fonts or,
// when no default printer can be opened, the display's.
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace k208 {

// No font list could be had at all; what() is a code page 932 text for the error box.
class FontListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One face name (code page 932) per family, in the order the device enumerates them.
// Throws FontListError when neither the default printer nor the display can be opened.
std::vector<std::string> PrintableFontFamilies();

// The family names of the fonts on dc (EnumFontFamiliesExW, DEFAULT_CHARSET), as
// enumerated: a family may come once per character set.
std::vector<std::wstring> EnumerateFontFamilies(HDC dc);

// Each name once, first place kept, as code page 932; names that code page 932 cannot
// hold are left out, since a "?" in their place would name no font.
std::vector<std::string> PrintableNames(const std::vector<std::wstring>& enumerated);

}  // namespace k208
