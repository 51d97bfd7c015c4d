/*
 * Checks that a save either replaces a file completely or leaves the previous one as it was, and
 * covers the file access underneath it. SaveWhole writes to a temporary file beside the final path
 * and then moves it over, so the tests wrap the real access in FaultyFiles, make one step fail or
 * throw, and compare the folder's names and bytes afterwards. Later tests call the real access
 * directly, then follow the temporary names from their making to the removal of leftovers. The
 * last ones cover waiting for a held file and swapping the access that the whole process shares.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "settings/FileAccess.h"
#include "tests/support/FaultyFiles.h"
#include "tests/support/TempFolder.h"

namespace k208 {
namespace {

using test::FaultyFiles;
using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

using Names = std::vector<std::string>;

class SaveWholeTest : public ::testing::Test {
 protected:
  // Declared first because path is built from it, and members are initialised in the order of
  // declaration. It is also destroyed last, after the objects that use the folder.
  TempFolder folder;
  const std::string path = folder.Path("k208.dat");
  FaultyFiles files{StdFileAccess()};
};

TEST_F(SaveWholeTest, WritesANewFileAndReplacesAnOldOneLeavingNoTemporaryFile) {
  EXPECT_EQ(SaveWhole(files, path, "first\r\n", false), SaveOutcome::Written);
  EXPECT_EQ(ReadFileBytes(path), "first\r\n");
  EXPECT_EQ(SaveWhole(files, path, "second, longer\r\n", true), SaveOutcome::Written);
  EXPECT_EQ(ReadFileBytes(path), "second, longer\r\n");
  // Empty content is still a save: the file ends up with no bytes, instead of being left alone or
  // removed.
  EXPECT_EQ(SaveWhole(files, path, "", false), SaveOutcome::Written);
  EXPECT_EQ(ReadFileBytes(path), "");
  EXPECT_EQ(folder.Names(), Names{"k208.dat"});
  EXPECT_EQ(files.Calls.Flush, 1) << "flushed only when asked";
}

TEST_F(SaveWholeTest, TheTemporaryFileStandsBesideTheFinalOne) {
  // The failing move ends the save after the temporary file was made, so its path is on record in
  // LastTempPath although the file itself is already gone.
  files.FailMoveOver = true;
  EXPECT_EQ(SaveWhole(files, path, "x", false), SaveOutcome::MoveFailed);
  const std::filesystem::path& temp = files.LastTempPath;
  EXPECT_EQ(temp.parent_path(), std::filesystem::path(path).parent_path()) << temp;
  EXPECT_TRUE(IsTempNameOf(temp.filename(), "k208.dat")) << temp;
  EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST_F(SaveWholeTest, EveryFailureKeepsThePreviousFileWholeAndRemovesTheTemporaryOne) {
  struct Case {
    const char* name;
    std::function<void(FaultyFiles&)> fault;
    bool flush;
    SaveOutcome outcome;
  };
  // The flush fault needs flush set to true, since a save that is not asked to flush would never
  // reach it. FailWriteAfter counts bytes, not calls: 0 refuses the first byte, and 5 stops inside
  // the 32-byte replacement.
  const Case cases[] = {
      {"no temporary file", [](FaultyFiles& f) { f.RefuseCreateTemp = true; }, false,
       SaveOutcome::TempNotCreated},
      {"write fails at once", [](FaultyFiles& f) { f.FailWriteAfter = 0; }, false,
       SaveOutcome::WriteFailed},
      {"write fails part way", [](FaultyFiles& f) { f.FailWriteAfter = 5; }, true,
       SaveOutcome::WriteFailed},
      {"flush fails", [](FaultyFiles& f) { f.FailFlush = true; }, true, SaveOutcome::WriteFailed},
      {"move fails", [](FaultyFiles& f) { f.FailMoveOver = true; }, false,
       SaveOutcome::MoveFailed},
  };
  const std::string previous = "previous\r\ncontent\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round puts the old content back and takes a fresh FaultyFiles, so that neither a fault
    // nor a damaged file carries over into the next case.
    WriteFileBytes(path, previous);
    FaultyFiles faulty(StdFileAccess());
    c.fault(faulty);
    EXPECT_EQ(SaveWhole(faulty, path, "replacement that must not land\r\n", c.flush), c.outcome);
    EXPECT_EQ(ReadFileBytes(path), previous);
    EXPECT_EQ(folder.Names(), Names{"k208.dat"});
  }
}

TEST_F(SaveWholeTest, TheFirstFailedWriteIsKeptAndNothingIsWrittenAfterIt) {
  WriteFileBytes(path, "previous\r\n");
  // Three bytes are fewer than the 13 of the first piece, so the very first write fails. From then
  // on the writer stays failed: the later pieces never reach the file, which leaves one counted
  // write, and the requested flush is skipped.
  files.FailWriteAfter = 3;
  const auto write = [](SaveWriter& writer) {
    writer.Write("first piece\r\n");
    EXPECT_TRUE(writer.Failed());
    writer.Write("");  // would succeed on its own
    writer.Write("third piece\r\n");
    EXPECT_TRUE(writer.Failed());
  };
  EXPECT_EQ(SaveWhole(files, path, write, true), SaveOutcome::WriteFailed);
  EXPECT_EQ(files.Calls.Write, 1);
  EXPECT_EQ(files.Calls.Flush, 0);
  EXPECT_EQ(ReadFileBytes(path), "previous\r\n");
  EXPECT_EQ(folder.Names(), Names{"k208.dat"});
}

TEST_F(SaveWholeTest, AStepThatThrowsLeavesNoTemporaryFileAndThePreviousFileWhole) {
  // Composing a large file may run out of memory half way; so may a writer.
  const auto composingThrows = [](SaveWriter& writer) {
    writer.Write("the first half\r\n");
    throw std::bad_alloc();
  };
  const auto writesAll = [](SaveWriter& writer) {
    writer.Write("replacement that must not land\r\n");
  };
  struct Case {
    const char* name;
    // Without a value the composing function throws by itself; with one, the file's write throws
    // after that many bytes. Zero is a value too, so the choice below must test for presence and
    // not for a nonzero number.
    std::optional<uint64_t> throwWriteAfter;
    bool flush;
  };
  const Case cases[] = {
      {"composing throws after a write", std::nullopt, true},
      {"the first write throws", 0, false},
      {"a write throws part way", 5, true},
  };
  const std::string previous = "previous\r\ncontent\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(path, previous);
    FaultyFiles faulty(StdFileAccess());
    faulty.ThrowWriteAfter = c.throwWriteAfter;
    // The two lambdas have different types, so one branch is wrapped by hand to give the
    // conditional operator a common type.
    const std::function<void(SaveWriter&)> write =
        c.throwWriteAfter ? std::function<void(SaveWriter&)>(writesAll) : composingThrows;
    // The exception reaches the caller unchanged and is not turned into a SaveOutcome. The cleanup
    // therefore has to happen while the stack unwinds.
    EXPECT_THROW(SaveWhole(faulty, path, write, c.flush), std::bad_alloc);
    EXPECT_EQ(ReadFileBytes(path), previous);
    EXPECT_EQ(folder.Names(), Names{"k208.dat"});
    EXPECT_EQ(faulty.Calls.Close, 1) << "closed, so that it can be removed";
  }
}

TEST_F(SaveWholeTest, AFolderThatCannotBeWrittenCreatesNothing) {
  WriteFileBytes(folder.Path("plain"), "a file, not a folder");
  // A regular file stands where the folder should be, which stops the creation even for a user
  // whom permissions would not.
  const std::string under = folder.Path("plain") + "/k208.dat";
  EXPECT_EQ(SaveWhole(files, under, "x", false), SaveOutcome::TempNotCreated);
  EXPECT_EQ(folder.Names(), Names{"plain"});
  EXPECT_EQ(ReadFileBytes(folder.Path("plain")), "a file, not a folder");
}

TEST_F(SaveWholeTest, AFolderAtTheFinalPathStays) {
  std::filesystem::create_directory(path);
  // Which step refuses is left open here. What counts is that the save does not report success,
  // that the folder survives and that no temporary file stays next to it.
  EXPECT_NE(SaveWhole(files, path, "x", false), SaveOutcome::Written);
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(folder.Names(), Names{"k208.dat"});
}

TEST(StdFileAccess, AFolderExistsButCannotBeOpenedOrRemoved) {
  TempFolder folder;
  const std::string dir = folder.Path("sub");
  std::filesystem::create_directory(dir);
  FileAccess& fs = StdFileAccess();
  EXPECT_TRUE(fs.Exists(dir));
  EXPECT_TRUE(fs.Stamp(dir).has_value());
  EXPECT_EQ(fs.OpenRead(dir).Reader, nullptr);
  EXPECT_EQ(fs.OpenRead(dir).Refusal, OpenRefusal::Failed);
  // The folder is empty, and std::filesystem::remove would delete an empty folder. Remove must
  // refuse it, because callers mean files.
  EXPECT_FALSE(fs.Remove(dir));
  EXPECT_TRUE(std::filesystem::is_directory(dir));
}

TEST(StdFileAccess, NothingAtThePath) {
  TempFolder folder;
  const std::string path = folder.Path("none");
  FileAccess& fs = StdFileAccess();
  EXPECT_FALSE(fs.Exists(path));
  EXPECT_EQ(fs.Stamp(path), std::nullopt);
  EXPECT_EQ(fs.OpenRead(path).Reader, nullptr);
  // A missing file gives the same refusal as a folder that cannot be opened. A caller that must
  // tell them apart has to ask Exists as well.
  EXPECT_EQ(fs.OpenRead(path).Refusal, OpenRefusal::Failed);
  EXPECT_FALSE(fs.Remove(path));
}

// Gives each test a three-byte file with a known time. The constructor's body runs after the
// members are initialised, so it can use path and second although they are declared below it.
class StampTest : public ::testing::Test {
 protected:
  StampTest() {
    WriteFileBytes(path, "abc");
    std::filesystem::last_write_time(path, second);
  }
  TempFolder folder;
  const std::string path = folder.Path("f");
  FileAccess& fs = StdFileAccess();
  // A whole second, so that adding a millisecond stays within the same second, and an hour back,
  // so that a write made during the test cannot happen to give the same time.
  const std::filesystem::file_time_type second =
      std::chrono::time_point_cast<std::chrono::seconds>(
          std::filesystem::file_time_type::clock::now()) -
      std::chrono::hours(1);
};

TEST_F(StampTest, SeesTheSizeAndTheTime) {
  const std::optional<FileStamp> first = fs.Stamp(path);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->Size, 3u);
  EXPECT_EQ(fs.Stamp(path), first);
  std::filesystem::last_write_time(path, second + std::chrono::seconds(1));
  EXPECT_NE(fs.Stamp(path), first) << "a second later, same size";
  // Writing also changes the time, so the old time is set again below; the size is then the one
  // difference left, four bytes against three.
  WriteFileBytes(path, "abcd");
  std::filesystem::last_write_time(path, second);
  EXPECT_NE(fs.Stamp(path), first) << "same time, other size";
}

TEST_F(StampTest, SeesLessThanASecond) {
#ifdef _WIN32
  // std::filesystem of mingw-w64 keeps whole seconds; the Windows build takes its stamps
  // from platform/.
  GTEST_SKIP() << "whole seconds only in this build";
#endif
  const std::optional<FileStamp> first = fs.Stamp(path);
  std::filesystem::last_write_time(path, second + std::chrono::milliseconds(1));
  EXPECT_NE(fs.Stamp(path), first);
}

TEST(StdFileAccess, ReadsAFileInPieces) {
  TempFolder folder;
  const std::string path = folder.Path("f");
  WriteFileBytes(path, "0123456789");
  std::unique_ptr<FileReader> reader = StdFileAccess().OpenRead(path).Reader;
  ASSERT_NE(reader, nullptr);
  char buf[4];
  std::string got;
  // Ten bytes through a buffer of four take at least three reads. The count is signed because zero
  // means the end and a negative value would also stop the loop; comparing the text shows whether
  // it stopped too early.
  for (long long n; (n = reader->Read(buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
  EXPECT_EQ(got, "0123456789");
  EXPECT_EQ(reader->Read(buf, sizeof buf), 0);
}

TEST(StdFileAccess, TemporaryFilesAreNewFilesWithNamesOfTheirOwn) {
  TempFolder folder;
  const std::string path = folder.Path("k208.dat");
  WriteFileBytes(path, "final");
  FileAccess& fs = StdFileAccess();
  std::filesystem::path a, b;
  std::unique_ptr<FileWriter> first = fs.CreateTemp(path, a);
  // The first temporary file is still open and in place, so the second call for the same final
  // path has to find another name instead of truncating the first.
  std::unique_ptr<FileWriter> second = fs.CreateTemp(path, b);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(a, b);
  EXPECT_TRUE(first->Write("one") && first->Flush() && first->Close());
  // Both writers are closed before their files are moved or removed, which Windows can refuse for
  // a file that is still open.
  EXPECT_TRUE(second->Close());
  EXPECT_EQ(ReadFileBytes(a), "one");
  EXPECT_EQ(ReadFileBytes(b), "");
  EXPECT_EQ(ReadFileBytes(path), "final");
  EXPECT_TRUE(fs.MoveOver(a, path));
  EXPECT_EQ(ReadFileBytes(path), "one");
  EXPECT_TRUE(fs.Remove(b));
  EXPECT_EQ(folder.Names(), Names{"k208.dat"});
}

TEST(TempNames, OnlyTheNamesASaveGivesAreItsTemporaryFiles) {
  using std::filesystem::path;
  // The name is the final name, the process number, a dash, the attempt and .tmp, in the same
  // folder. The next line takes the largest 32-bit process number and the last attempt, so that
  // the check accepts the widest name a save can give.
  EXPECT_EQ(TempNameFor(path("dir") / "k208.dat", 4242, 7), path("dir") / "k208.dat.4242-7.tmp");
  EXPECT_TRUE(IsTempNameOf(TempNameFor("k208z.dat", 4294967295u, kTempAttempts - 1), "k208z.dat"));
  struct Case {
    path name;
    bool ours;
  };
  // The match is exact: case counts, the digits must be plain ASCII, both numbers must be there
  // and nothing may follow. A ten-digit process number passes and one of eleven digits does not. A
  // loose match would let the cleanup delete files that belong to others.
  const Case cases[] = {
      {"k208.dat.4242-0.tmp", true},
      {"k208.dat.1-63.tmp", true},
      {"k208.dat.4294967295-9.tmp", true},
      {"k208.dat", false},
      {"k208.dat.tmp", false},
      {"k208.dat.4242.tmp", false},
      {"k208.dat.-0.tmp", false},
      {"k208.dat.4242-.tmp", false},
      {"k208.dat.4242-100.tmp", false},       // more attempts than a save makes
      {"k208.dat.12345678901-0.tmp", false},  // wider than any process number
      {"k208.dat.4242-0.tmp.bak", false},
      {"k208.dat.4242-0.TMP", false},
      {"K208.DAT.4242-0.tmp", false},
      {"xk208.dat.4242-0.tmp", false},
      {"k208.dat.4a-0.tmp", false},
      {"k208z.dat.4242-0.tmp", false},
      {path(u8"k208.dat.４２-0.tmp"), false},  // full-width digits
  };
  // u8string keeps the full-width name printable on any platform; the cast is needed where it
  // returns char8_t, which a test message cannot print.
  for (const Case& c : cases)
    EXPECT_EQ(IsTempNameOf(c.name, "k208.dat"), c.ours)
        << reinterpret_cast<const char*>(c.name.u8string().c_str());
}

TEST(LeftoverTemps, OnlyThisProgramsOwnTemporaryFilesGo) {
  TempFolder folder;
  for (const char* name :
       {"k208.dat", "k208z.dat", "k208.dat.4242-0.tmp", "k208z.dat.17-3.tmp", "k208.dat.tmp",
        "abc.dat.5-0.tmp", "k208.ini.5-0.tmp", "k208.dat.5-0.tmp.bak"}) {
    WriteFileBytes(folder.Path(name), name);
  }
  // A folder with a temporary file's name is not a file.
  std::filesystem::create_directory(folder.Path("k208.dat.6-0.tmp"));
  FaultyFiles files(StdFileAccess());
  const std::filesystem::path finals[] = {"k208.dat", "k208z.dat"};
  EXPECT_EQ(RemoveLeftoverTemps(files, folder.Dir(), finals), 2);
  // The vectors are compared in order, and the expected names stand in byte order, so a new name
  // has to go in at its sorted place.
  EXPECT_EQ(folder.Names(),
            (Names{"abc.dat.5-0.tmp", "k208.dat", "k208.dat.5-0.tmp.bak", "k208.dat.6-0.tmp",
                   "k208.dat.tmp", "k208.ini.5-0.tmp", "k208z.dat"}));
  EXPECT_EQ(files.Calls.Remove, 2) << "nothing else is even tried";
  // A folder that does not exist counts as nothing to remove; it is no error and throws nothing.
  EXPECT_EQ(RemoveLeftoverTemps(files, folder.Path("absent"), finals), 0);
}

TEST(LeftoverTemps, ALinkWithATemporaryFilesNameIsLeftAndSoIsWhatItNames) {
#ifdef _WIN32
  GTEST_SKIP() << "links need privileges on Windows";
#else
  TempFolder folder;
  WriteFileBytes(folder.Path("target"), "someone else's");
  // The link points to a regular file, so a check that follows links would take it for a leftover.
  // The entry itself has to be examined.
  std::filesystem::create_symlink(folder.Path("target"), folder.Path("k208.dat.7-0.tmp"));
  const std::filesystem::path finals[] = {"k208.dat"};
  EXPECT_EQ(RemoveLeftoverTemps(StdFileAccess(), folder.Dir(), finals), 0);
  EXPECT_EQ(folder.Names(), (Names{"k208.dat.7-0.tmp", "target"}));
#endif
}

TEST(HeldWait, AHeldOpenIsTriedAgainUntilTheLimitAndNothingElseIsWaitedFor) {
  TempFolder folder;
  const std::string path = folder.Path("f");
  WriteFileBytes(path, "x");
  struct Case {
    const char* name;
    int heldOpens;
    bool refuse;
    OpenRefusal refusal;
    int opens;
  };
  // A held open is tried again, so three held ones lead to a fourth that succeeds. Any other
  // refusal returns after a single open, since waiting would not cure it.
  const Case cases[] = {
      {"free at once", 0, false, OpenRefusal::None, 1},
      {"free after three tries", 3, false, OpenRefusal::None, 4},
      {"held throughout", 100, false, OpenRefusal::Held, 11},
      {"refused otherwise", 0, true, OpenRefusal::Failed, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FaultyFiles files(StdFileAccess());
    files.HoldOpenRead = c.heldOpens;
    files.RefuseOpenRead = c.refuse;
    // The callback records each pause instead of sleeping. Pauses fall between opens and none
    // follows the last, hence opens minus one of them.
    std::vector<std::chrono::milliseconds> pauses;
    // 1000 ms in pauses of 100 ms: ten pauses, eleven opens at most.
    const HeldWait wait{std::chrono::milliseconds(1000), std::chrono::milliseconds(100),
                        [&](std::chrono::milliseconds pause) { pauses.push_back(pause); }};
    const ReadOpening opening = OpenReadWaitingWhileHeld(files, path, wait);
    EXPECT_EQ(opening.Refusal, c.refusal);
    EXPECT_EQ(opening.Reader != nullptr, c.refusal == OpenRefusal::None);
    EXPECT_EQ(files.Calls.OpenRead, c.opens);
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(static_cast<size_t>(c.opens - 1),
                                                             std::chrono::milliseconds(100)));
  }
}

TEST(Files, TheInstalledAccessServesUntilRestored) {
  FaultyFiles faulty(StdFileAccess());
  // The address is kept, not a copy, so the object must outlive its installation. Passing null
  // brings the standard access back before faulty is destroyed; otherwise later tests in the
  // process would use a dangling pointer.
  SetFiles(&faulty);
  EXPECT_EQ(&Files(), &faulty);
  SetFiles(nullptr);
  EXPECT_EQ(&Files(), &StdFileAccess());
}

}  // namespace
}  // namespace k208
