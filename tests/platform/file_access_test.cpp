#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/Cp932.h"
#include "platform/Paths.h"
#include "platform/WinFileAccess.h"
#include "tests/support/Sjis.h"

namespace k208 {
namespace {

// A fresh folder per test under the temporary folder; its name holds 表 (second byte
// 0x5C), so a path that skipped the code page 932 conversion would miss it.
class WinFileAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
    static int counter = 0;
    dir_ = Narrow(temp) + test::Sjis("k208 表 ") + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(counter++) + "\\";
    ASSERT_TRUE(CreateDirectoryW(Wide(dir_).c_str(), nullptr)) << GetLastError();
  }

  void TearDown() override {
    WIN32_FIND_DATAW found;
    const std::wstring dir = Wide(dir_);
    HANDLE find = FindFirstFileW((dir + L"*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do DeleteFileW((dir + found.cFileName).c_str());
      while (FindNextFileW(find, &found));
      FindClose(find);
    }
    RemoveDirectoryW(dir.c_str());
  }

  std::string Path(const char* name) const { return dir_ + name; }

  static void WriteFile(const std::string& path, std::string_view bytes) {
    HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(h);
    ASSERT_EQ(put, bytes.size());
  }

  std::string ReadAll(const std::string& path) {
    std::unique_ptr<FileReader> reader = files_.OpenRead(path);
    if (!reader) return "<cannot open>";
    std::string out;
    char buf[256];
    for (long long n; (n = reader->Read(buf, sizeof buf)) > 0;) out.append(buf, n);
    return out;
  }

  static HANDLE RawOpen(const std::string& path, DWORD access, DWORD share) {
    return CreateFileW(Wide(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  WinFileAccess files_;
  std::string dir_;
};

TEST_F(WinFileAccessTest, AReaderLetsOtherReadersInAndKeepsWritersOut) {
  const std::string path = Path("k208.dat");
  WriteFile(path, "abc\r\n");
  std::unique_ptr<FileReader> reader = files_.OpenRead(path);
  ASSERT_NE(reader, nullptr);

  EXPECT_NE(files_.OpenRead(path), nullptr);
  HANDLE otherReader = RawOpen(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  EXPECT_NE(otherReader, INVALID_HANDLE_VALUE);
  CloseHandle(otherReader);

  HANDLE writer = RawOpen(path, GENERIC_WRITE, FILE_SHARE_READ);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);

  char buf[16];
  EXPECT_EQ(reader->Read(buf, sizeof buf), 5);
  EXPECT_EQ(reader->Read(buf, sizeof buf), 0);
}

TEST_F(WinFileAccessTest, AFileSomeoneWritesCannotBeOpenedToRead) {
  const std::string path = Path("k208.ini");
  WriteFile(path, "1\r\n");
  for (DWORD share : {DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
    HANDLE writer = RawOpen(path, GENERIC_WRITE, share);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(files_.OpenRead(path), nullptr) << "writer sharing " << share;
    CloseHandle(writer);
  }
  EXPECT_NE(files_.OpenRead(path), nullptr);
  EXPECT_EQ(files_.OpenRead(Path("absent.ini")), nullptr);
}

TEST_F(WinFileAccessTest, CreateTempNeverOpensAnExistingFile) {
  const std::string path = Path("k208z.dat");
  WriteFile(WinFileAccess::TempNameFor(path, 0), "someone else's");
  CreateDirectoryW(Wide(WinFileAccess::TempNameFor(path, 1)).c_str(), nullptr);

  std::string temp;
  std::unique_ptr<FileWriter> writer = files_.CreateTemp(path, temp);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(temp, WinFileAccess::TempNameFor(path, 2));
  EXPECT_TRUE(writer->Write("new"));
  EXPECT_TRUE(writer->Flush());
  EXPECT_TRUE(writer->Close());

  EXPECT_EQ(ReadAll(WinFileAccess::TempNameFor(path, 0)), "someone else's");
  EXPECT_EQ(ReadAll(temp), "new");
  RemoveDirectoryW(Wide(WinFileAccess::TempNameFor(path, 1)).c_str());
}

TEST_F(WinFileAccessTest, ATempFileBeingWrittenKeepsOtherWritersOut) {
  std::string temp;
  std::unique_ptr<FileWriter> writer = files_.CreateTemp(Path("k208.dat"), temp);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(ProgramDirOf(temp), dir_);
  HANDLE other = RawOpen(temp, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  EXPECT_EQ(other, INVALID_HANDLE_VALUE);
  if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
}

TEST_F(WinFileAccessTest, MoveOverReplacesUnlessTheTargetIsBeingRead) {
  const std::string from = Path("new.tmp");
  const std::string to = Path("k208.dat");
  WriteFile(from, "new");
  WriteFile(to, "old");
  {
    std::unique_ptr<FileReader> reader = files_.OpenRead(to);
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(files_.MoveOver(from, to));
  }
  EXPECT_EQ(ReadAll(to), "old");

  EXPECT_TRUE(files_.MoveOver(from, to));
  EXPECT_EQ(ReadAll(to), "new");
  EXPECT_FALSE(files_.Exists(from));

  WriteFile(from, "first");
  EXPECT_TRUE(files_.MoveOver(from, Path("fresh.dat")));
  EXPECT_EQ(ReadAll(Path("fresh.dat")), "first");
}

TEST_F(WinFileAccessTest, StampHoldsTheFullWriteTimeAndTheSize) {
  const std::string path = Path("k208.ini");
  EXPECT_EQ(files_.Stamp(path), std::nullopt);
  EXPECT_FALSE(files_.Exists(path));

  WriteFile(path, "12345");
  // An odd number of 100-ns ticks: a two-second or one-second packing would lose it.
  constexpr int64_t kTicks = 133'500'000'001'234'567;
  FILETIME time{static_cast<DWORD>(kTicks & 0xffffffff), static_cast<DWORD>(kTicks >> 32)};
  HANDLE h = CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &time));
  CloseHandle(h);

  const std::optional<FileStamp> stamp = files_.Stamp(path);
  ASSERT_TRUE(stamp.has_value());
  EXPECT_EQ(stamp->WriteTime, kTicks);
  EXPECT_EQ(stamp->Size, 5u);
  EXPECT_TRUE(files_.Exists(path));

  EXPECT_TRUE(files_.Remove(path));
  EXPECT_FALSE(files_.Exists(path));
  EXPECT_FALSE(files_.Remove(path));
}

TEST(InstallWinFileAccess, MakesItTheProcesssAccess) {
  InstallWinFileAccess();
  EXPECT_EQ(&Files(), static_cast<FileAccess*>(&WinFiles()));
  SetFiles(nullptr);
  EXPECT_EQ(&Files(), &StdFileAccess());
}

}  // namespace
}  // namespace k208
