/*
 * Relays file operations and their results unchanged, so faults injected and calls counted by the
 * inner access still take effect beneath an override.
 */
#pragma once
// A FileAccess that passes every call on to another one; a test derives from it to
// change or watch a single operation.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "settings/FileAccess.h"

namespace k208::robustness {

class ForwardingFiles : public FileAccess {
 public:
  // The inner access is borrowed, not owned, and has to outlive this object.
  explicit ForwardingFiles(FileAccess& inner) : inner_(inner) {}

  bool Exists(const std::filesystem::path& path) override { return inner_.Exists(path); }
  std::optional<FileStamp> Stamp(const std::filesystem::path& path) override {
    return inner_.Stamp(path);
  }
  ReadOpening OpenRead(const std::filesystem::path& path) override {
    return inner_.OpenRead(path);
  }
  std::unique_ptr<FileWriter> CreateTemp(const std::filesystem::path& finalPath,
                                         std::filesystem::path& tempPath) override {
    // tempPath goes through by reference, so what the inner access writes there reaches the
    // caller.
    return inner_.CreateTemp(finalPath, tempPath);
  }
  bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return inner_.MoveOver(from, to);
  }
  bool Remove(const std::filesystem::path& path) override { return inner_.Remove(path); }
  std::vector<std::filesystem::path> FileNames(const std::filesystem::path& folder) override {
    return inner_.FileNames(folder);
  }
  // An override that fails without asking the inner access must replace this too, or the reason
  // given is that of another call.
  FileFault LastFault() const override { return inner_.LastFault(); }

 protected:
  FileAccess& inner_;
};

}  // namespace k208::robustness
