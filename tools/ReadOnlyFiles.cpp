/*
 * Passes opens and reads on to the base access and puts the reason for a failure into one string,
 * which Reason() returns.
 */
#include "tools/ReadOnlyFiles.h"

#include "tools/Language.h"
#include "tools/System.h"

namespace k208::cadsim {
namespace {

// Writes into the string of the ReadOnlyFiles that made it, so a reader must not outlive that
// object.
class ReasonReader final : public FileReader {
 public:
  ReasonReader(std::unique_ptr<FileReader> base, std::string& reason)
      : base_(std::move(base)), reason_(reason) {}

  long long Read(char* buf, size_t size) override {
    // Cleared first, so that the text fetched after a failure belongs to this read.
    ClearLastError();
    const long long n = base_->Read(buf, size);
    if (n < 0) {
      reason_ = LastErrorText();
      if (reason_.empty()) reason_ = Say("read error", "読み込みの誤り");
    }
    return n;
  }

 private:
  std::unique_ptr<FileReader> base_;
  std::string& reason_;
};

}  // namespace

ReadOpening ReadOnlyFiles::OpenRead(const std::filesystem::path& path) {
  reason_.clear();
  // Tested before opening so that a folder gets its own wording instead of a system error.
  if (IsFolder(path)) {
    reason_ = Say("is a folder", "フォルダーです");
    return ReadOpening::Refused(OpenRefusal::Failed);
  }
  ClearLastError();
  ReadOpening opening = base_.OpenRead(path);
  if (!opening.Reader) {
    reason_ = LastErrorText();
    // The standard access refuses anything but a regular file without an errno.
    if (reason_.empty()) reason_ = Say("not a regular file", "普通のファイルではありません");
    return opening;
  }
  return ReadOpening::Opened(std::make_unique<ReasonReader>(std::move(opening.Reader), reason_));
}

}  // namespace k208::cadsim
