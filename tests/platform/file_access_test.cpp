/*
 * Runs the Windows file access against real files, since sharing conflicts, read-only targets and
 * full write times come from the system itself. The fixture gives a test its own folder and
 * helpers that call the Windows API directly, so a file can be prepared or held open without going
 * through the class under test. The tests then check what opening, creating temporary files,
 * moving, stamping and removing do in that state. Handles have to be closed before the folder is
 * removed, because an open one can keep its file from being deleted.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Cp932.h"
#include "platform/WinFileAccess.h"

namespace k208 {
namespace {

// A fresh folder per test under the temporary folder. Its name holds 表 (second byte
// 0x5C in code page 932) and characters code page 932 has not (ë, 한, 😀), so a path that
// went through code page 932 anywhere would miss it.
class WinFileAccessTest : public ::testing::Test {
 protected:
  // The process id keeps parallel runs apart and the counter keeps the tests of one run apart.
  // CreateDirectoryW fails on a name that exists, so a folder left by an earlier run stops the
  // test instead of lending it old files.
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    ASSERT_GT(GetTempPathW(MAX_PATH + 1, temp), 0u);
    static int counter = 0;
    dir_ = std::filesystem::path(temp) /
           (L"k208 表 Zoë 한 😀 " + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(counter++));
    ASSERT_TRUE(CreateDirectoryW(dir_.c_str(), nullptr)) << GetLastError();
  }

  // Readers and writers local to a test body are destroyed before this runs, which frees their
  // files. The error_code form keeps a failed removal from throwing.
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::filesystem::path Path(const wchar_t* name) const { return dir_ / name; }

  // Replaces the whole content if the file exists. The name hides the Windows function, hence the
  // :: on the call inside. A failed ASSERT leaves only this helper, and the calling test goes on.
  static void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(h);
    ASSERT_EQ(put, bytes.size());
  }

  // The loop ends on 0 and on a negative result alike, so a read error shows up as a text that is
  // too short. The marker for a failed open keeps that case apart from an empty file.
  std::string ReadAll(const std::filesystem::path& path) {
    std::unique_ptr<FileReader> reader = files_.OpenRead(path).Reader;
    if (!reader) return "<cannot open>";
    std::string out;
    char buf[256];
    for (long long n; (n = reader->Read(buf, sizeof buf)) > 0;) out.append(buf, n);
    return out;
  }

  // Gives INVALID_HANDLE_VALUE when refused; otherwise the caller has to close the handle.
  static HANDLE RawOpen(const std::filesystem::path& path, DWORD access, DWORD share) {
    return CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  // Lists folders as well as files, sorted because the order of a directory listing is not fixed.
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      names.push_back(entry.path().filename().native());
    std::sort(names.begin(), names.end());
    return names;
  }

  WinFileAccess files_;
  std::filesystem::path dir_;
};

TEST_F(WinFileAccessTest, AReaderLetsOtherReadersInAndKeepsWritersOut) {
  const std::filesystem::path path = Path(L"k208.dat");
  WriteFile(path, "abc\r\n");
  std::unique_ptr<FileReader> reader = files_.OpenRead(path).Reader;
  ASSERT_NE(reader, nullptr);

  EXPECT_NE(files_.OpenRead(path).Reader, nullptr);
  HANDLE otherReader = RawOpen(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  EXPECT_NE(otherReader, INVALID_HANDLE_VALUE);
  CloseHandle(otherReader);

  // Windows checks sharing both ways. This writer allows reading, so the refusal can only come
  // from the open reader not sharing writing.
  HANDLE writer = RawOpen(path, GENERIC_WRITE, FILE_SHARE_READ);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);

  char buf[16];
  // All five bytes of "abc\r\n" arrive, so line ends are not translated.
  EXPECT_EQ(reader->Read(buf, sizeof buf), 5);
  EXPECT_EQ(reader->Read(buf, sizeof buf), 0);
}

TEST_F(WinFileAccessTest, AFileSomeoneWritesOrKeepsToHimselfIsHeld) {
  const std::filesystem::path path = Path(L"k208.ini");
  WriteFile(path, "1\r\n");
  struct Holder {
    DWORD access;
    DWORD share;
  };
  // Both writers allow others to read, so there the conflict arises because OpenRead does not
  // tolerate a writer. In the last case the holder itself shuts everyone out.
  const Holder holders[] = {
      {GENERIC_WRITE, FILE_SHARE_READ},
      {GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
      {GENERIC_READ, 0},  // a reader that lets nobody in
  };
  for (const Holder& h : holders) {
    HANDLE holder = RawOpen(path, h.access, h.share);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const ReadOpening opening = files_.OpenRead(path);
    EXPECT_EQ(opening.Reader, nullptr) << "access " << h.access << ", sharing " << h.share;
    EXPECT_EQ(opening.Refusal, OpenRefusal::Held)
        << "access " << h.access << ", sharing " << h.share;
    CloseHandle(holder);
  }
  EXPECT_NE(files_.OpenRead(path).Reader, nullptr);
}

TEST_F(WinFileAccessTest, NothingThereOrAFolderIsNoHeldFile) {
  CreateDirectoryW(Path(L"folder").c_str(), nullptr);
  // Neither name will open by waiting, so the refusal must be Failed; Held is for a file that
  // another handle keeps.
  for (const wchar_t* name : {L"absent.ini", L"folder"}) {
    const ReadOpening opening = files_.OpenRead(Path(name));
    EXPECT_EQ(opening.Reader, nullptr);
    EXPECT_EQ(opening.Refusal, OpenRefusal::Failed);
  }
}

TEST_F(WinFileAccessTest, CreateTempNeverOpensAnExistingFile) {
  const std::filesystem::path path = Path(L"k208z.dat");
  const DWORD self = GetCurrentProcessId();
  // Numbers 0 and 1 are taken, one by a file and one by a folder, so CreateTemp has to pass over
  // both and settle on 2.
  WriteFile(TempNameFor(path, self, 0), "someone else's");
  CreateDirectoryW(TempNameFor(path, self, 1).c_str(), nullptr);

  std::filesystem::path temp;
  std::unique_ptr<FileWriter> writer = files_.CreateTemp(path, temp);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(temp, TempNameFor(path, self, 2));
  EXPECT_TRUE(writer->Write("new"));
  EXPECT_TRUE(writer->Flush());
  EXPECT_TRUE(writer->Close());

  EXPECT_EQ(ReadAll(TempNameFor(path, self, 0)), "someone else's");
  EXPECT_EQ(ReadAll(temp), "new");
}

TEST_F(WinFileAccessTest, ATempFileBeingWrittenKeepsOtherWritersOut) {
  std::filesystem::path temp;
  std::unique_ptr<FileWriter> writer = files_.CreateTemp(Path(L"k208.dat"), temp);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(temp.parent_path(), dir_);
  // The second open is willing to share reading and writing, so it is the temporary file's own
  // writer that keeps it out.
  HANDLE other = RawOpen(temp, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  EXPECT_EQ(other, INVALID_HANDLE_VALUE);
  if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
}

TEST_F(WinFileAccessTest, ALeftoverTempGoesButOneASaveStillWritesStays) {
  const std::filesystem::path path = Path(L"k208.dat");
  std::filesystem::path held;
  std::unique_ptr<FileWriter> writer = files_.CreateTemp(path, held);
  ASSERT_NE(writer, nullptr);
  // 4242 stands in the place of the process id, which gives the name k208.dat.4242-0.tmp. The next
  // file lacks the id and number, and the folder has a fitting name but is no file.
  WriteFile(TempNameFor(path, 4242, 0), "left when its process was ended");
  WriteFile(Path(L"k208.dat.tmp"), "not of a save");
  CreateDirectoryW(TempNameFor(path, 4242, 1).c_str(), nullptr);

  std::vector<std::wstring> files;
  for (const std::filesystem::path& name : files_.FileNames(dir_)) files.push_back(name.native());
  std::sort(files.begin(), files.end());
  std::vector<std::wstring> expected = {held.filename().native(), L"k208.dat.4242-0.tmp",
                                        L"k208.dat.tmp"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected) << "plain files only";

  const std::filesystem::path finals[] = {"k208.dat"};
  // Only the 4242-0 file goes. The held one has a fitting name too, but its open writer prevents
  // the deletion; k208.dat.tmp does not have the form of a save's name, and the folder is not
  // among the names FileNames gives.
  EXPECT_EQ(RemoveLeftoverTemps(files_, dir_, finals), 1);
  expected = {held.filename().native(), L"k208.dat.4242-1.tmp", L"k208.dat.tmp"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
  EXPECT_TRUE(writer->Write("still being written"));
  EXPECT_TRUE(writer->Close());
}

TEST_F(WinFileAccessTest, MoveOverReplacesUnlessTheTargetIsBeingRead) {
  const std::filesystem::path from = Path(L"new.tmp");
  const std::filesystem::path to = Path(L"k208.dat");
  WriteFile(from, "new");
  WriteFile(to, "old");
  {
    std::unique_ptr<FileReader> reader = files_.OpenRead(to).Reader;
    ASSERT_NE(reader, nullptr);
    // The reader lives only in this block; once it is destroyed, the same move succeeds below.
    EXPECT_FALSE(files_.MoveOver(from, to));
  }
  EXPECT_EQ(ReadAll(to), "old");

  EXPECT_TRUE(files_.MoveOver(from, to));
  EXPECT_EQ(ReadAll(to), "new");
  EXPECT_FALSE(files_.Exists(from));

  WriteFile(from, "first");
  // No target exists here: the move must work for a first save as well as for a replacement.
  EXPECT_TRUE(files_.MoveOver(from, Path(L"fresh.dat")));
  EXPECT_EQ(ReadAll(Path(L"fresh.dat")), "first");
}

// A move onto k208.dat that fails says why: a reader that holds it is worth trying again,
// a read-only file or a folder is not.
TEST_F(WinFileAccessTest, AFailedMoveTellsAHeldTargetFromAReadOnlyOneAndAFolder) {
  const std::filesystem::path from = Path(L"new.tmp");
  const std::filesystem::path to = Path(L"k208.dat");
  struct Case {
    const char* name;
    std::function<void()> make;  // what stands at `to`
    FileFault fault;
  };
  // Declared outside the cases because the first one opens it and the loop closes it after the
  // checks.
  HANDLE reader = INVALID_HANDLE_VALUE;
  const Case cases[] = {
      {"being read",
       [&] {
         WriteFile(to, "old");
         reader = RawOpen(to, GENERIC_READ, FILE_SHARE_READ);
       },
       FileFault::Held},
      {"read-only",
       [&] {
         WriteFile(to, "old");
         SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_READONLY);
       },
       FileFault::ReadOnly},
      {"a folder", [&] { CreateDirectoryW(to.c_str(), nullptr); }, FileFault::AccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(from, "new");
    c.make();
    EXPECT_FALSE(files_.MoveOver(from, to));
    EXPECT_EQ(files_.LastFault(), c.fault);
    EXPECT_TRUE(files_.Exists(from)) << "nothing moved";
    // The order matters: the open reader would block the deletion, and so would the read-only
    // attribute. Of the next two calls, RemoveDirectoryW works only on a folder and DeleteFileW
    // only on a file, so one of them does nothing in each round. The next case needs the name
    // free.
    if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
    reader = INVALID_HANDLE_VALUE;
    SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(to.c_str());
    DeleteFileW(to.c_str());
    DeleteFileW(from.c_str());
  }
}

TEST_F(WinFileAccessTest, StampHoldsTheFullWriteTimeAndTheSize) {
  const std::filesystem::path path = Path(L"k208.ini");
  EXPECT_EQ(files_.Stamp(path), std::nullopt);
  EXPECT_FALSE(files_.Exists(path));

  WriteFile(path, "12345");
  // An odd number of 100-ns ticks: a two-second or one-second packing would lose it.
  constexpr int64_t kTicks = 133'500'000'001'234'567;
  // FILETIME holds the 64-bit count as two 32-bit halves. The value lies 0.1234567 s past a whole
  // second, so the file system must keep 100-ns ticks for the comparison below to hold.
  FILETIME time{static_cast<DWORD>(kTicks & 0xffffffff), static_cast<DWORD>(kTicks >> 32)};
  HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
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
  // Removing what is no longer there counts as a failure.
  EXPECT_FALSE(files_.Remove(path));
}

TEST(InstallWinFileAccess, MakesItTheProcesssAccess) {
  InstallWinFileAccess();
  EXPECT_EQ(&Files(), static_cast<FileAccess*>(&WinFiles()));
  // A null pointer brings back the standard access, so later tests in this process do not inherit
  // the Windows one.
  SetFiles(nullptr);
  EXPECT_EQ(&Files(), &StdFileAccess());
}

}  // namespace
}  // namespace k208
