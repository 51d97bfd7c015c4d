/*
 * Checks how LoadFeedbackFile brings k208.ini into a FeedbackState that lives on from call to
 * call. The age kept in that state decides whether the file is read again, so it may be stored
 * only after a complete and undisturbed read. The sizes survive from one call to the next, while
 * the stamp and the five values go back to their resets when nothing is read. Tests write a real
 * file with a chosen last-write time, load it through FaultyFiles, which can count calls or make
 * them fail, and then compare the outcome with the state left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings/FeedbackFile.h"
#include "settings/LineReader.h"
#include "tests/support/FaultyFiles.h"
#include "tests/support/Sjis.h"
#include "tests/support/TempFolder.h"

namespace k208 {
namespace {

using test::CrLfLines;
using test::FaultyFiles;
using test::FileCalls;
using test::Sjis;
using test::TempFolder;
using test::WriteFileBytes;

using Texts = std::vector<std::string>;
using Values = std::array<std::string, 5>;

// What the values hold when a call has not reached them. The last two are "0", which tells this
// state from a short file that was read, where missing lines give "" instead.
const Values kResetValues = {"", "", "", "0", "0"};

// Sizes of type i: width i + 0.5 (i + `shift` + 0.5 with a shift), height 2i, spacing
// 0.25, colour i; six skipped lines that would not parse; the stamp; the five values.
Texts FeedbackLines(int shift = 0, const char* stamp = "45000.5") {
  Texts lines;
  for (int i = 1; i <= 10; ++i) {
    lines.push_back(std::to_string(i + shift) + ".5");
    lines.push_back(std::to_string(2 * i));
    lines.push_back("0.25");
    lines.push_back(std::to_string(i));
  }
  // If these were parsed, "1e400" would end the load with ValueOverflow, so a plain successful
  // read also proves that they are passed over.
  for (const char* skipped : {"1e400", "x", "", "2,5", "$$", "-"}) lines.push_back(skipped);
  lines.push_back(stamp);
  for (const std::string& value : {Sjis("2.5,3,0.5,2,ＭＳ ゴシック,斜,太"), Sjis(" 文字の作図"),
                                   std::string("30"), std::string("1"), std::string("8")})
    lines.push_back(value);
  return lines;
}

// The row that FeedbackLines writes for type i with the same shift. The fractions are exact in
// binary, so they can be compared with ==.
CharTypeSize Row(int i, int shift = 0) { return {i + shift + 0.5, 2.0 * i, 0.25, i}; }

class FeedbackFileTest : public ::testing::Test {
 protected:
  FeedbackFileTest() {
    // An even second an hour ago: a second later is still in the same two-second slot.
    auto even = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) -
                std::chrono::hours(1);
    // An odd count leaves 1 here, so 12:00:07 becomes 12:00:06.
    even -= std::chrono::seconds(even.time_since_epoch().count() % 2);
    base = std::chrono::file_clock::from_sys(even);
  }

  // Writes the file and gives it base + offset as its last-write time, so each test
  // knows which writes share a stamp.
  void Write(const Texts& lines, std::chrono::milliseconds offset = {}) {
    WriteFileBytes(ini, CrLfLines(lines));
    // This has to follow the write, which sets the time to now.
    std::filesystem::last_write_time(ini, base + offset);
  }

  // Tests that need a fault for one call only pass a FaultyFiles of their own and leave the
  // fixture's undisturbed.
  bool Load(FileAccess& fs) { return LoadFeedbackFile(fs, folder.Dir(), state, &outcome); }
  bool Load() { return Load(files); }

  void ExpectResets() {
    EXPECT_EQ(state.FeedbackStamp, 0.0);
    EXPECT_EQ(state.FeedbackValues, kResetValues);
  }

  // Must stay ahead of ini, whose initializer uses it: members are initialized in the order of
  // declaration.
  TempFolder folder;
  const std::string ini = folder.Path("k208.ini");
  FaultyFiles files{StdFileAccess()};
  FeedbackState state;
  FeedbackLoad outcome = FeedbackLoad::Read;
  std::filesystem::file_time_type base;
};

TEST_F(FeedbackFileTest, TheFirstCallReadsTheWholeFile) {
  Write(FeedbackLines());
  EXPECT_TRUE(Load());
  EXPECT_EQ(outcome, FeedbackLoad::Read);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(state.CharTypeSizes[i], Row(i)) << "type " << i;
  EXPECT_EQ(state.FeedbackStamp, 45000.5);
  EXPECT_EQ(state.FeedbackValues,
            (Values{Sjis("2.5,3,0.5,2,ＭＳ ゴシック,斜,太"), Sjis(" 文字の作図"), "30", "1", "8"}));
  EXPECT_EQ(state.FeedbackAge, StdFileAccess().Stamp(ini));
}

// A set of values is thus seen by one call only. The next call finds the same age, resets them and
// neither opens nor reads the file, as the other counters staying at zero show.
TEST_F(FeedbackFileTest, AnUnchangedFileCostsOneStampAndResetsTheValues) {
  Write(FeedbackLines());
  ASSERT_TRUE(Load());
  files.Calls = {};
  EXPECT_FALSE(Load());
  EXPECT_EQ(outcome, FeedbackLoad::Unchanged);
  EXPECT_EQ(files.Calls, (FileCalls{.Stamp = 1}));
  ExpectResets();
  EXPECT_EQ(state.CharTypeSizes[10], Row(10)) << "sizes are kept";
}

// The comparison has to be for any difference, not for a newer time: the first step goes ten
// seconds back. In the third step the time is that of the second, and only the size tells them
// apart, "45003.25" being one byte longer than "45002.5".
TEST_F(FeedbackFileTest, EveryChangeOfTimeOrSizeIsNoticed) {
  using std::chrono::milliseconds;
  Write(FeedbackLines());
  ASSERT_TRUE(Load());
  struct Step {
    const char* name;
    const char* stamp;  // line 47, to tell which file was read
    double value;
    milliseconds offset;
  };
  const Step steps[] = {
      {"an older copy", "45001.5", 45001.5, milliseconds(-10000)},
      // Same size, a second later, inside the same two-second slot of the DOS file age.
      {"a rewrite within the two seconds", "45002.5", 45002.5, milliseconds(-9000)},
      {"the same time, another size", "45003.25", 45003.25, milliseconds(-9000)},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Write(FeedbackLines(0, step.stamp), step.offset);
    EXPECT_TRUE(Load());
    EXPECT_EQ(state.FeedbackStamp, step.value);
  }
}

TEST_F(FeedbackFileTest, AShortFileIsReadToItsEnd) {
  Texts lines = FeedbackLines();
  // Cuts the file right after the colour of type 10, so the sizes are complete and the stamp and
  // values are missing.
  lines.resize(40);
  Write(lines);
  EXPECT_TRUE(Load());
  EXPECT_EQ(state.CharTypeSizes[10], Row(10));
  EXPECT_EQ(state.FeedbackStamp, 0.0);
  EXPECT_EQ(state.FeedbackValues, (Values{"", "", "", "", ""}));
}

// A number that does not parse costs only its own value. The lines after it keep their places, as
// the height of type 2, 2 * 2, shows. A colour must be a whole number, so "3.0" gives 0.
TEST_F(FeedbackFileTest, MalformedNumbersGiveZero) {
  Texts lines = FeedbackLines();
  lines[3] = "3.0";  // colour of type 1
  lines[4] = "2,5";  // width of type 2
  lines[46] = "45000,5";
  Write(lines);
  EXPECT_TRUE(Load());
  EXPECT_EQ(state.CharTypeSizes[1].Color, 0);
  EXPECT_EQ(state.CharTypeSizes[2].Width, 0.0);
  EXPECT_EQ(state.CharTypeSizes[2].Height, 4.0);
  EXPECT_EQ(state.FeedbackStamp, 0.0);
}

TEST_F(FeedbackFileTest, NoFileAndAFolderGiveNothing) {
  // Filled beforehand so that the resets are seen to happen even when there is no file.
  state.FeedbackStamp = 9.0;
  state.FeedbackValues = {"a", "b", "c", "d", "e"};
  EXPECT_FALSE(Load());
  EXPECT_EQ(outcome, FeedbackLoad::NoFile);
  ExpectResets();

  std::filesystem::create_directory(ini);
  EXPECT_FALSE(Load());
  EXPECT_EQ(outcome, FeedbackLoad::OpenFailed);
  EXPECT_EQ(state.FeedbackAge, std::nullopt);
}

// If the age were stored before the open succeeded, the second call would find the untouched file
// unchanged and never read it.
TEST_F(FeedbackFileTest, ARefusedOpenIsTriedAgainOnTheNextCall) {
  Write(FeedbackLines());
  files.RefuseOpenRead = true;
  EXPECT_FALSE(Load());
  EXPECT_EQ(outcome, FeedbackLoad::OpenFailed);
  EXPECT_EQ(state.FeedbackAge, std::nullopt);
  ExpectResets();
  files.RefuseOpenRead = false;
  EXPECT_TRUE(Load());
  EXPECT_EQ(state.FeedbackStamp, 45000.5);
}

TEST_F(FeedbackFileTest, AFailedReadKeepsWhatWasReadAndLeavesTheAge) {
  Write(FeedbackLines());
  ASSERT_TRUE(Load());
  const std::optional<FileStamp> age = state.FeedbackAge;

  // With the shift of 5, type 2 has width 7.5 in this file and 2.5 in the earlier one, which tells
  // the source of each row.
  Texts overflow = FeedbackLines(5);
  overflow[8] = "1e400";  // width of type 3
  Write(overflow, std::chrono::milliseconds(1000));
  // The second call is the real check: an age stored by the failed read would make it report
  // Unchanged.
  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE(call);
    EXPECT_FALSE(Load());
    EXPECT_EQ(outcome, FeedbackLoad::ValueOverflow) << "tried again, not taken as unchanged";
    EXPECT_EQ(state.CharTypeSizes[2], Row(2, 5)) << "read before the overflow";
    EXPECT_EQ(state.CharTypeSizes[3], Row(3)) << "from the earlier read";
    EXPECT_EQ(state.FeedbackAge, age);
  }

  Texts stampOverflow = FeedbackLines();
  // The stamp comes before the values, so a failure here leaves them all reset.
  stampOverflow[46] = "-1e400";
  Write(stampOverflow, std::chrono::milliseconds(2000));
  EXPECT_FALSE(Load());
  EXPECT_EQ(outcome, FeedbackLoad::ValueOverflow);
  EXPECT_EQ(state.FeedbackValues, kResetValues);
  EXPECT_EQ(state.FeedbackAge, age);

  // A read error in line 49: the values before it hold what was read.
  Write(FeedbackLines(3), std::chrono::milliseconds(3000));
  FaultyFiles faulty(StdFileAccess());
  faulty.FailReadAfter = CrLfLines(FeedbackLines(3)).find(Sjis(" 文字の作図"));
  EXPECT_FALSE(Load(faulty));
  EXPECT_EQ(outcome, FeedbackLoad::ReadFailed);
  EXPECT_EQ(state.CharTypeSizes[3], Row(3, 3));
  EXPECT_EQ(state.FeedbackStamp, 45000.5);
  EXPECT_EQ(state.FeedbackValues, (Values{Sjis("2.5,3,0.5,2,ＭＳ ゴシック,斜,太"), "", "", "0", "0"}));
  EXPECT_EQ(state.FeedbackAge, age);

  // The file is the same as in the failed call, time included. It is read now only because the age
  // was left alone.
  EXPECT_TRUE(Load());
  EXPECT_NE(state.FeedbackAge, age);
}

// Whatever is thrown, even an int, must end as an outcome and not leave LoadFeedbackFile. Each
// case gets a new file time, so that it differs from the remembered age, and runs twice with the
// fault set anew, so that an age stored by mistake would show as Unchanged.
TEST_F(FeedbackFileTest, ALineBeyondTheBoundOrAnyExceptionFailsTheReadAndLeavesTheAge) {
  Write(FeedbackLines());
  ASSERT_TRUE(Load());
  const std::optional<FileStamp> age = state.FeedbackAge;

  Texts longText = FeedbackLines(1);
  longText[48] = std::string(kMaxLineBytes + 1, 'x');
  Texts longFirst = FeedbackLines(1);
  longFirst[0] = std::string(kMaxLineBytes + 1, '0');
  const std::string bytes = CrLfLines(FeedbackLines(1));
  struct Case {
    const char* name;
    Texts lines;
    std::function<void(FaultyFiles&)> fault;
    FeedbackLoad outcome;
  };
  const Case cases[] = {
      {"the text beyond the line bound", longText, [](FaultyFiles&) {}, FeedbackLoad::LineTooLong},
      {"the first line beyond the line bound", longFirst, [](FaultyFiles&) {},
       FeedbackLoad::LineTooLong},
      {"an allocation that fails", FeedbackLines(1),
       [&](FaultyFiles& f) { f.ThrowReadAfter = bytes.size() / 2; }, FeedbackLoad::Exception},
      {"an exception in the open", FeedbackLines(1), test::ThrowInOpen(std::runtime_error("x")),
       FeedbackLoad::Exception},
      {"something thrown that is no std::exception", FeedbackLines(1), test::ThrowInOpen(42),
       FeedbackLoad::Exception},
  };
  int offset = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.lines, std::chrono::milliseconds(offset += 1000));
    for (int call = 0; call < 2; ++call) {
      FaultyFiles faulty(StdFileAccess());
      c.fault(faulty);
      EXPECT_FALSE(Load(faulty));
      EXPECT_EQ(outcome, c.outcome) << "call " << call << ": tried again, not taken as unchanged";
      EXPECT_EQ(state.FeedbackAge, age);
    }
  }

  // A value at the bound is a value.
  Texts atBound = FeedbackLines(2);
  // The bound counts the text without its line end: kMaxLineBytes bytes followed by CR LF pass,
  // and one byte more fails.
  atBound[48] = std::string(kMaxLineBytes, 'x');
  Write(atBound, std::chrono::milliseconds(offset += 1000));
  EXPECT_TRUE(Load());
  EXPECT_TRUE(state.FeedbackValues[1] == atBound[48]);
}

TEST_F(FeedbackFileTest, AFileChangedDuringTheReadIsReadAgain) {
  Write(FeedbackLines());
  // Moves the file's time once the load has taken its first stamp, as a writer at work during the
  // read would. The content may then be a mixture, so the age stays empty and the next call reads
  // again.
  files.OnOpenRead = [&](const std::filesystem::path& path) {
    std::filesystem::last_write_time(path, base + std::chrono::seconds(1));
  };
  EXPECT_FALSE(Load());
  EXPECT_EQ(outcome, FeedbackLoad::Raced);
  EXPECT_EQ(state.FeedbackAge, std::nullopt);

  files.OnOpenRead = nullptr;
  EXPECT_TRUE(Load());
  EXPECT_EQ(state.FeedbackAge, StdFileAccess().Stamp(ini));
}

// What the transform's stand-ins write is what the palette reads, value for value.
TEST_F(FeedbackFileTest, AComposedFileReadsBackAsComposed) {
  CharTypeSizeTable sizes{};
  // Binary fractions, negative spacings and a colour of -1 for type 10. Row 7 then adds the
  // extremes: a very small and two 15-digit numbers, and the lowest int32_t.
  for (int i = 1; i <= 10; ++i) sizes[i] = {i * 0.5, i * 0.125, -0.25 * i, i == 10 ? -1 : 256 * i};
  sizes[7] = {0.00001, 1e15, 123456789012345.0, INT32_MIN};
  const Values values = {Sjis("[3],W=2,H=2,D=0,(1),\"ＭＳ ゴシック\",斜,-"), Sjis(" 文字　の作図 "),
                         "-45.5", "1", "8"};
  const std::string bytes = ComposeFeedbackFile(sizes, 45123.625, values);
  ASSERT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), kFeedbackLineCount);
  // Four lines for type 1, then the width of type 2, 2 * 0.5, written as "1" without a decimal
  // point.
  EXPECT_TRUE(bytes.starts_with("0.5\r\n0.125\r\n-0.25\r\n256\r\n1\r\n")) << bytes;
  WriteFileBytes(ini, bytes);
  ASSERT_TRUE(Load());
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(state.CharTypeSizes[i], sizes[i]) << "type " << i;
  EXPECT_EQ(state.FeedbackStamp, 45123.625);
  EXPECT_EQ(state.FeedbackValues, values);

  // Line 47 as given: here one that is no number.
  const std::string odd = ComposeFeedbackFile(sizes, std::string_view("not a number"), values);
  EXPECT_EQ(odd, bytes.substr(0, bytes.find("45123.625")) + "not a number" +
                     bytes.substr(bytes.find("45123.625") + 9));
}

}  // namespace
}  // namespace k208
