/*
 * Cuts a code page 932 path after its last backslash.
 */
#include "platform/Paths.h"

#include "settings/MyFunc.h"

namespace k208 {

std::string ProgramDirOf(std::string_view path) {
  size_t end = 0;  // one past the last backslash
  for (size_t i = 0; i < path.size();) {
    if (IsLeadByte(static_cast<unsigned char>(path[i]))) {
      // The trail byte is skipped too: it may be 0x5C, as in 0x95 0x5C, without being a separator.
      i += 2;
      continue;
    }
    if (path[i] == '\\') end = i + 1;
    ++i;
  }
  return std::string(path.substr(0, end));
}

}  // namespace k208
