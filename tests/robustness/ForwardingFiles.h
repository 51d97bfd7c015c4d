#pragma once
// A FileAccess that passes every call on to another one; a test derives from it to
// change or watch a single operation.
#include <memory>
#include <optional>
#include <string>

#include "settings/FileAccess.h"

namespace k208::robustness {

class ForwardingFiles : public FileAccess {
 public:
  explicit ForwardingFiles(FileAccess& inner) : inner_(inner) {}

  bool Exists(const std::string& path) override { return inner_.Exists(path); }
  std::optional<FileStamp> Stamp(const std::string& path) override { return inner_.Stamp(path); }
  std::unique_ptr<FileReader> OpenRead(const std::string& path) override {
    return inner_.OpenRead(path);
  }
  std::unique_ptr<FileWriter> CreateTemp(const std::string& finalPath,
                                         std::string& tempPath) override {
    return inner_.CreateTemp(finalPath, tempPath);
  }
  bool MoveOver(const std::string& from, const std::string& to) override {
    return inner_.MoveOver(from, to);
  }
  bool Remove(const std::string& path) override { return inner_.Remove(path); }

 protected:
  FileAccess& inner_;
};

}  // namespace k208::robustness
