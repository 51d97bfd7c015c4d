/*
 * Both functions rest on one walk over whole characters, which yields the byte length up to the
 * last separator.
 */
#include "settings/TextPaths.h"

#include "settings/Characters.h"

namespace k208 {

std::string_view FolderPartOf(std::string_view path, std::string_view separators) {
  size_t end = 0;  // one past the last separator
  size_t at = 0;
  for (std::string_view c : Characters(path)) {
    at += c.size();
    if (c.size() == 1 && separators.find(c[0]) != std::string_view::npos) end = at;
  }
  return path.substr(0, end);
}

std::string WithBackslash(std::string_view folder) {
  std::string result(folder);
  // An empty folder equals its own folder part, so it is tested apart; "C:\a" gives 3 of 4 bytes
  // and gains a backslash.
  if (folder.empty() || FolderPartOf(folder).size() != folder.size()) result += '\\';
  return result;
}

}  // namespace k208
