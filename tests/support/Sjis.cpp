/*
 * Converts test texts between UTF-8 and code page 932. Windows goes by way of UTF-16 with the
 * system's converters; elsewhere iconv does it in one step and a reported error is thrown.
 */
#include "tests/support/Sjis.h"

#include <stdexcept>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace k208::test {
namespace {

#ifdef _WIN32
std::string Convert(std::string_view in, UINT from, UINT to) {
  // The system call fails for a length of zero, so empty text is answered here.
  if (in.empty()) return {};
  // A call without a buffer returns the needed length; the second one fills it. The input length
  // is explicit, so no terminator is counted.
  int wn = MultiByteToWideChar(from, 0, in.data(), static_cast<int>(in.size()), nullptr, 0);
  std::wstring wide(wn, L'\0');
  MultiByteToWideChar(from, 0, in.data(), static_cast<int>(in.size()), wide.data(), wn);
  int n = WideCharToMultiByte(to, 0, wide.data(), wn, nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(to, 0, wide.data(), wn, out.data(), n, nullptr, nullptr);
  return out;
}
#else
std::string Convert(std::string_view in, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
  // The room suffices both ways: a half-width katakana is one byte in code page 932 and three in
  // UTF-8.
  std::vector<char> out(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) throw std::runtime_error("iconv");
  return std::string(out.data(), dst);
}
#endif

}  // namespace

#ifdef _WIN32
std::string Sjis(std::string_view utf8) { return Convert(utf8, CP_UTF8, 932); }
std::string Utf8(std::string_view sjis) { return Convert(sjis, 932, CP_UTF8); }
#else
std::string Sjis(std::string_view utf8) { return Convert(utf8, "UTF-8", "CP932"); }
std::string Utf8(std::string_view sjis) { return Convert(sjis, "CP932", "UTF-8"); }
#endif

}  // namespace k208::test
