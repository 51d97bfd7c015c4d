#pragma once
// Line reading shared by the three files: a line ends at LF, every CR is dropped,
// reading past the end gives empty lines, a read error is remembered.
#include <string>

#include "settings/FileAccess.h"

namespace k208 {

class LineReader {
 public:
  explicit LineReader(FileReader& reader) : reader_(reader) {}
  // False once a read error has happened; line is then empty.
  bool Next(std::string& line);
  bool Failed() const { return failed_; }
  bool AtEnd() const;  // no byte left to read

 private:
  bool Fill();
  FileReader& reader_;
  char buf_[8192];
  size_t pos_ = 0;
  size_t len_ = 0;
  bool eof_ = false;
  bool failed_ = false;
};

}  // namespace k208
