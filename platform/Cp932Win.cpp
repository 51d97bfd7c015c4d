/*
 * Converts between byte strings and UTF-16 with the Win32 calls. Conversions to UTF-16 share
 * AppendConverted, those from it share FromWide, and ToUtf8 and FromUtf8 chain the two.
 */
#include <windows.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "platform/Cp932.h"
#include "platform/Utf16.h"
#include "platform/Utf8.h"
#include "settings/Characters.h"

namespace k208 {
namespace {

constexpr UINT kCp932 = 932;

// The Win32 calls count in int, so a longer text throws instead of being cut or wrapped.
int Length(size_t size) {
  if (size > static_cast<size_t>(INT_MAX)) throw std::length_error("text too long to convert");
  return static_cast<int>(size);
}

void AppendConverted(UINT codePage, std::string_view bytes, std::wstring& out) {
  if (bytes.empty()) return;
  const int in = Length(bytes.size());
  const size_t at = out.size();
  // Neither code page gives more UTF-16 units than it has bytes: one call, no measuring.
  out.resize(at + bytes.size());
  int n = MultiByteToWideChar(codePage, 0, bytes.data(), in, out.data() + at, in);
  if (n <= 0) {
    // The first call failed: measure, then convert again. If measuring fails too, n is 0 and out
    // ends as it was.
    n = std::max(MultiByteToWideChar(codePage, 0, bytes.data(), in, nullptr, 0), 0);
    out.resize(at + static_cast<size_t>(n));
    if (n > 0) MultiByteToWideChar(codePage, 0, bytes.data(), in, out.data() + at, n);
  }
  // Cuts off the unused units: three two-byte characters reserve 6 units and keep 3.
  out.resize(at + static_cast<size_t>(n));
}

std::wstring ToWide(UINT codePage, std::string_view bytes) {
  std::wstring out;
  AppendConverted(codePage, bytes, out);
  return out;
}

// flags and defaultChar as WideCharToMultiByte takes them (CP_UTF8 allows neither).
std::string FromWide(UINT codePage, std::wstring_view text, DWORD flags, const char* defaultChar) {
  if (text.empty()) return {};
  const int in = Length(text.size());
  // Measures first; a failure gives 0 and so an empty string.
  const int n =
      WideCharToMultiByte(codePage, flags, text.data(), in, nullptr, 0, defaultChar, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  if (n > 0) {
    WideCharToMultiByte(codePage, flags, text.data(), in, out.data(), n, defaultChar, nullptr);
  }
  return out;
}

}  // namespace

std::wstring Wide(std::string_view cp932) { return ToWide(kCp932, cp932); }

void AppendWide(std::string_view cp932, std::wstring& out) { AppendConverted(kCp932, cp932, out); }

std::string Narrow(std::wstring_view text) {
  return FromWide(kCp932, text, WC_NO_BEST_FIT_CHARS, "?");
}

bool CanHoldInCp932(std::wstring_view text) {
  if (text.empty()) return true;
  BOOL usedDefault = FALSE;
  // With no output buffer this only measures, while usedDefault reports whether a character would
  // be lost. A failed call counts as "cannot hold".
  const int n = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, text.data(),
                                    Length(text.size()), nullptr, 0, nullptr, &usedDefault);
  return n > 0 && !usedDefault;
}

std::wstring Utf16FromUtf8(std::string_view utf8) { return ToWide(CP_UTF8, utf8); }

std::string Utf8FromUtf16(std::wstring_view text) { return FromWide(CP_UTF8, text, 0, nullptr); }

// Unlike Narrow, this allows best-fit look-alikes and leaves the replacement character to the code
// page.
std::string CodePageFromUtf16(std::wstring_view text, unsigned codePage) {
  return FromWide(codePage, text, 0, nullptr);
}

std::string ToUtf8(std::string_view cp932) { return Utf8FromUtf16(Wide(cp932)); }

// U+FFFD for a malformed sequence, which Narrow turns into "?".
std::string FromUtf8(std::string_view utf8) { return Narrow(Utf16FromUtf8(utf8)); }

size_t Cp932CharacterLength(std::string_view text, size_t at) { return CharacterLength(text, at); }

}  // namespace k208
