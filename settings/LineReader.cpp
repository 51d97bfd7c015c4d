#include "settings/LineReader.h"

#include <cstring>

namespace k208 {

bool LineReader::Fill() {
  if (eof_ || failed_) return false;
  const long long n = reader_.Read(buf_, sizeof buf_);
  if (n < 0 || static_cast<unsigned long long>(n) > sizeof buf_) {
    failed_ = true;
    return false;
  }
  if (n == 0) {
    eof_ = true;
    return false;
  }
  pos_ = 0;
  len_ = static_cast<size_t>(n);
  return true;
}

bool LineReader::AtEnd() {
  return !failed_ && pos_ == len_ && !Fill() && !failed_;
}

bool LineReader::Next(std::string& line) {
  line.clear();
  while (pos_ < len_ || Fill()) {
    const char* start = buf_ + pos_;
    const size_t avail = len_ - pos_;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', avail));
    const size_t take = lf ? static_cast<size_t>(lf - start) : avail;
    // Every CR goes, not only the one before the LF.
    for (const char *p = start, *end = start + take; p < end;) {
      const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
      line.append(p, cr ? cr : end);
      p = cr ? cr + 1 : end;
    }
    pos_ += take;
    if (lf) {
      ++pos_;
      return true;
    }
  }
  if (failed_) {
    line.clear();
    return false;
  }
  return true;  // past the end: an empty line, or the last one without its LF
}

void AppendLine(std::string& out, std::string_view value) {
  for (char c : value)
    if (c != '\r' && c != '\n') out += c;
  out += "\r\n";
}

}  // namespace k208
