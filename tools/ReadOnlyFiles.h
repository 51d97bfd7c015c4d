#pragma once
// The settings layer's file access for a tool that only looks: the build's own access
// with Remove refused. LoadSettingsFile deletes a file it fails to read, which is right
// for the palette and wrong for a tool run on the user's folder. It also keeps the
// system's reason for the last refused open or failed read, for the message.
#include <filesystem>
#include <string>
#include <vector>

#include "settings/FileAccess.h"

namespace k208::cadsim {

class ReadOnlyFiles final : public FileAccess {
 public:
  explicit ReadOnlyFiles(FileAccess& base) : base_(base) {}

  bool Exists(const std::filesystem::path& path) override { return base_.Exists(path); }
  std::optional<FileStamp> Stamp(const std::filesystem::path& path) override {
    return base_.Stamp(path);
  }
  ReadOpening OpenRead(const std::filesystem::path& path) override;
  std::unique_ptr<FileWriter> CreateTemp(const std::filesystem::path&,
                                         std::filesystem::path&) override {
    return nullptr;
  }
  bool MoveOver(const std::filesystem::path&, const std::filesystem::path&) override {
    return false;
  }
  bool Remove(const std::filesystem::path&) override { return false; }
  std::vector<std::filesystem::path> FileNames(const std::filesystem::path& folder) override {
    return base_.FileNames(folder);
  }

  // Why the last open or read failed, UTF-8; "" when nothing failed.
  const std::string& Reason() const { return reason_; }

 private:
  FileAccess& base_;
  std::string reason_;
};

}  // namespace k208::cadsim
