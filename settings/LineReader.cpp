#include "settings/LineReader.h"

#include <cstdint>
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
    if (line.size() > kMaxLineBytes) {
      failed_ = tooLong_ = true;
      break;
    }
    if (lf) {
      ++pos_;
      return true;
    }
  }
  if (failed_) {
    std::string().swap(line);  // a line cut off at the bound gives its memory back too
    return false;
  }
  return true;  // past the end: an empty line, or the last one without its LF
}

namespace {

// Whether text holds a CR or an LF, eight bytes at a time: a PresetFile holds megabytes
// of entries, and the C runtime's memchr need not be fast.
bool HasLineBreak(std::string_view text) {
  constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
  const auto hasZeroByte = [](uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (hasZeroByte(word ^ (kOnes * '\r')) || hasZeroByte(word ^ (kOnes * '\n'))) return true;
  }
  for (; i < text.size(); ++i)
    if (text[i] == '\r' || text[i] == '\n') return true;
  return false;
}

}  // namespace

void AppendLine(std::string& out, std::string_view value) {
  if (!HasLineBreak(value)) {
    out.append(value);
  } else {
    for (char c : value)
      if (c != '\r' && c != '\n') out += c;
  }
  out += "\r\n";
}

}  // namespace k208
