#include "settings/FileAccess.h"

#include <algorithm>
#include <filesystem>
#include <thread>

namespace k208 {
namespace {

using std::filesystem::path;

FileAccess* installed = nullptr;

// Digits '0'–'9' at the start of text, at least one and at most maxDigits; removed.
template <class Char>
bool TakeDigits(std::basic_string_view<Char>& text, size_t maxDigits) {
  size_t n = 0;
  while (n < text.size() && text[n] >= Char('0') && text[n] <= Char('9')) ++n;
  if (n == 0 || n > maxDigits) return false;
  text.remove_prefix(n);
  return true;
}

template <class Char>
bool TakeLiteral(std::basic_string_view<Char>& text, std::string_view literal) {
  if (text.size() < literal.size()) return false;
  for (size_t i = 0; i < literal.size(); ++i)
    if (text[i] != static_cast<Char>(literal[i])) return false;
  text.remove_prefix(literal.size());
  return true;
}

// The widest a process number and an attempt are written.
constexpr size_t kProcessDigits = 10;  // 4294967295
constexpr size_t kAttemptDigits = 2;
static_assert(kTempAttempts <= 100);

}  // namespace

FileAccess& Files() { return installed ? *installed : StdFileAccess(); }

void SetFiles(FileAccess* access) { installed = access; }

bool TryWithPauses(const HeldWait& wait, const std::function<bool()>& attempt) {
  std::chrono::milliseconds waited{0};
  for (;;) {
    if (attempt()) return true;
    if (waited >= wait.Limit) return false;
    const std::chrono::milliseconds pause =
        std::max(std::chrono::milliseconds(1), std::min(wait.Pause, wait.Limit - waited));
    if (wait.Sleep)
      wait.Sleep(pause);
    else
      std::this_thread::sleep_for(pause);
    waited += pause;
  }
}

ReadOpening OpenReadWaitingWhileHeld(FileAccess& fs, const path& p, const HeldWait& wait) {
  ReadOpening opening;
  TryWithPauses(wait, [&] {
    opening = fs.OpenRead(p);
    return opening.Refusal != OpenRefusal::Held;
  });
  return opening;
}

SaveResult SaveWhole(FileAccess& fs, const path& p, std::string_view bytes, bool flushToDisk) {
  return SaveWhole(
      fs, p, [bytes](SaveWriter& writer) { writer.Write(bytes); }, flushToDisk);
}

namespace {

// A save's temporary file: closed and removed however the save ends, unless it was moved
// over the final name.
class TempFile {
 public:
  TempFile(FileAccess& fs, std::unique_ptr<FileWriter> file, path name)
      : fs_(fs), file_(std::move(file)), name_(std::move(name)) {}
  ~TempFile() {
    try {
      Close();
      if (!moved_) fs_.Remove(name_);
    } catch (...) {
      // Leftovers of ours are removed at the next start.
    }
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  FileWriter& File() { return *file_; }
  // Before anything else: an open file can be neither moved nor removed on Windows.
  bool Close() {
    if (!file_) return false;
    const bool closed = file_->Close();
    if (!closed) closeFault_ = file_->Fault();
    file_.reset();
    return closed;
  }
  FileFault CloseFault() const { return closeFault_; }
  bool MoveOver(const path& finalPath) { return moved_ = fs_.MoveOver(name_, finalPath); }

 private:
  FileAccess& fs_;
  std::unique_ptr<FileWriter> file_;
  path name_;
  bool moved_ = false;
  FileFault closeFault_ = FileFault::None;
};

}  // namespace

SaveResult SaveWhole(FileAccess& fs, const path& p, const std::function<void(SaveWriter&)>& write,
                     bool flushToDisk) {
  path tempPath;
  std::unique_ptr<FileWriter> file = fs.CreateTemp(p, tempPath);
  if (!file) return {SaveOutcome::TempNotCreated, fs.LastFault()};
  TempFile temp(fs, std::move(file), std::move(tempPath));
  SaveWriter writer(temp.File());
  write(writer);
  if (flushToDisk) writer.Flush();
  const bool closed = temp.Close();
  if (writer.Failed()) return {SaveOutcome::WriteFailed, writer.Fault()};
  if (!closed) return {SaveOutcome::WriteFailed, temp.CloseFault()};
  if (!temp.MoveOver(p)) return {SaveOutcome::MoveFailed, fs.LastFault()};
  return {};
}

path TempNameFor(const path& finalPath, uint32_t process, int attempt) {
  // ASCII only, so appending a narrow text is safe on every platform.
  path name = finalPath;
  name += "." + std::to_string(process) + "-" + std::to_string(attempt) + ".tmp";
  return name;
}

bool IsTempNameOf(const path& fileName, const path& finalName) {
  using Char = path::value_type;
  const std::basic_string_view<Char> finalText = finalName.native();
  std::basic_string_view<Char> rest = fileName.native();
  // Byte for byte (character for character on Windows): the saves spell the final name
  // exactly as given.
  if (finalText.empty() || rest.substr(0, finalText.size()) != finalText) return false;
  rest.remove_prefix(finalText.size());
  return TakeLiteral(rest, ".") && TakeDigits(rest, kProcessDigits) && TakeLiteral(rest, "-") &&
         TakeDigits(rest, kAttemptDigits) && TakeLiteral(rest, ".tmp") && rest.empty();
}

int RemoveLeftoverTemps(FileAccess& fs, const path& folder, std::span<const path> finalNames) {
  int removed = 0;
  for (const path& name : fs.FileNames(folder)) {
    const bool ours = std::any_of(finalNames.begin(), finalNames.end(),
                                  [&](const path& final) { return IsTempNameOf(name, final); });
    if (ours && fs.Remove(folder / name)) ++removed;
  }
  return removed;
}

}  // namespace k208
