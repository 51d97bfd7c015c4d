/*
 * Gives a test its own folder and reads and writes fixture files as exact bytes. The constructor
 * creates the folder and the destructor deletes it with its contents.
 */
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace k208::test {

TempFolder::TempFolder() {
  std::mt19937_64 random{std::random_device{}()};
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate = base / ("k208-test-" + std::to_string(random()));
    // A false result means the name is already taken, so another one is drawn; a folder that
    // exists is not shared. Other failures throw.
    if (std::filesystem::create_directory(candidate)) {
      root_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code form keeps the destructor from throwing when something in the folder cannot be
  // deleted.
  std::filesystem::remove_all(root_, ec);
}

std::string TempFolder::Dir() const {
  return root_.string() + static_cast<char>(std::filesystem::path::preferred_separator);
}

std::vector<std::string> TempFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(root_))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing first flushes the buffer, so a failure at that stage also shows in the check below.
  out.close();
  if (!out) throw std::runtime_error("cannot write a fixture file");
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read a fixture file");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

}  // namespace k208::test
