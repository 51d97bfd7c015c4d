#pragma once
// The settings layer's file access for a tool that only looks: the build's own access
// with Remove refused. LoadSettingsFile deletes a file it fails to read, which is right
// for the palette and wrong for a tool run on the user's folder. It also keeps the
// system's reason for the last refused open or failed read, for the message.
#include <string>

#include "settings/FileAccess.h"

namespace k208::cadsim {

class ReadOnlyFiles final : public FileAccess {
 public:
  explicit ReadOnlyFiles(FileAccess& base) : base_(base) {}

  bool Exists(const std::string& path) override { return base_.Exists(path); }
  std::optional<FileStamp> Stamp(const std::string& path) override { return base_.Stamp(path); }
  std::unique_ptr<FileReader> OpenRead(const std::string& path) override;
  std::unique_ptr<FileWriter> CreateTemp(const std::string&, std::string&) override {
    return nullptr;
  }
  bool MoveOver(const std::string&, const std::string&) override { return false; }
  bool Remove(const std::string&) override { return false; }

  // Why the last open or read failed, UTF-8; "" when nothing failed.
  const std::string& Reason() const { return reason_; }

 private:
  FileAccess& base_;
  std::string reason_;
};

}  // namespace k208::cadsim
