/*
 * Checks how the settings file is composed, saved and loaded again, down to its bytes in code page
 * 932. The file is a header and twelve values, one to a line, and a value is known by its line
 * number alone, so many tests change one line of a full file and look at what the others become. A
 * load ends in one of three ways: the values are read, the defaults return and the file stays, or
 * the defaults return and a damaged file is deleted. FaultyFiles supplies the failures and counts
 * the calls, while the fixture starts with stale values to show that a load replaces them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/LineReader.h"
#include "settings/SettingsFile.h"
#include "settings/Texts.h"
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

// Passed to the load as well as to the defaults: the default editor is this folder followed by
// \NOTEPAD.EXE.
constexpr std::string_view kWindows = "C:\\WINDOWS";

// Holds two sets of values: the ones a load writes into, filled with stale data at first, and the
// untouched defaults to compare them with. Every test gets its own folder, so a file from one
// cannot be read by another.
class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    ApplySelectionDefaults(defaultSelection, defaultStore, kWindows);
    // Left over from an earlier load: every load must replace them.
    selection.SelText = "stale";
    selection.SelBasePoint = 7;
    store.ImageWidth = 3.0;
    store.EditorPath = "stale";
  }

  SettingsLoad Load(FileAccess& fs) { return LoadSettingsFile(fs, path, kWindows, selection, store); }
  SettingsLoad Load() { return Load(files); }

  // Width and editor path are compared with literal values, so a change to the store's defaults
  // shows up here instead of passing on both sides.
  void ExpectDefaults() {
    EXPECT_EQ(selection, defaultSelection);
    EXPECT_EQ(store.ImageWidth, 100.0);
    EXPECT_EQ(store.EditorPath, "C:\\WINDOWS\\NOTEPAD.EXE");
  }

  // A full file whose line `number` (1-based) is `value`.
  static std::string FileWithLine(int number, const std::string& value) {
    std::vector<std::string> lines = {std::string(text::kSettingsHeader), "a", "b", "c", "d", "e",
                                      "1", "1", "1", "1", "1", "2.5", "ed.exe"};
    // The number is not checked and must lie between 1 and 13.
    lines[number - 1] = value;
    return CrLfLines(lines);
  }

  TempFolder folder;
  const std::string path = folder.Path("k208.dat");
  FaultyFiles files{StdFileAccess()};
  CurrentSelection selection;
  SettingsStore store;
  CurrentSelection defaultSelection;
  SettingsStore defaultStore;
};

TEST_F(SettingsFileTest, Cp932TextsSurviveASaveAndALoad) {
  CurrentSelection saved;
  saved.SelCharType = Sjis("2.5,3,0.5,2,ＭＳ ゴシック,斜,太");
  saved.SelText = Sjis("  表示：文字の作図 ");  // leading and trailing blanks stay
  saved.SelAngle = Sjis("30°");
  saved.SelSpacing = "";
  saved.SelMargin = Sjis("(無指定)");
  // The five whole numbers differ from one another, so two lines swapped in the save or in the
  // load would be noticed.
  saved.SelBasePoint = 8;
  saved.SelVertical = 1;
  saved.SelUnderline = 0;
  saved.SelOverline = -1;
  saved.SelSideLines = 2;
  SettingsStore savedStore;
  savedStore.ImageWidth = 12.5;
  savedStore.EditorPath = Sjis("C:\\表計算\\editor.exe");

  ASSERT_EQ(SaveSettingsFile(files, path, saved, savedStore), SaveOutcome::Written);
  const std::string bytes = ReadFileBytes(path);
  EXPECT_EQ(bytes, CrLfLines({Sjis("[Kelvo]k208：文字の作図"), saved.SelCharType, saved.SelText,
                          saved.SelAngle, "", saved.SelMargin, "8", "1", "0", "-1", "2", "12.5",
                          savedStore.EditorPath}));
  // "[Kelvo]k208" takes 11 bytes, so the colon starts at offset 11 and fills two bytes in this
  // code page.
  EXPECT_EQ(bytes.substr(11, 2), "\x81\x46") << "full-width colon of the header";
  EXPECT_EQ(files.Calls.Flush, 0) << "written at every change, never flushed";

  EXPECT_EQ(Load(), SettingsLoad::Read);
  EXPECT_EQ(selection, saved);
  EXPECT_EQ(store.ImageWidth, 12.5);
  EXPECT_EQ(store.EditorPath, savedStore.EditorPath);
  EXPECT_EQ(ReadFileBytes(path), bytes) << "a load leaves the file as it is";
}

TEST_F(SettingsFileTest, ImageWidthIsWrittenInItsShortestForm) {
  struct Case {
    double width;
    const char* line;
  };
  for (const Case& c : {Case{100.0, "100"}, Case{12.5, "12.5"}, Case{0.001, "0.001"}}) {
    SettingsStore widthStore = defaultStore;
    widthStore.ImageWidth = c.width;
    const std::string bytes = ComposeSettingsFile(defaultSelection, widthStore);
    // The line end before the width and the start of the editor path after it are part of the
    // search. The number must therefore fill its line: 100.0 has to appear as "100", and "100.0"
    // would not match.
    EXPECT_NE(bytes.find("\r\n" + std::string(c.line) + "\r\nC:\\"), std::string::npos) << c.line;
  }
}

TEST_F(SettingsFileTest, HeaderIsComparedAfterTrimmingBlanksAndControlBytes) {
  struct Case {
    const char* name;
    std::string header;
    SettingsLoad outcome;
  };
  const std::string header(text::kSettingsHeader);
  // The length is given for the string that starts with a zero byte, since it would otherwise end
  // there and be empty. Trimming affects both ends only, so a blank inside the header still makes
  // it foreign, and the bytes of a byte-order mark are not trimmed.
  const Case cases[] = {
      {"blanks and tabs", " \t" + header + "\t  ", SettingsLoad::Read},
      {"control bytes", std::string("\0\x1f", 2) + header + "\x20\x01", SettingsLoad::Read},
      {"byte-order mark", "\xEF\xBB\xBF" + header, SettingsLoad::WrongHeader},
      {"blank inside", Sjis("[Kelvo] k208：文字の作図"), SettingsLoad::WrongHeader},
      {"half-width colon", Sjis("[Kelvo]k208:文字の作図"), SettingsLoad::WrongHeader},
      {"empty", "", SettingsLoad::WrongHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = FileWithLine(1, c.header);
    WriteFileBytes(path, bytes);
    EXPECT_EQ(Load(), c.outcome);
    if (c.outcome == SettingsLoad::Read) {
      EXPECT_EQ(selection.SelCharType, "a");
    } else {
      ExpectDefaults();
      EXPECT_EQ(ReadFileBytes(path), bytes) << "a foreign file stays untouched";
    }
  }
}

TEST_F(SettingsFileTest, AShortFileGivesEmptyValuesNotTheDefaults) {
  WriteFileBytes(path, std::string(text::kSettingsHeader));  // not even a line end
  EXPECT_EQ(Load(), SettingsLoad::Read);
  // A matching header is enough for the load to count as read. Lines that are not there act as
  // empty ones: texts become empty and numbers zero, which differs from the defaults, where the
  // width is 100.
  EXPECT_EQ(selection, CurrentSelection{});
  EXPECT_EQ(store.ImageWidth, 0.0);
  EXPECT_EQ(store.EditorPath, "");

  WriteFileBytes(path, CrLfLines({std::string(text::kSettingsHeader), "ct", "tx", "an", "sp", "ma", "3"}));
  EXPECT_EQ(Load(), SettingsLoad::Read);
  EXPECT_EQ(selection.SelMargin, "ma");
  EXPECT_EQ(selection.SelBasePoint, 3);
  EXPECT_EQ(selection.SelVertical, 0);
  EXPECT_EQ(store.ImageWidth, 0.0);
  EXPECT_EQ(store.EditorPath, "");
}

TEST_F(SettingsFileTest, NumbersAreReadStrictlyAndMalformedOnesGiveZero) {
  struct Case {
    int line;
    std::string value;
    int32_t basePoint;
    double width;
  };
  const Case cases[] = {
      {7, "5", 5, 2.5},  {7, "5 ", 0, 2.5},   {7, "$5", 5, 2.5},
      {7, "five", 0, 2.5}, {12, "12,5", 1, 0.0}, {12, "", 1, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " «" + c.value + "»");
    WriteFileBytes(path, FileWithLine(c.line, c.value));
    EXPECT_EQ(Load(), SettingsLoad::Read);
    EXPECT_EQ(selection.SelBasePoint, c.basePoint);
    EXPECT_EQ(selection.SelSideLines, 1) << "the other lines are read normally";
    EXPECT_EQ(store.ImageWidth, c.width);
    EXPECT_EQ(store.EditorPath, "ed.exe");
  }
}

TEST_F(SettingsFileTest, LinesAfterThirteenAreIgnored) {
  WriteFileBytes(path, FileWithLine(13, "ed.exe") + "junk\r\n" + std::string(20000, 'x'));
  EXPECT_EQ(Load(), SettingsLoad::Read);
  EXPECT_EQ(store.EditorPath, "ed.exe");
}

TEST_F(SettingsFileTest, NoFileGivesTheDefaults) {
  EXPECT_EQ(Load(), SettingsLoad::NoFile);
  ExpectDefaults();
  // With no file there is nothing to clean up, so no removal is even tried.
  EXPECT_EQ(files.Calls.Remove, 0);
}

// Only a file read and found wrong is deleted; one that could not be opened or read may
// hold the user's choice, and stays.
TEST_F(SettingsFileTest, AFailedReadRestoresTheDefaultsAndDeletesOnlyADamagedFile) {
  struct Case {
    const char* name;
    std::function<void(FaultyFiles&)> fault;
    std::string bytes;
    SettingsLoad outcome;
    bool deleted;
  };
  const std::string good = FileWithLine(13, "ed.exe");
  const Case cases[] = {
      {"width beyond the double range", [](FaultyFiles&) {}, FileWithLine(12, "1e400"),
       SettingsLoad::ValueOverflow, true},
      {"open refused", [](FaultyFiles& f) { f.RefuseOpenRead = true; }, good,
       SettingsLoad::OpenFailed, false},
      // The error comes after lines 1–7, which were read and must not survive.
      {"read error", [&](FaultyFiles& f) { f.FailReadAfter = good.find("\r\n1\r\n1\r\n") + 5; },
       good, SettingsLoad::ReadFailed, false},
      {"read error in the header", [](FaultyFiles& f) { f.FailReadAfter = 3; }, good,
       SettingsLoad::ReadFailed, false},
      {"a text beyond the line bound", [](FaultyFiles&) {},
       FileWithLine(3, std::string(kMaxLineBytes + 1, 'x')), SettingsLoad::LineTooLong, true},
      {"the editor path beyond the line bound", [](FaultyFiles&) {},
       FileWithLine(13, std::string(kMaxLineBytes + 1, 'x')), SettingsLoad::LineTooLong, true},
      {"a header beyond the line bound", [](FaultyFiles&) {},
       FileWithLine(1, std::string(text::kSettingsHeader) + std::string(kMaxLineBytes, ' ')),
       SettingsLoad::LineTooLong, true},
      // Any exception of the read, not only a value beyond the double range.
      {"an allocation that fails",
       [&](FaultyFiles& f) { f.ThrowReadAfter = good.find("\r\n1\r\n1\r\n") + 5; }, good,
       SettingsLoad::Exception, false},
      {"an exception in the open", test::ThrowInOpen(std::runtime_error("x")), good,
       SettingsLoad::Exception, false},
      {"something thrown that is no std::exception", test::ThrowInOpen(42), good,
       SettingsLoad::Exception, false},
  };
  // The last case throws a plain int, so a handler for std::exception alone would let it escape
  // from the load.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew in each round, since the damaged cases end with the file deleted.
    WriteFileBytes(path, c.bytes);
    FaultyFiles faulty(StdFileAccess());
    c.fault(faulty);
    EXPECT_EQ(Load(faulty), c.outcome);
    ExpectDefaults();
    if (c.deleted)
      EXPECT_FALSE(std::filesystem::exists(path));
    else
      EXPECT_EQ(ReadFileBytes(path), c.bytes);
  }
}

TEST_F(SettingsFileTest, ATextAtTheLineBoundSurvivesASaveAndALoad) {
  CurrentSelection saved = defaultSelection;
  // Exactly at the bound, one byte less than the line that is rejected as too long above; the line
  // end does not count towards it.
  saved.SelText = std::string(kMaxLineBytes, 'x');
  ASSERT_EQ(SaveSettingsFile(files, path, saved, defaultStore), SaveOutcome::Written);
  EXPECT_EQ(Load(), SettingsLoad::Read);
  EXPECT_TRUE(selection == saved);
}

// A held file is waited for; the pauses are counted, not slept.
TEST_F(SettingsFileTest, AFileHeldByAnotherProcessIsWaitedForAndNeverTakenForDamage) {
  const std::string saved = FileWithLine(3, "kept text");
  struct Case {
    const char* name;
    int heldOpens;
    SettingsLoad outcome;
    int opens;
  };
  // 3000 ms in pauses of 50 ms make 60 pauses, so at most 61 opens. With ten held opens the
  // eleventh succeeds, after 500 ms of counted pauses.
  const Case cases[] = {
      {"released within the wait", 10, SettingsLoad::Read, 11},
      {"held for the whole wait", 1000, SettingsLoad::Held, 61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(path, saved);
    FaultyFiles faulty(StdFileAccess());
    faulty.HoldOpenRead = c.heldOpens;
    std::chrono::milliseconds slept{0};
    const HeldWait wait{std::chrono::milliseconds(3000), std::chrono::milliseconds(50),
                        [&](std::chrono::milliseconds pause) { slept += pause; }};
    EXPECT_EQ(LoadSettingsFile(faulty, path, kWindows, selection, store, wait), c.outcome);
    EXPECT_EQ(faulty.Calls.OpenRead, c.opens);
    EXPECT_EQ(slept, std::chrono::milliseconds(50) * (c.opens - 1));
    if (c.outcome == SettingsLoad::Read) {
      EXPECT_EQ(selection.SelText, "kept text");
    } else {
      ExpectDefaults();
    }
    // Even after the whole wait the file stays, as being held says nothing about its content.
    EXPECT_EQ(faulty.Calls.Remove, 0);
    EXPECT_EQ(ReadFileBytes(path), saved);
  }
}

TEST_F(SettingsFileTest, AFolderAtThePathGivesTheDefaultsAndStays) {
  std::filesystem::create_directory(path);
  // The path exists, so this is a failed open and not a missing file.
  EXPECT_EQ(Load(), SettingsLoad::OpenFailed);
  ExpectDefaults();
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_NE(SaveSettingsFile(files, path, selection, store), SaveOutcome::Written);
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(SettingsFileTest, AFailedSaveKeepsThePreviousFile) {
  const std::string previous = FileWithLine(13, "previous.exe");
  WriteFileBytes(path, previous);
  // The header takes 23 bytes and its line end two, so the write breaks off shortly after the
  // first line, with part of the new content already in the temporary file.
  files.FailWriteAfter = 30;
  EXPECT_EQ(SaveSettingsFile(files, path, defaultSelection, defaultStore), SaveOutcome::WriteFailed);
  EXPECT_EQ(ReadFileBytes(path), previous);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"k208.dat"});
}

TEST_F(SettingsFileTest, ASaveUnderARegularFileWritesNothing) {
  WriteFileBytes(folder.Path("plain"), "");
  EXPECT_EQ(SaveSettingsFile(files, folder.Path("plain") + "/k208.dat", defaultSelection,
                             defaultStore),
            SaveOutcome::TempNotCreated);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plain"});
}

TEST_F(SettingsFileTest, ALineBreakInsideATextCannotShiftTheLines) {
  CurrentSelection saved = defaultSelection;
  saved.SelText = "two\r\nlines";
  saved.SelVertical = 1;
  ASSERT_EQ(SaveSettingsFile(files, path, saved, defaultStore), SaveOutcome::Written);
  EXPECT_EQ(Load(), SettingsLoad::Read);
  EXPECT_EQ(selection.SelText, "twolines");
  EXPECT_EQ(selection.SelVertical, 1);
  EXPECT_EQ(store.EditorPath, defaultStore.EditorPath);
}

}  // namespace
}  // namespace k208
