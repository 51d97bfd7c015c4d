#pragma once
// The C runtime's file descriptors, under the standard file access: POSIX natively, the
// Windows C runtime in a Windows build (no share modes there either; platform/ gives the
// access with them). DescriptorsPosix.cpp and DescriptorsWin.cpp hold the two, and the
// build takes one. k208-cad-sim writes through them natively too.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "settings/FileAccess.h"

namespace k208::fd {

// A plain file opened to read, or created or truncated to be written in place. -1 when
// it cannot be, errno telling why, or 0 when something other than a plain file stands
// there. An open never waits for a FIFO's other end.
int OpenToRead(const std::filesystem::path& path);
int OpenToOverwrite(const std::filesystem::path& path);
// A new file, created exclusively: never an existing file or a link. -1 with errno
// EEXIST when anything stands at the path.
int CreateExclusive(const std::filesystem::path& path);

// Bytes read, 0 at the end, -1 on an error.
long long ReadSome(int fd, char* buf, size_t size);
// Every byte, or false with errno telling why.
bool WriteAll(int fd, std::string_view bytes);
bool SyncToDisk(int fd);
// The descriptor is gone afterwards whatever the result; never retried.
bool Close(int fd);

// A writer over fd, which it closes.
std::unique_ptr<FileWriter> DescriptorWriter(int fd);

uint32_t ProcessNumber();
// Anything at the path, a folder too.
bool Exists(const std::filesystem::path& path);
std::optional<FileStamp> StampOf(const std::filesystem::path& path);
bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
// Files only: a folder that happens to stand at a file's path is not ours to delete.
bool RemoveFile(const std::filesystem::path& path);

}  // namespace k208::fd
