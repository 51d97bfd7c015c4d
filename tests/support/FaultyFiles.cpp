/*
 * Wraps another FileAccess, counts each request and then either injects a fault or passes the
 * request on. Readers and writers that open successfully are wrapped too, and they count into the
 * same Calls through a reference, so the FaultyFiles must outlive them. Byte limits are copied
 * when a wrapper is made, while the flags, such as FailFlush, are read at the moment of the call.
 * The injected_ flags decide whether a fault's reason comes from InjectedFault or from the wrapped
 * object.
 */
#include "tests/support/FaultyFiles.h"

#include <algorithm>
#include <new>

namespace k208::test {
namespace {

class FaultyReader final : public FileReader {
 public:
  FaultyReader(std::unique_ptr<FileReader> inner, FaultyFiles& owner)
      : inner_(std::move(inner)),
        owner_(owner),
        failAfter_(owner.FailReadAfter),
        throwAfter_(owner.ThrowReadAfter) {}

  long long Read(char* buf, size_t size) override {
    ++owner_.Calls.Read;
    if (failAfter_) {
      // With a limit of 10 and reads of 8 bytes, the first delivers 8, the second is cut to 2 and
      // the third gives -1. Cutting the size keeps delivered_ from passing the limit, so the
      // unsigned subtraction cannot wrap.
      if (delivered_ >= *failAfter_) return -1;
      size = static_cast<size_t>(std::min<uint64_t>(size, *failAfter_ - delivered_));
    }
    if (throwAfter_) {
      if (delivered_ >= *throwAfter_) throw std::bad_alloc();
      size = static_cast<size_t>(std::min<uint64_t>(size, *throwAfter_ - delivered_));
    }
    const long long n = inner_->Read(buf, size);
    if (n > 0) delivered_ += static_cast<uint64_t>(n);
    return n;
  }

 private:
  std::unique_ptr<FileReader> inner_;
  FaultyFiles& owner_;
  std::optional<uint64_t> failAfter_;
  std::optional<uint64_t> throwAfter_;
  uint64_t delivered_ = 0;
};

class FaultyWriter final : public FileWriter {
 public:
  FaultyWriter(std::unique_ptr<FileWriter> inner, FaultyFiles& owner)
      : inner_(std::move(inner)),
        owner_(owner),
        failAfter_(owner.FailWriteAfter),
        throwAfter_(owner.ThrowWriteAfter) {}

  bool Write(std::string_view bytes) override {
    ++owner_.Calls.Write;
    // The throwing limit is tested first, so it wins when one write would cross both limits.
    if (throwAfter_ && bytes.size() > *throwAfter_ - written_) {
      const std::string_view fits = bytes.substr(0, static_cast<size_t>(*throwAfter_ - written_));
      if (!fits.empty()) inner_->Write(fits);
      written_ = *throwAfter_;
      throw std::bad_alloc();
    }
    // With a limit of 10 and 8 bytes written, a write of 2 still goes through whole; a write of 5
    // passes 2 on and then fails. Setting written_ to the limit makes a later write that is not
    // empty fail as well.
    if (failAfter_ && bytes.size() > *failAfter_ - written_) {
      const std::string_view fits = bytes.substr(0, static_cast<size_t>(*failAfter_ - written_));
      if (!fits.empty()) inner_->Write(fits);
      written_ = *failAfter_;
      injected_ = true;
      return false;
    }
    written_ += bytes.size();
    return inner_->Write(bytes);
  }
  bool Flush() override {
    ++owner_.Calls.Flush;
    if (owner_.FailFlush) {
      injected_ = true;
      return false;
    }
    return inner_->Flush();
  }
  bool Close() override {
    ++owner_.Calls.Close;
    return inner_->Close();
  }
  // Once a fault was injected the flag stays set, so this writer goes on giving the injected
  // reason.
  FileFault Fault() const override { return injected_ ? owner_.InjectedFault : inner_->Fault(); }

 private:
  std::unique_ptr<FileWriter> inner_;
  FaultyFiles& owner_;
  std::optional<uint64_t> failAfter_;
  std::optional<uint64_t> throwAfter_;
  uint64_t written_ = 0;
  bool injected_ = false;
};

}  // namespace

bool FaultyFiles::Exists(const std::filesystem::path& path) {
  ++Calls.Exists;
  return inner_.Exists(path);
}

std::optional<FileStamp> FaultyFiles::Stamp(const std::filesystem::path& path) {
  ++Calls.Stamp;
  return inner_.Stamp(path);
}

ReadOpening FaultyFiles::OpenRead(const std::filesystem::path& path) {
  ++Calls.OpenRead;
  // Tested before HoldOpenRead, so a refused opening does not use up one of the held ones.
  if (RefuseOpenRead) return ReadOpening::Refused(OpenRefusal::Failed);
  if (HoldOpenRead > 0) {
    --HoldOpenRead;
    return ReadOpening::Refused(OpenRefusal::Held);
  }
  ReadOpening opening = inner_.OpenRead(path);
  if (!opening.Reader) return opening;
  // The inner reader is already open here, and the byte limits are not yet taken, so the callback
  // can still set them for this very reader. If it throws, the exception leaves OpenRead and no
  // reader is handed out.
  if (OnOpenRead) OnOpenRead(path);
  return ReadOpening::Opened(std::make_unique<FaultyReader>(std::move(opening.Reader), *this));
}

std::unique_ptr<FileWriter> FaultyFiles::CreateTemp(const std::filesystem::path& finalPath,
                                                    std::filesystem::path& tempPath) {
  ++Calls.CreateTemp;
  // Set anew on each call, so an earlier injected fault does not hide the reason for a later real
  // one.
  injected_ = RefuseCreateTemp;
  if (RefuseCreateTemp) return nullptr;
  std::unique_ptr<FileWriter> writer = inner_.CreateTemp(finalPath, tempPath);
  if (!writer) return nullptr;
  LastTempPath = tempPath;
  return std::make_unique<FaultyWriter>(std::move(writer), *this);
}

bool FaultyFiles::MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  ++Calls.MoveOver;
  injected_ = FailMoveOver;
  return !FailMoveOver && inner_.MoveOver(from, to);
}

bool FaultyFiles::Remove(const std::filesystem::path& path) {
  ++Calls.Remove;
  return inner_.Remove(path);
}

std::vector<std::filesystem::path> FaultyFiles::FileNames(const std::filesystem::path& folder) {
  ++Calls.FileNames;
  return inner_.FileNames(folder);
}

}  // namespace k208::test
