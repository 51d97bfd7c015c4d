#include <cerrno>
#include <iconv.h>

#include <algorithm>
#include <stdexcept>

#include "platform/Utf8.h"

namespace k208 {
namespace {

// Length of the UTF-8 sequence a byte starts (1 for a stray byte).
size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// iconv that does not stop at a bad input: it puts `replacement` in its place and skips
// the input unit that `skip` measures.
std::string Convert(std::string_view in, const char* from, const char* to,
                    std::string_view replacement, size_t (*skip)(std::string_view rest)) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert");
  std::string out;
  char buf[4096];
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    const size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<size_t>(dst - buf));
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (cut short at the end): replace and move on.
    out += replacement;
    const size_t n = std::min(left, skip(std::string_view(src, left)));
    src += n;
    left -= n;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string ToUtf8(std::string_view cp932) {
  return Convert(cp932, "CP932", "UTF-8", "\xEF\xBF\xBD", [](std::string_view) -> size_t {
    return 1;
  });
}

std::string FromUtf8(std::string_view utf8) {
  return Convert(utf8, "UTF-8", "CP932", "?", [](std::string_view rest) {
    size_t n = Utf8Length(static_cast<unsigned char>(rest[0]));
    // A sequence cut short ends before the first byte that does not continue it.
    for (size_t i = 1; i < n; ++i) {
      if (i >= rest.size() || (static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) return i;
    }
    return n;
  });
}

}  // namespace k208
