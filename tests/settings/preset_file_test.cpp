/*
 * Checks how the preset file is named, saved and loaded, on real files in a temporary folder, with
 * FaultyFiles in between to refuse, hold or break calls. The file is plain lines: four window
 * positions, the screen type, then five lists, each a count followed by that many entries. A load
 * clears the store's lists first and then fills them, so a failure partway leaves what was read
 * before it. A save goes to a temporary file, is flushed and then moved, so a failed one leaves
 * the old file whole.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "settings/LineReader.h"
#include "settings/PresetFile.h"
#include "tests/support/FaultyFiles.h"
#include "tests/support/Sjis.h"
#include "tests/support/TempFolder.h"

namespace k208 {
namespace {

using test::CrLfLines;
using test::FaultyFiles;
using test::ReadFileBytes;
using test::Sjis;
using test::TempFolder;
using test::WriteFileBytes;

using Texts = std::vector<std::string>;

// In file order and as texts, so that one comparison covers all five lists.
Texts Counts(const SettingsStore& store) {
  Texts counts;
  for (const PresetList* list : store.Lists()) counts.push_back(std::to_string(list->Count()));
  return counts;
}

TEST(PresetFilePath, FollowsTheExecutableWithItsOwnExtension) {
  using std::filesystem::path;
  // The last dot of the file name starts the extension, even a leading one: ".exe" becomes ".dat",
  // where std::filesystem would see a stem without extension. The stem k208 is matched whole, in
  // upper or lower case, so xk208 follows the plain rule.
  struct Case {
    path exe;
    path preset;
  };
  // The file name alone decides; non-ASCII names are given as UTF-8, as a path must be.
  const Case cases[] = {
      {"k208/abc.exe", "k208/abc.dat"},
      {"k208/k208z.exe", "k208/k208z.dat"},
      {"k208/abc", "k208/abc.dat"},
      {"a.b/prog", "a.b/prog.dat"},
      {"x/arc.tar.exe", "x/arc.tar.dat"},
      {"/opt/a.b/prog", "/opt/a.b/prog.dat"},
      {"x/.exe", "x/.dat"},
      {path(u8"v1.2/表"), path(u8"v1.2/表.dat")},
      {path(u8"Zoë/한글.exe"), path(u8"Zoë/한글.dat")},
      {path(u8"emoji😀.1/wave〜dash.exe"), path(u8"emoji😀.1/wave〜dash.dat")},
      // Never the SettingsFile beside it.
      {"k208/k208.exe", "k208/k208_presets.dat"},
      {"K208/K208.EXE", "K208/k208_presets.dat"},
      {"k208/k208", "k208/k208_presets.dat"},
      {"k208/k208.dat", "k208/k208_presets.dat"},
      {"/opt/k208/k208", "/opt/k208/k208_presets.dat"},
      {"k208/xk208.exe", "k208/xk208.dat"},
      // Without a rule a colon is a character of the name.
      {"k208/a.b:prog", "k208/a.dat"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PresetFilePathFor(c.exe).native(), c.preset.native())
        << reinterpret_cast<const char*>(c.exe.u8string().c_str());
  }
}

TEST(PresetFilePath, TheNameProperStartsWhereTheRuleSays) {
  using std::filesystem::path;
  // Past the last colon, as on Windows; and a rule that overshoots the name. No folder
  // before a colon: on Windows "C:" starts a path.
  const NameStartRule afterColon = [](const path::string_type& name) -> size_t {
    const size_t colon = name.rfind(':');
    return colon == path::string_type::npos ? 0 : colon + 1;
  };
  // A start past the end counts as the end: nothing is left to hold a dot, and .dat is added to
  // the whole name.
  const NameStartRule beyondTheName = [](const path::string_type& name) { return name.size() + 5; };
  struct Case {
    NameStartRule rule;
    path exe;
    path preset;
  };
  // Only the part after the start is searched for a dot: in "a.b:prog" that is prog, so the dot
  // before the colon begins no extension. What stands before the start is kept, also when K208
  // behind it gets its special name.
  const Case cases[] = {
      {afterColon, "C:prog.exe", "C:prog.dat"},
      {afterColon, "a.b:prog", "a.b:prog.dat"},
      {afterColon, "x:K208.EXE", "x:k208_presets.dat"},
      {afterColon, "a.b:", "a.b:.dat"},
      {afterColon, "k208/abc.exe", "k208/abc.dat"},
      {beyondTheName, "k208/abc.exe", "k208/abc.exe.dat"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PresetFilePathFor(c.exe, c.rule).native(), c.preset.native())
        << reinterpret_cast<const char*>(c.exe.u8string().c_str());
  }
}

class PresetFileTest : public ::testing::Test {
 protected:
  PresetFileTest() {
    // Left over from before the load: the load starts by clearing the lists.
    store.ScreenType = 5;
    store.TextList.Entries = {"stale"};
    store.ImageWidth = 7.5;
    store.EditorPath = "editor";
  }

  PresetLoad Load(FileAccess& fs) { return LoadPresetFile(fs, path, store, positions); }
  PresetLoad Load() { return Load(files); }

  // A load that reads nothing still clears: positions without values, screen type 0 and empty
  // lists. ImageWidth and EditorPath sit in the same store but must keep their values.
  void ExpectNothingRead() {
    EXPECT_EQ(positions, ReadPositions{});
    EXPECT_EQ(store.ScreenType, 0);
    EXPECT_EQ(Counts(store), (Texts{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(store.ImageWidth, 7.5) << "not the preset file's business";
    EXPECT_EQ(store.EditorPath, "editor");
  }

  TempFolder folder;
  const std::string path = folder.Path("k208z.dat");
  FaultyFiles files{StdFileAccess()};
  SettingsStore store;
  ReadPositions positions{1, 1, 1, 1};
};

TEST_F(PresetFileTest, ListsAndPositionsSurviveASaveAndALoad) {
  SettingsStore saved;
  saved.ScreenType = 1;
  saved.CharTypeList.Entries = {Sjis("2.5,3,0.5,2,ＭＳ ゴシック,斜,無"), "1"};
  saved.TextList.Entries = {Sjis("表示"), "", Sjis(" 前後に空白 ")};  // the empty entry counts
  saved.AngleList.Entries = {};
  saved.SpacingList.Entries = {"0,0"};
  saved.MarginList.Entries = {Sjis("(無指定)")};
  const WindowPositions where{-20, 40, 1280, 0};

  ASSERT_EQ(SavePresetFile(files, path, where, saved), SaveOutcome::Written);
  EXPECT_EQ(files.Calls.Flush, 1) << "flushed before the move";
  // The empty entry takes a line of its own, blanks at the ends stay, and an empty list is a
  // single 0. A lost line would make a load take a count for an entry.
  EXPECT_EQ(ReadFileBytes(path),
            CrLfLines({"-20", "40", "1280", "0", "1", "2", saved.CharTypeList.Entries[0], "1", "3",
                   Sjis("表示"), "", Sjis(" 前後に空白 "), "0", "1", "0,0", "1", Sjis("(無指定)")}));

  EXPECT_EQ(Load(), PresetLoad::Read);
  EXPECT_EQ(positions, (ReadPositions{-20, 40, 1280, 0}));
  EXPECT_EQ(store.ScreenType, 1);
  for (int i = 0; i < kPresetListCount; ++i)
    EXPECT_EQ(*store.Lists()[i], *saved.Lists()[i]) << "list " << i;
  EXPECT_EQ(files.Calls.Remove, 0);
}

TEST_F(PresetFileTest, ALargeFileIsWrittenInPiecesAsComposedAndAFailingPieceKeepsTheOldFile) {
  SettingsStore saved;
  for (int i = 0; i < 300000; ++i) saved.TextList.Entries.push_back("entry " + std::to_string(i));
  const std::string bytes = ComposePresetFile({1, 2, 3, 4}, saved);
  ASSERT_GT(bytes.size(), 3u * 1024 * 1024);
  ASSERT_EQ(SavePresetFile(files, path, {1, 2, 3, 4}, saved), SaveOutcome::Written);
  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_GT(files.Calls.Write, 2) << "in pieces, not composed whole first";

  FaultyFiles faulty(StdFileAccess());
  faulty.FailWriteAfter = bytes.size() / 2;
  // Fewer entries than before, so that a new file could not pass for the old one.
  saved.TextList.Entries.resize(290000);
  EXPECT_EQ(SavePresetFile(faulty, path, {1, 2, 3, 4}, saved), SaveOutcome::WriteFailed);
  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_EQ(folder.Names(), Texts{"k208z.dat"});
}

TEST_F(PresetFileTest, ASaveThatThrowsHalfWayKeepsTheOldFileAndLeavesNoTemporaryOne) {
  SettingsStore saved;
  for (int i = 0; i < 300000; ++i) saved.TextList.Entries.push_back("entry " + std::to_string(i));
  ASSERT_EQ(SavePresetFile(files, path, {1, 2, 3, 4}, saved), SaveOutcome::Written);
  const std::string bytes = ReadFileBytes(path);

  FaultyFiles faulty(StdFileAccess());
  faulty.ThrowWriteAfter = bytes.size() / 2;  // as memory running out would, pieces in
  saved.TextList.Entries.resize(290000);
  // The exception leaves SavePresetFile, and the temporary file must go on that way too; a load
  // turns such an exception into PresetLoad::Exception instead.
  EXPECT_THROW(SavePresetFile(faulty, path, {5, 6, 7, 8}, saved), std::bad_alloc);
  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_EQ(folder.Names(), Texts{"k208z.dat"});
}

TEST_F(PresetFileTest, FiveEmptyListsAreTenLines) {
  // Four positions, the screen type and five counts of 0 make the ten lines. The two after them
  // are not taken in and do not come back when the store is composed.
  WriteFileBytes(path, CrLfLines({"1", "2", "3", "4", "0", "0", "0", "0", "0", "0", "ignored", "x"}));
  EXPECT_EQ(Load(), PresetLoad::Read);
  EXPECT_EQ(Counts(store), (Texts{"0", "0", "0", "0", "0"}));
  EXPECT_EQ(ComposePresetFile({1, 2, 3, 4}, store),
            CrLfLines({"1", "2", "3", "4", "0", "0", "0", "0", "0", "0"}));
}

TEST_F(PresetFileTest, AFileEndingEarlyGivesEmptyTextsAndZeros) {
  // TextList declares three entries and the file ends after the first.
  WriteFileBytes(path, CrLfLines({"10", "20", "30", "40", "1", "1", "c", "3", "t0"}));
  EXPECT_EQ(Load(), PresetLoad::Read);
  EXPECT_EQ(store.CharTypeList.Entries, Texts{"c"});
  // The reader gives empty lines past the end: as entries they stay empty, as counts they parse as
  // 0. A file cut short is therefore no error.
  EXPECT_EQ(store.TextList.Entries, (Texts{"t0", "", ""}));
  EXPECT_EQ(Counts(store), (Texts{"1", "3", "0", "0", "0"}));

  WriteFileBytes(path, "");
  EXPECT_EQ(Load(), PresetLoad::Read);
  // Zeros, not missing values: without a file the positions stay unset, and a caller can tell the
  // two apart.
  EXPECT_EQ(positions, (ReadPositions{0, 0, 0, 0})) << "an empty file moves both windows to 0, 0";
  EXPECT_EQ(store.ScreenType, 0);
  EXPECT_EQ(Counts(store), (Texts{"0", "0", "0", "0", "0"}));
}

TEST_F(PresetFileTest, CountsBeyondTheBoundStopTheReadWithoutAllocating) {
  struct Case {
    std::string count;
    PresetLoad outcome;
    Texts counts;
  };
  const Case cases[] = {
      {"2147483647", PresetLoad::BadCount, {"1", "0", "0", "0", "0"}},
      {"-1", PresetLoad::BadCount, {"1", "0", "0", "0", "0"}},
      // A count of a million in a file of a few lines: damage, not a million empty entries.
      {"1048576", PresetLoad::BadCount, {"1", "0", "0", "0", "0"}},
      // The bound is the dialog's cap: one more is damage.
      {"32767", PresetLoad::BadCount, {"1", "0", "0", "0", "0"}},
      // The largest count taken: the list holds that many, all but one empty.
      {"32766", PresetLoad::Read, {"1", "32766", "0", "0", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    WriteFileBytes(path, CrLfLines({"1", "2", "3", "4", "1", "1", "c", c.count, "t", "1", "a"}));
    EXPECT_EQ(Load(), c.outcome);
    EXPECT_EQ(positions, (ReadPositions{1, 2, 3, 4}));
    EXPECT_EQ(store.ScreenType, 1);
    EXPECT_EQ(store.CharTypeList.Entries, Texts{"c"});
    EXPECT_EQ(Counts(store), c.counts);
    if (store.TextList.Count() > 0) {
      EXPECT_EQ(store.TextList.Entries[0], "t");
    }
    EXPECT_TRUE(std::filesystem::exists(path));
  }
}

TEST_F(PresetFileTest, AMalformedCountIsZeroAndTheNextLineIsTheNextCount) {
  // "two" parses as 0, so CharTypeList is empty and nothing is skipped: the 2 after it becomes the
  // count of TextList, with a and b as its entries.
  WriteFileBytes(path, CrLfLines({"0", "0", "0", "0", "0", "two", "2", "a", "b", "0", "0", "0"}));
  EXPECT_EQ(Load(), PresetLoad::Read);
  EXPECT_EQ(Counts(store), (Texts{"0", "2", "0", "0", "0"}));
  EXPECT_EQ(store.TextList.Entries, (Texts{"a", "b"}));
}

TEST_F(PresetFileTest, NothingToReadLeavesEmptyListsAndNoPositions) {
  EXPECT_EQ(Load(), PresetLoad::NoFile);
  ExpectNothingRead();

  WriteFileBytes(path, CrLfLines({"1", "2", "3", "4", "1", "1", "c"}));
  files.RefuseOpenRead = true;
  EXPECT_EQ(Load(), PresetLoad::OpenFailed);
  ExpectNothingRead();
  EXPECT_TRUE(std::filesystem::exists(path)) << "never deleted";

  std::filesystem::remove(path);
  // A folder under the file's name exists but cannot be read as a file, so this failure is real,
  // not injected, and must not count as NoFile.
  std::filesystem::create_directory(path);
  files.RefuseOpenRead = false;
  EXPECT_EQ(Load(), PresetLoad::OpenFailed);
  ExpectNothingRead();
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

// The pauses of the wait are counted, not slept.
TEST_F(PresetFileTest, AFileHeldByAnotherProcessIsWaitedForAndHeldBeyondThatIsNotRead) {
  const std::string bytes = CrLfLines({"1", "2", "3", "4", "1", "1", "c", "0", "0", "0", "0"});
  struct Case {
    const char* name;
    int heldOpens;
    PresetLoad outcome;
    int opens;
  };
  // A wait of 3000 ms in pauses of 50 ms has 60 pauses, with one open before the first and one
  // after each: 61 opens. A file held for 10 opens is read at the 11th, after 500 ms.
  const Case cases[] = {
      {"released within the wait", 10, PresetLoad::Read, 11},
      {"held for the whole wait", 1000, PresetLoad::Held, 61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(path, bytes);
    FaultyFiles faulty(StdFileAccess());
    faulty.HoldOpenRead = c.heldOpens;
    std::chrono::milliseconds slept{0};
    const HeldWait wait{std::chrono::milliseconds(3000), std::chrono::milliseconds(50),
                        [&](std::chrono::milliseconds pause) { slept += pause; }};
    EXPECT_EQ(LoadPresetFile(faulty, path, store, positions, wait), c.outcome);
    EXPECT_EQ(faulty.Calls.OpenRead, c.opens);
    EXPECT_EQ(slept, std::chrono::milliseconds(50) * (c.opens - 1));
    if (c.outcome == PresetLoad::Read) {
      EXPECT_EQ(positions, (ReadPositions{1, 2, 3, 4}));
      EXPECT_EQ(store.CharTypeList.Entries, Texts{"c"});
    } else {
      // store and positions still hold what the first case read, so this shows that a load which
      // gives up has cleared them.
      ExpectNothingRead();
    }
    EXPECT_EQ(ReadFileBytes(path), bytes);
  }
}

TEST_F(PresetFileTest, AReadErrorKeepsWhatWasRead) {
  const std::string bytes = CrLfLines({"1", "2", "3", "4", "1", "1", "c", "3", "t0", "t1", "t2", "0"});
  struct Case {
    const char* name;
    size_t failAt;
    ReadPositions positions;
    Texts counts;
    Texts texts;
  };
  // The first two lines, "1\r\n2\r\n", are 6 bytes, so the error comes at the third: two positions
  // have values and two have none. In the second case TextList already has its three entries, and
  // the two not read stay empty.
  const Case cases[] = {
      {"in line 3", 6, {1, 2, std::nullopt, std::nullopt}, {"0", "0", "0", "0", "0"}, {}},
      {"after t0", bytes.find("t1"), {1, 2, 3, 4}, {"1", "3", "0", "0", "0"}, {"t0", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(path, bytes);
    FaultyFiles faulty(StdFileAccess());
    faulty.FailReadAfter = c.failAt;
    EXPECT_EQ(Load(faulty), PresetLoad::ReadFailed);
    EXPECT_EQ(positions, c.positions);
    EXPECT_EQ(Counts(store), c.counts);
    EXPECT_EQ(store.TextList.Entries, c.texts);
    EXPECT_EQ(ReadFileBytes(path), bytes) << "never deleted";
  }
}

TEST_F(PresetFileTest, ALineBeyondTheBoundIsAReadErrorAndAnExceptionLeavesItsListEmpty) {
  const std::string tooLong(kMaxLineBytes + 1, 'x');
  const Texts lines = {"1", "2", "3", "4", "1", "1", "c", "3", "t0", "t1", "t2", "0"};
  Texts withLongEntry = lines;
  // Index 9 is t1, so t0 is read before the fault; index 2 below is the third position.
  withLongEntry[9] = tooLong;
  Texts withLongPosition = lines;
  withLongPosition[2] = tooLong;
  const std::string bytes = CrLfLines(lines);
  struct Case {
    const char* name;
    std::string bytes;
    std::function<void(FaultyFiles&)> fault;
    PresetLoad outcome;
    ReadPositions positions;
    Texts counts;
    Texts texts;
  };
  // The first and third case both break off at t1 but end differently: the overlong line leaves
  // TextList at its count with t0 in it, the exception leaves it empty. CharTypeList, read before,
  // stays in both.
  const Case cases[] = {
      // As a read error there: the list keeps its count and what was read before.
      {"an entry beyond the bound", CrLfLines(withLongEntry), [](FaultyFiles&) {},
       PresetLoad::LineTooLong, {1, 2, 3, 4}, {"1", "3", "0", "0", "0"}, {"t0", "", ""}},
      {"a position beyond the bound", CrLfLines(withLongPosition), [](FaultyFiles&) {},
       PresetLoad::LineTooLong, {1, 2, std::nullopt, std::nullopt}, {"0", "0", "0", "0", "0"}, {}},
      // As a count too large to allocate: that list stays empty.
      {"an allocation that fails in the texts", bytes,
       [&](FaultyFiles& f) { f.ThrowReadAfter = bytes.find("t1"); }, PresetLoad::Exception,
       {1, 2, 3, 4}, {"1", "0", "0", "0", "0"}, {}},
      {"an exception in the open", bytes, test::ThrowInOpen(42), PresetLoad::Exception, {},
       {"0", "0", "0", "0", "0"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(path, c.bytes);
    FaultyFiles faulty(StdFileAccess());
    c.fault(faulty);
    EXPECT_EQ(Load(faulty), c.outcome);
    EXPECT_EQ(positions, c.positions);
    EXPECT_EQ(Counts(store), c.counts);
    EXPECT_EQ(store.TextList.Entries, c.texts);
    EXPECT_TRUE(ReadFileBytes(path) == c.bytes) << "never deleted";
  }
}

TEST_F(PresetFileTest, AFailedSaveKeepsThePreviousFile) {
  const std::string previous = CrLfLines({"1", "2", "3", "4", "0", "1", "keep", "0", "0", "0", "0"});
  WriteFileBytes(path, previous);
  // A failed flush must stop the save before the move; otherwise content that may not have reached
  // the disk would replace the old file.
  files.FailFlush = true;
  EXPECT_EQ(SavePresetFile(files, path, {}, SettingsStore{}), SaveOutcome::WriteFailed);
  EXPECT_EQ(ReadFileBytes(path), previous);
  EXPECT_EQ(folder.Names(), Texts{"k208z.dat"});

  // plain is a file, so a path below it has no folder in which to create the temporary file.
  WriteFileBytes(folder.Path("plain"), "");
  EXPECT_EQ(SavePresetFile(files, folder.Path("plain") + "/k208z.dat", {}, SettingsStore{}),
            SaveOutcome::TempNotCreated);
}

}  // namespace
}  // namespace k208
