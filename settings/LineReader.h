#pragma once
// The line rules shared by the three files: a line ends at LF, every CR is dropped,
// reading past the end gives empty lines, a read error is remembered, and a line longer
// than kMaxLineBytes is damage. Lines are written with CR LF.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "settings/FileAccess.h"

namespace k208 {

// The most bytes a line may hold, its CRs left out. Far above any real text; a file whose
// line never ends (a sparse file of gigabytes, a runaway writer) costs no more memory
// than this.
inline constexpr size_t kMaxLineBytes = size_t{1} << 20;

class LineReader {
 public:
  explicit LineReader(FileReader& reader) : reader_(reader) {}
  // False once a read error has happened or a line went beyond kMaxLineBytes; line is
  // then empty, and nothing more is read.
  bool Next(std::string& line);
  bool Failed() const { return failed_; }
  // The failure was a line beyond kMaxLineBytes.
  bool TooLong() const { return tooLong_; }
  // No byte left to read; may read ahead, and a read error then makes it false.
  bool AtEnd();

 private:
  bool Fill();
  FileReader& reader_;
  char buf_[8192];
  size_t pos_ = 0;
  size_t len_ = 0;
  bool eof_ = false;
  bool failed_ = false;
  bool tooLong_ = false;
};

// The outcome of a load whose lines failed: LineTooLong for a line beyond kMaxLineBytes,
// ReadFailed for a read error.
template <class Load>
Load LineFailure(const LineReader& lines) {
  return lines.TooLong() ? Load::LineTooLong : Load::ReadFailed;
}

// The opening a load of a whole file starts with: when there is nothing at path, or
// another process holds it for the whole of wait, or it cannot be opened otherwise, that
// outcome (NoFile, Held, OpenFailed) and no reader.
template <class Load>
std::optional<Load> OpenToLoad(FileAccess& fs, const std::filesystem::path& path,
                               const HeldWait& wait, ReadOpening& opening) {
  if (!fs.Exists(path)) return Load::NoFile;
  opening = OpenReadWaitingWhileHeld(fs, path, wait);
  if (opening.Refusal == OpenRefusal::Held) return Load::Held;
  if (!opening.Reader) return Load::OpenFailed;
  return std::nullopt;
}

// Appends value and CR LF. A CR or LF inside value is left out, so one value never
// becomes two lines and shifts every line after it.
void AppendLine(std::string& out, std::string_view value);

}  // namespace k208
