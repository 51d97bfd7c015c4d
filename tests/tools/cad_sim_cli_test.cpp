// k208-cad-sim run as a process: exit status, messages, and the files it reads and
// writes, checked with the settings layer's own readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/Clock.h"
#include "settings/FeedbackFile.h"
#include "settings/SettingsFile.h"
#include "settings/Texts.h"
#include "tests/support/Sjis.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/CadSimProcess.h"
#include "tests/tools/XmlCheck.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/WinFileAccess.h"
#endif

namespace k208::test {
namespace {

// Splits at "\n" and drops only that, so a "\r" stays on its line for the CRLF checks. A final
// newline adds no empty last line, while blank lines inside are kept: "a\n\nb\n" gives "a", "" and
// "b".
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// "" for the user's language, natively from the locale variables given.
CadSimRun InLanguage(std::string language,
                     std::vector<std::pair<std::string, std::string>> locale = {}) {
  CadSimRun run;
  run.Language = std::move(language);
  run.Locale = std::move(locale);
  return run;
}

// One message line on standard error, nothing on standard output.
void ExpectOneLineMessage(const CadSimResult& r) {
  EXPECT_TRUE(r.Out.empty()) << r.Out;
  // Stops here on an empty stream, because back() below needs a character. An ASSERT leaves only
  // this helper; the calling test goes on.
  ASSERT_FALSE(r.Err.empty());
  EXPECT_EQ(r.Err.back(), '\n');
  EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
  EXPECT_TRUE(r.Err.starts_with("k208-cad-sim: ")) << r.Err;
}

// The literals here are repeated in the expected output of the show tests, so change both
// together. The spaces around the text are deliberate data: they must survive saving and printing.
// Base point 4 and the mixed flags let a swapped or defaulted field show up.
CurrentSelection SampleSelection() {
  CurrentSelection s;
  s.SelCharType = Sjis("[0],W=3.5,H=3.5,D=0.5,(2),\"ＭＳ 明朝\",-,太");
  s.SelText = Sjis(" 文字の作図 ");
  s.SelAngle = "10@@20@30";
  s.SelSpacing = "3,1.5";
  s.SelMargin = "1,2,3,4";
  s.SelBasePoint = 4;
  s.SelVertical = 1;
  s.SelUnderline = 1;
  s.SelOverline = 0;
  s.SelSideLines = 1;
  return s;
}

// Like the selection, the path is stored through Sjis, while the UTF-8 show tests expect the same
// characters back in the other encoding.
SettingsStore SampleStore() {
  SettingsStore store;
  store.ImageWidth = 12.5;
  store.EditorPath = Sjis("C:\\ツール\\editor.exe");
  return store;
}

// googletest builds a new fixture for each test, so each one starts with its own folder_. Many
// tests end by comparing folder_.Names(), which catches files the program should not have left
// behind.
class CadSimTest : public ::testing::Test {
 protected:
  // Ends with a path separator; tests append file names straight to it.
  std::string Dir() const { return folder_.Dir(); }
  std::string SettingsPath() const { return folder_.Path(kSettingsFileName); }
  std::string FeedbackPath() const { return folder_.Path(kFeedbackFileName); }

  void SaveSettings(const CurrentSelection& s = SampleSelection(),
                    const SettingsStore& store = SampleStore()) {
    // A failed save ends only this helper, not the test that called it, so later failures in the
    // same test may be a consequence.
    ASSERT_EQ(SaveSettingsFile(Files(), SettingsPath(), s, store), SaveOutcome::Written);
  }

  FeedbackState ReadFeedback() {
    FeedbackState state;
    // Starts as something other than Read, so the check below passes only if the loader itself
    // reported success. It is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    FeedbackLoad outcome = FeedbackLoad::NoFile;
    LoadFeedbackFile(Files(), Dir(), state, &outcome);
    EXPECT_EQ(outcome, FeedbackLoad::Read);
    return state;
  }

  TempFolder folder_;
};

// Help counts as a successful run: status 0, text on standard output, nothing on standard error.
// The option, its short form, the command word and the option after a command must all open with
// the same usage line.
TEST(CadSimHelp, PrintsUsageCommandsOptionsAndExitStatus) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"help"}, {"feedback", "--help"}}) {
    const CadSimResult r = RunCadSim(args);
    EXPECT_EQ(r.Status, 0) << args[0];
    EXPECT_TRUE(r.Err.empty()) << r.Err;
    EXPECT_TRUE(r.Out.starts_with("Usage: k208-cad-sim COMMAND")) << r.Out;
    for (std::string_view part : {"show [DIR]", "feedback [DIR]", "preview [DIR] -o FILE",
                                  "--size N=W,H,D", "--stamp-offset", "--slow MS", "Exit status"})
      EXPECT_NE(r.Out.find(part), std::string::npos) << part;
  }
}

// Status 2 is for a wrong command line, 1 for trouble with files or folders. The folder holds no
// settings file, so the show cases also prove that usage is judged first. Several values sit just
// outside a limit: types 0 and 11 around 1 to 10, base point 9 after 8, vertical 2 after 1.
// "1e400" is beyond the range of a double, and "45000,5" uses a comma for the decimal point.
TEST_F(CadSimTest, BadUsageExitsTwoWithOneLineAndWritesNothing) {
  const std::string d = Dir();
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"--frobnicate"},
      {"show", d, "--bogus"},
      {"show", d, d},
      {"show", d, "--encoding", "latin1"},
      {"feedback", d, "--size", "1=2,x,0"},
      {"feedback", d, "--size", "0=2,2,0"},
      {"feedback", d, "--size", "11=2,2,0"},
      {"feedback", d, "--size", "1=2,2"},
      {"feedback", d, "--size", "1=2,2,0,0"},
      {"feedback", d, "--size", "2"},
      {"feedback", d, "--color", "2=red"},
      {"feedback", d, "--stamp", "45000,5"},
      {"feedback", d, "--stamp", "1e400"},
      {"feedback", d, "--stamp", "1", "--stamp-offset", "2"},
      {"feedback", d, "--vertical", "2"},
      {"feedback", d, "--base-point", "9"},
      {"feedback", d, "--slow", "-1"},
      {"feedback", d, "--pieces", "1"},
      {"feedback", d, "--text"},
      {"feedback", d, "--text=a\nb"},
      {"feedback", d, "--verbose=yes"},
      {"preview", d},
  };
  for (const auto& args : cases) {
    // The last argument is usually the wrong one and labels the failure. The empty list has no
    // back(), hence the test.
    SCOPED_TRACE(args.empty() ? "(none)" : args.back());
    const CadSimResult r = RunCadSim(args);
    EXPECT_EQ(r.Status, 2) << r.Err;
    ExpectOneLineMessage(r);
  }
  // The folder itself was usable, so a file here would mean that writing began before the
  // arguments had been checked.
  EXPECT_TRUE(folder_.Names().empty());
}

// Tries a path that does not exist and one that is a plain file, with each of the three commands.
// The message must repeat the path as it was given.
TEST_F(CadSimTest, UnusableFolderExitsOneNamingIt) {
  const std::string missing = Dir() + "missing";
  const std::string file = Dir() + "plain-file";
  WriteFileBytes(file, "x");
  for (const std::string& dir : {missing, file}) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"show", dir}, {"feedback", dir}, {"preview", dir, "-o", Dir() + "out.svg"}}) {
      SCOPED_TRACE(args[0] + " " + dir);
      const CadSimResult r = RunCadSim(args);
      EXPECT_EQ(r.Status, 1);
      ExpectOneLineMessage(r);
      EXPECT_NE(r.Err.find(dir), std::string::npos) << r.Err;
    }
  }
  // Neither the missing folder nor out.svg may have been created along the way.
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"plain-file"});
}

// Compares the whole output, so the order and number of lines count as well as the values. The
// settings were saved as Sjis bytes and the literals here are UTF-8, which makes this a test of
// the conversion too. Lines keeps a "\r", so CRLF line ends would fail.
TEST_F(CadSimTest, ShowPrintsTheThirteenNamedValuesInUtf8) {
  SaveSettings();
  const CadSimResult r = RunCadSim({"show", Dir(), "--encoding", "utf-8"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(r.Err.empty());
  const std::vector<std::string> expected = {
      "header=[Kelvo]k208：文字の作図",
      "SelCharType=[0],W=3.5,H=3.5,D=0.5,(2),\"ＭＳ 明朝\",-,太",
      "SelText= 文字の作図 ",
      "SelAngle=10@@20@30",
      "SelSpacing=3,1.5",
      "SelMargin=1,2,3,4",
      "SelBasePoint=4",
      "SelVertical=1",
      "SelUnderline=1",
      "SelOverline=0",
      "SelSideLines=1",
      "ImageWidth=12.5",
      "EditorPath=C:\\ツール\\editor.exe",
  };
  EXPECT_EQ(Lines(r.Out), expected);
}

TEST_F(CadSimTest, ShowInCp932PrintsTheFileBytes) {
  SaveSettings();
  const CadSimResult r = RunCadSim({"show", Dir(), "--encoding", "cp932"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Compared as raw bytes: with this encoding the value must come out just as Sjis spells it,
  // spaces included.
  EXPECT_NE(r.Out.find("SelText=" + Sjis(" 文字の作図 ") + "\n"), std::string::npos);
}

TEST_F(CadSimTest, ShowOfTheCurrentFolderIsTheDefault) {
  SaveSettings();
  // Run from the folder itself: no DIR operand.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(Dir());
  const CadSimResult r = RunCadSim({"show", "--encoding", "utf-8"});
  // Restored before the assertions. The current directory belongs to the whole process and a
  // failed ASSERT returns at once, so later tests would otherwise run from this folder.
  std::filesystem::current_path(before);
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("SelMargin=1,2,3,4\n"), std::string::npos);
}

// Folder names from input methods of other systems: the texts inside stay code page 932.
TEST_F(CadSimTest, FoldersThatCodePage932CannotSpellAreReadAndWritten) {
  for (const char8_t* name : {u8"Zoë", u8"한글", u8"wave〜dash", u8"emoji😀"}) {
    const std::filesystem::path sub = folder_.Root() / name;
    // Arguments are passed as UTF-8. u8string gives those bytes on every platform, whereas
    // string() on Windows goes through the narrow code page, which cannot hold these names.
    const std::string dir(reinterpret_cast<const char*>(sub.u8string().c_str()));
    SCOPED_TRACE(dir);
    ASSERT_TRUE(std::filesystem::create_directory(sub));
    // Called directly because the fixture's SaveSettings writes to the top folder, not to this
    // one.
    ASSERT_EQ(SaveSettingsFile(Files(), sub / kSettingsFileName, SampleSelection(), SampleStore()),
              SaveOutcome::Written);

    const CadSimResult shown = RunCadSim({"show", dir, "--encoding", "utf-8"});
    ASSERT_EQ(shown.Status, 0) << shown.Err;
    EXPECT_NE(shown.Out.find("SelText= 文字の作図 \n"), std::string::npos) << shown.Out;

    const CadSimResult fed = RunCadSim({"feedback", dir, "--stamp", "3", "--text", "寸法"});
    ASSERT_EQ(fed.Status, 0) << fed.Err;
    FeedbackState state;
    FeedbackLoad outcome = FeedbackLoad::NoFile;
    EXPECT_TRUE(LoadFeedbackFile(Files(), sub, state, &outcome));
    EXPECT_EQ(outcome, FeedbackLoad::Read);
    EXPECT_DOUBLE_EQ(state.FeedbackStamp, 3.0);
    // Index 1 is the text; the order is character type, text, angle, vertical, base point. The
    // value is Sjis although the folder's name cannot be.
    EXPECT_EQ(state.FeedbackValues[1], Sjis("寸法"));
  }
}

// Each of these makes LoadSettingsFile fail; the palette would delete a damaged file,
// the tool must leave the user's file exactly as it is.
TEST_F(CadSimTest, ShowOfAnUnusableFileExitsOneAndKeepsTheFile) {
  // The byte-order mark stands before a correct header, so the first line no longer matches. In
  // the last case the header is right and five texts and five numbers follow, which puts 1e400,
  // too large for a double, on the ImageWidth line. `says` is the word the message must contain,
  // so each file has to fail for its own reason.
  const struct {
    const char* name;
    std::string bytes;
    std::string_view says;
  } cases[] = {
      {"wrong header", "[Kelvo]k208\r\n", "header"},
      {"byte-order mark", "\xEF\xBB\xBF" + std::string(text::kSettingsHeader) + "\r\n", "header"},
      {"width beyond the double range",
       std::string(text::kSettingsHeader) + "\r\na\r\nb\r\nc\r\nd\r\ne\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1e400\r\nx\r\n",
       "ImageWidth"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(SettingsPath(), c.bytes);
    const CadSimResult r = RunCadSim({"show", Dir()});
    EXPECT_EQ(r.Status, 1);
    ExpectOneLineMessage(r);
    EXPECT_NE(r.Err.find(SettingsPath()), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find(c.says), std::string::npos) << r.Err;
    // Byte for byte: the file must be neither deleted nor repaired or rewritten.
    EXPECT_EQ(ReadFileBytes(SettingsPath()), c.bytes);
  }
}

// A missing file has its own wording, distinct from a damaged one, and show must not create the
// file it failed to find.
TEST_F(CadSimTest, ShowOfAMissingFileExitsOneNamingIt) {
  const CadSimResult r = RunCadSim({"show", Dir()});
  EXPECT_EQ(r.Status, 1);
  ExpectOneLineMessage(r);
  EXPECT_NE(r.Err.find(SettingsPath() + ": no such file"), std::string::npos) << r.Err;
  EXPECT_TRUE(folder_.Names().empty());
}

// Sets all that feedback can report, then checks the result twice: first the raw bytes for the
// line layout, then through the settings layer's own reader for the values. The angle starts with
// "-" and must still be taken as the value of --angle, not as an option.
TEST_F(CadSimTest, FeedbackWritesFiftyTwoCrLfLinesThePaletteReadsBack) {
  const CadSimResult r = RunCadSim(
      {"feedback", Dir(), "--size", "3=5,6,0.5", "--size", "10=12.5,13,1.25", "--color",
       "3=8", "--stamp", "45123.625", "--char-type", "[3],W=2,H=2,D=0,(1),\"ＭＳ ゴシック\",斜,-",
       "--text", "縦書き テスト", "--angle", "-45.5", "--vertical", "1", "--base-point", "8"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(r.Out.empty() && r.Err.empty()) << r.Out << r.Err;

  const std::string bytes = ReadFileBytes(FeedbackPath());
  ASSERT_TRUE(bytes.ends_with("\r\n"));  // the last line too
  const std::vector<std::string> lines = Lines(bytes);
  // The count fits ten types of four numbers, six blank lines, the stamp and five values: 40 + 6 +
  // 1 + 5 = 52. The closing CRLF adds no entry, see Lines.
  ASSERT_EQ(lines.size(), 52u);
  for (size_t i = 0; i < lines.size(); ++i) {
    ASSERT_TRUE(lines[i].ends_with('\r')) << "line " << i + 1;
    if (i >= 40 && i < 46) {
      EXPECT_EQ(lines[i], "\r") << "line " << i + 1;
    }
  }

  const FeedbackState state = ReadFeedback();
  EXPECT_EQ(state.CharTypeSizes[3], (CharTypeSize{5, 6, 0.5, 8}));
  // Only a size was given for type 10, so the last number, its colour, is still the default 5,
  // while type 3 got 8 from --color.
  EXPECT_EQ(state.CharTypeSizes[10], (CharTypeSize{12.5, 13, 1.25, 5}));
  // The types no option named keep the CAD-like defaults.
  EXPECT_EQ(state.CharTypeSizes[1], (CharTypeSize{2, 2, 0, 1}));
  EXPECT_EQ(state.CharTypeSizes[2], (CharTypeSize{2.5, 2.5, 0, 1}));
  EXPECT_DOUBLE_EQ(state.FeedbackStamp, 45123.625);
  const std::array<std::string, 5> values = {
      Sjis("[3],W=2,H=2,D=0,(1),\"ＭＳ ゴシック\",斜,-"), Sjis("縦書き テスト"), "-45.5", "1", "8"};
  EXPECT_EQ(state.FeedbackValues, values);
}

// With no value options given, the five values come from k208.dat. The flag and the base point
// arrive as the texts "1" and "4". Feedback only reads that file, so its bytes are compared before
// and after.
TEST_F(CadSimTest, FeedbackTakesItsFiveValuesFromTheSettingsFile) {
  SaveSettings();
  const std::string settingsBefore = ReadFileBytes(SettingsPath());
  const CadSimResult r = RunCadSim({"feedback", Dir(), "--stamp", "2"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const CurrentSelection s = SampleSelection();
  const std::array<std::string, 5> values = {s.SelCharType, s.SelText, s.SelAngle, "1", "4"};
  EXPECT_EQ(ReadFeedback().FeedbackValues, values);
  EXPECT_EQ(ReadFileBytes(SettingsPath()), settingsBefore);
}

// For feedback a missing settings file is no error, unlike for show. An option replaces its own
// value only, and the others fall back to defaults. The folder listing proves that no k208.dat was
// created.
TEST_F(CadSimTest, FeedbackWithoutASettingsFileReportsTheDefaults) {
  ASSERT_EQ(RunCadSim({"feedback", Dir(), "--stamp", "2", "--text", "abc"}).Status, 0);
  const std::array<std::string, 5> values = {std::string(text::kUnspecified), "abc",
                                             std::string(text::kUnspecified), "0", "0"};
  EXPECT_EQ(ReadFeedback().FeedbackValues, values);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{std::string(kFeedbackFileName)});
}

// A damaged settings file is not treated like a missing one: falling back to defaults would report
// values the user never chose. The failure has to come before k208.ini is created.
TEST_F(CadSimTest, FeedbackRefusesAnUnreadableSettingsFileItNeeds) {
  WriteFileBytes(SettingsPath(), "not the header\r\n");
  const CadSimResult r = RunCadSim({"feedback", Dir()});
  EXPECT_EQ(r.Status, 1);
  ExpectOneLineMessage(r);
  EXPECT_NE(r.Err.find(SettingsPath()), std::string::npos) << r.Err;
  EXPECT_FALSE(std::filesystem::exists(FeedbackPath()));
  EXPECT_EQ(ReadFileBytes(SettingsPath()), "not the header\r\n");
}

// Serials count days and the offset is in seconds, so -3600 moves the stamp by -1/24 and 7200 by
// 2/24. A null offset leaves the option out altogether.
TEST_F(CadSimTest, FeedbackStampIsNowOrNowMovedByTheOffset) {
  constexpr double kHour = 1.0 / 24;
  for (const auto& [offset, shift] : {std::pair<const char*, double>{nullptr, 0.0},
                                      {"-3600", -kHour}, {"7200", 2 * kHour}}) {
    std::vector<std::string> args = {"feedback", Dir()};
    if (offset) args.insert(args.end(), {"--stamp-offset", offset});
    // The program reads the clock itself, so its stamp is only known to lie between these two
    // readings. The slack of 1e-9 day, about 86 microseconds, covers the rounding of the written
    // number.
    const double before = NowDateSerial();
    ASSERT_EQ(RunCadSim(args).Status, 0);
    const double after = NowDateSerial();
    const double stamp = ReadFeedback().FeedbackStamp;
    // FormatReal keeps 15 digits: about a microsecond at today's serials.
    EXPECT_GE(stamp, before + shift - 1e-9) << (offset ? offset : "now");
    EXPECT_LE(stamp, after + shift + 1e-9) << (offset ? offset : "now");
  }
}

// A directory at k208.ini's path makes the write fail without relying on file permissions. It must
// still be there afterwards.
TEST_F(CadSimTest, FeedbackIntoAFolderAtTheFileNameExitsOne) {
  std::filesystem::create_directory(FeedbackPath());
  const CadSimResult r = RunCadSim({"feedback", Dir(), "--stamp", "1"});
  EXPECT_EQ(r.Status, 1);
  ExpectOneLineMessage(r);
  EXPECT_NE(r.Err.find(FeedbackPath()), std::string::npos) << r.Err;
  EXPECT_TRUE(std::filesystem::is_directory(FeedbackPath()));
}

// The writer holds the file open between its pieces: the file is visibly incomplete
// then, and whole, byte for byte as a quick write, at the end.
TEST_F(CadSimTest, SlowFeedbackIsPartialBetweenPiecesAndWholeAtTheEnd) {
  // Shared by both runs. The stamp is fixed because the default, the current time, would make the
  // two files differ.
  const std::vector<std::string> options = {"--stamp", "45000.5", "--text", "ゆっくり"};
  // A second folder for the reference file, so that the slow run starts without a k208.ini.
  TempFolder quick;
  std::vector<std::string> quickArgs = {"feedback", quick.Dir()};
  quickArgs.insert(quickArgs.end(), options.begin(), options.end());
  ASSERT_EQ(RunCadSim(quickArgs).Status, 0);
  const std::string whole = ReadFileBytes(quick.Path(kFeedbackFileName));

  std::vector<std::string> slowArgs = {"feedback", Dir(), "--slow", "1500", "--pieces", "2", "-v"};
  slowArgs.insert(slowArgs.end(), options.begin(), options.end());
  // RunCadSim would return only after the program had ended; this object lets the test look at the
  // file while it is still being written.
  CadSimProcess slow(slowArgs);
  // Waits for the progress line instead of sleeping. The checks that follow must fit into the
  // pause that --slow makes before piece 2.
  ASSERT_TRUE(slow.WaitForErr("wrote piece 1 of 2"));
#ifdef _WIN32
  // A reader that keeps writers out, as the palette's, is refused meanwhile.
  FeedbackState state;
  // Starts as Read, so OpenFailed can only have come from the loader.
  FeedbackLoad outcome = FeedbackLoad::Read;
  EXPECT_FALSE(LoadFeedbackFile(WinFiles(), Dir(), state, &outcome));
  EXPECT_EQ(outcome, FeedbackLoad::OpenFailed);
#else
  const std::string partial = ReadFileBytes(FeedbackPath());
  // Of two pieces the first is half the length, rounded down: 150 of 301 bytes.
  EXPECT_EQ(partial, whole.substr(0, whole.size() / 2));
#endif
  const CadSimResult r = slow.Finish();
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Err.find("wrote piece 2 of 2"), std::string::npos) << r.Err;
  EXPECT_EQ(ReadFileBytes(FeedbackPath()), whole);
}

#ifdef _WIN32
// The palette holds k208.ini open for reading, refusing writers: the writer waits and
// writes once the palette lets go, or gives up after --wait.
TEST_F(CadSimTest, FeedbackRetriesWhileAReaderHoldsTheFile) {
  // The file must exist before it can be held open; the old content also shows that the later
  // write replaced it.
  WriteFileBytes(FeedbackPath(), "old\r\n");
  std::unique_ptr<FileReader> palette = WinFiles().OpenRead(FeedbackPath()).Reader;
  ASSERT_TRUE(palette);

  // With --wait 0 the program gives up while the reader still holds the file.
  const CadSimResult refused = RunCadSim({"feedback", Dir(), "--stamp", "3", "--wait", "0"});
  EXPECT_EQ(refused.Status, 1);
  ExpectOneLineMessage(refused);
  EXPECT_NE(refused.Err.find(FeedbackPath()), std::string::npos) << refused.Err;

  // The long wait keeps the time limit from ending the run: success should come from the release
  // below.
  CadSimProcess waiting({"feedback", Dir(), "--stamp", "3", "--wait", "60000"});
  ASSERT_TRUE(waiting.WaitForErr("held by another program"));
  // Released only after the program has reported the file as held, which proves that it was
  // refused first and then tried again.
  palette.reset();
  const CadSimResult r = waiting.Finish();
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_DOUBLE_EQ(ReadFeedback().FeedbackStamp, 3.0);
}
#endif

TEST_F(CadSimTest, PreviewWritesWellFormedSvgOfTheSettingsFile) {
  CurrentSelection s = SampleSelection();
  // Holds the five characters that XML has predefined entities for, and one beyond ASCII, so a
  // missed escape shows either in XmlProblem or in the text searched for below.
  s.SelText = Sjis("A<&>\"'字");
  SettingsStore store = SampleStore();
  store.ImageWidth = 120;
  SaveSettings(s, store);
  const std::string out = Dir() + "preview.svg";
  const CadSimResult r = RunCadSim({"preview", Dir(), "-o", out});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(r.Out.empty() && r.Err.empty()) << r.Out << r.Err;
  const std::string svg = ReadFileBytes(out);
  // Comes before the lookups, which are plain string searches and need well-formed input to mean
  // anything.
  EXPECT_EQ(XmlProblem(svg), "");
  EXPECT_EQ(AttributeOf(svg, "svg", "xmlns"), "http://www.w3.org/2000/svg");
  EXPECT_EQ(AttributeOf(svg, "svg", "width"), "120mm");
  EXPECT_NE(svg.find("SelText: A&lt;&amp;&gt;&quot;&apos;字"), std::string::npos);
  EXPECT_NE(svg.find("EditorPath: C:\\ツール\\editor.exe"), std::string::npos);
  EXPECT_NE(ElementWithId(svg, "base-point"), "");

  const CadSimResult toStdout = RunCadSim({"preview", Dir(), "--output", "-"});
  ASSERT_EQ(toStdout.Status, 0) << toStdout.Err;
  // "-" sends the SVG to standard output. Both ways must give identical bytes, so a line-end
  // translation on just one of them fails here.
  EXPECT_EQ(toStdout.Out, svg);
}

// Types 1 to 10 are the CAD's: their sizes come from k208.ini when there is one.
TEST_F(CadSimTest, PreviewSizesCadTypesFromTheFeedbackFile) {
  // The character type's own text says W=2 and H=2; the feedback file later says W=4 and H=7.5 for
  // the same type. The font size follows the height, so 7.5 proves both that k208.ini wins and
  // that the right number was taken.
  CurrentSelection s = SampleSelection();
  s.SelCharType = Sjis("[3],W=2,H=2,D=0,(1),\"ＭＳ ゴシック\",-,-");
  SaveSettings(s);
  // Runs the preview anew at each call, so the second call sees the k208.ini written in between.
  auto glyphs = [&] {
    const CadSimResult r = RunCadSim({"preview", Dir(), "-o", "-"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    return ElementWithId(r.Out, "glyphs");
  };
  EXPECT_NE(glyphs().find("font-size=\"2\""), std::string::npos);
  ASSERT_EQ(RunCadSim({"feedback", Dir(), "--size", "3=4,7.5,1", "--color", "3=8"}).Status, 0);
  const std::string fromCad = glyphs();
  EXPECT_NE(fromCad.find("font-size=\"7.5\""), std::string::npos) << fromCad;
  EXPECT_NE(fromCad.find("fill=\"#ff0000\""), std::string::npos) << fromCad;
}

// The first run lacks its input and must name k208.dat. Saving the settings removes that cause, so
// the second run can only fail on the output path and must name that one.
TEST_F(CadSimTest, PreviewFailuresExitOneNamingThePath) {
  const CadSimResult missing = RunCadSim({"preview", Dir(), "-o", Dir() + "p.svg"});
  EXPECT_EQ(missing.Status, 1);
  ExpectOneLineMessage(missing);
  EXPECT_NE(missing.Err.find(SettingsPath()), std::string::npos) << missing.Err;

  SaveSettings();
  const std::string unwritable = Dir() + "no-such-folder" + "/p.svg";
  const CadSimResult r = RunCadSim({"preview", Dir(), "-o", unwritable});
  EXPECT_EQ(r.Status, 1);
  ExpectOneLineMessage(r);
  EXPECT_NE(r.Err.find(unwritable), std::string::npos) << r.Err;
}

// A Japanese user reads the help, the messages and show in Japanese, in the words the
// palette and the guide use, never the code's names.
TEST(CadSimJapanese, HelpSpeaksTheUsersTerms) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"help"}, {"show", "--help"}}) {
    const CadSimResult r = RunCadSim(args, InLanguage("ja"));
    EXPECT_EQ(r.Status, 0) << args[0];
    EXPECT_TRUE(r.Out.starts_with("使い方: k208-cad-sim コマンド")) << r.Out;
    for (std::string_view part : {"show [フォルダー]", "feedback [フォルダー]", "--size N=W,H,D",
                                  "--stamp-offset", "--slow", "--language", "終了コード"})
      EXPECT_NE(r.Out.find(part), std::string::npos) << part;
    // Names from the code and English terms that must not slip into the Japanese text.
    for (std::string_view code : {"SettingsFile", "FeedbackFile", "SelCharType", "ImageWidth",
                                  "date serial", "Usage"})
      EXPECT_EQ(r.Out.find(code), std::string::npos) << code;
  }
}

// Only the wording changes with the language: the statuses, the single line and the "k208-cad-sim:
// " prefix stay as in English. A missing folder and a missing k208.dat both exit with 1, so only
// the text tells them apart.
TEST_F(CadSimTest, JapaneseMessagesAreOneLineInJapanese) {
  const std::string d = Dir();
  const struct {
    std::vector<std::string> args;
    int status;
    std::string_view says;
  } cases[] = {
      {{}, 2, "コマンドがありません"},
      {{"frobnicate"}, 2, "知らないコマンド 'frobnicate'"},
      {{"show", d, "--bogus"}, 2, "知らないオプション '--bogus'"},
      {{"feedback", d, "--vertical", "2"}, 2, "数値の誤り '2'（--vertical）（0～1）"},
      {{"feedback", d, "--text"}, 2, "オプション '--text' には値が必要です"},
      {{"show", d + "missing"}, 1, "：フォルダーがありません"},
      {{"show", d}, 1, "k208.dat：ファイルがありません"},
      {{"preview", d}, 2, "preview には -o ファイル が必要です"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.says));
    const CadSimResult r = RunCadSim(c.args, InLanguage("ja"));
    EXPECT_EQ(r.Status, c.status) << r.Err;
    ExpectOneLineMessage(r);
    EXPECT_NE(r.Err.find(c.says), std::string::npos) << r.Err;
  }
}

// In Japanese show names each value as the palette does; printed to a pipe in the
// default encoding, which is UTF-8 natively and under Wine.
TEST_F(CadSimTest, ShowInJapaneseUsesThePalettesNamesAndReadsAsUtf8) {
  // No --encoding is passed, since the default is part of the test. There are twelve lines, not
  // thirteen, because the header is left out here. Flags and the base point carry their stored
  // number after the word.
  SaveSettings();
  const CadSimResult r = RunCadSim({"show", Dir()}, InLanguage("ja"));
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(r.Err.empty()) << r.Err;
  const std::vector<std::string> expected = {
      "文字種：「[0],W=3.5,H=3.5,D=0.5,(2),\"ＭＳ 明朝\",-,太」",
      "文字：「 文字の作図 」",
      "角度：「10@@20@30」",
      "行間：「3,1.5」",
      "余白：「1,2,3,4」",
      "基点：中中（4）",
      "縦字：あり（1）",
      "下線：あり（1）",
      "上線：なし（0）",
      "左右：あり（1）",
      "画像横幅：12.5 図寸mm",
      "外部エディタ：「C:\\ツール\\editor.exe」",
  };
  EXPECT_EQ(Lines(r.Out), expected);
}

TEST_F(CadSimTest, ABasePointOutsideTheNineIsShownAsUnknown) {
  CurrentSelection s = SampleSelection();
  // The nine points are 0 to 8. A number outside them is still saved and must be shown as it is,
  // not fail the command. The newlines around the searched text pin it to a whole line.
  s.SelBasePoint = 12;
  SaveSettings(s);
  const CadSimResult r = RunCadSim({"show", Dir()}, InLanguage("ja"));
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("\n基点：不明（12）\n"), std::string::npos) << r.Out;
}

// Without --language the program goes by the user's language.
#ifdef _WIN32
TEST(CadSimLanguage, AJapaneseUserIsSpokenToInJapanese) {
  // Depends on the machine's settings, which the test does not change. Either the display language
  // or the regional locale being Japanese is enough; the test is skipped only when neither is.
  if (PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_JAPANESE &&
      PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())) != LANG_JAPANESE)
    GTEST_SKIP() << "the user's language is not Japanese here";
  const CadSimResult r = RunCadSim({"--help"}, InLanguage(""));
  EXPECT_TRUE(r.Out.starts_with("使い方:")) << r.Out;
}
#else
// Expects LC_ALL to go before LC_MESSAGES and that before LANG. An empty LC_ALL does not stop
// LC_MESSAGES from deciding, and LANGUAGE alone has no effect. A language that is neither Japanese
// nor English gets English.
TEST(CadSimLanguage, TheLocaleOfMessagesDecides) {
  const struct {
    std::vector<std::pair<std::string, std::string>> locale;
    bool japanese;
  } cases[] = {
      {{{"LANG", "ja_JP.UTF-8"}}, true},
      {{{"LANG", "ja"}}, true},
      {{{"LC_ALL", "C"}, {"LANG", "ja_JP.UTF-8"}}, false},
      {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "C"}}, true},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, false},
      {{{"LANG", "de_DE.UTF-8"}}, false},
      {{{"LANGUAGE", "ja"}}, false},
  };
  for (const auto& c : cases) {
    // front() needs at least one variable in each case.
    SCOPED_TRACE(c.locale.front().first + "=" + c.locale.front().second);
    const CadSimResult r = RunCadSim({"--help"}, InLanguage("", c.locale));
    // Checks both openings, so that output in neither language, such as an empty one, fails as
    // well.
    EXPECT_EQ(r.Out.starts_with("使い方:"), c.japanese) << r.Out.substr(0, 40);
    EXPECT_EQ(r.Out.starts_with("Usage:"), !c.japanese) << r.Out.substr(0, 40);
  }
}
#endif

TEST(CadSimLanguage, AnUnknownLanguageIsBadUsage) {
  // The empty language keeps the helper from adding its own --language, so "fr" is the only one
  // given. The message then follows the user's language, and that is why only the rejected value
  // is looked for.
  const CadSimResult r = RunCadSim({"show", "--language", "fr"}, InLanguage(""));
  EXPECT_EQ(r.Status, 2);
  ExpectOneLineMessage(r);
  EXPECT_TRUE(r.Err.find("fr") != std::string::npos) << r.Err;
}

}  // namespace
}  // namespace k208::test
