// The palette with faults injected into its files: saves that fail at each of their
// steps, files that are folders, a FeedbackFile that vanishes between its two queries
// or that another process holds open for writing. Through all of them the palette keeps
// polling, loses no complete file and writes again at the next change.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "settings/FeedbackFile.h"
#include "settings/PresetFile.h"
#include "settings/Texts.h"
#include "tests/robustness/ForwardingFiles.h"
#include "tests/robustness/PaletteFixture.h"
#include "tests/robustness/PeerFiles.h"
#include "tests/robustness/PeerProcess.h"

namespace k208::robustness {
namespace {

using test::FileCalls;
using test::ReadFileBytes;
using test::WriteFileBytes;
using Names = std::vector<std::string>;

// Adds to the palette fixture a real reader on a file and the writing and recognising of numbered
// k208.ini versions. The destructor lets go of the reader before the base class's members, the
// temporary folder among them, are destroyed.
class FaultFixture : public PaletteFixture {
 public:
  ~FaultFixture() override { ReleaseReader(); }

  // Another program reading path (GENERIC_READ, FILE_SHARE_READ): the palette's final
  // move onto that name is refused for real.
  void HoldReader(const std::string& path) {
    // OPEN_EXISTING needs the file to be there, so a test gets it written once before it injects
    // this fault.
    reader_ = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader_, INVALID_HANDLE_VALUE) << GetLastError();
  }
  void ReleaseReader() {
    if (reader_ != INVALID_HANDLE_VALUE) CloseHandle(reader_);
    // Resetting the handle lets this run twice, as it does when a test lifts the fault and the
    // destructor follows.
    reader_ = INVALID_HANDLE_VALUE;
  }

  void WriteFeedback(int version) { WriteFileBytes(feedbackPath, FeedbackBytes(version)); }
  std::optional<int> Adopted() const {
    return AdoptedVersion(form->Selection, form->Feedback.CharTypeSizes);
  }

 private:
  HANDLE reader_ = INVALID_HANDLE_VALUE;
};

// ---- Saves that fail ----

struct SaveFault {
  const char* Name;
  // Inject and Lift come in pairs on the same fixture, because the tests go on to save after the
  // lift. The path matters where a real reader is opened; the other faults are switches that do
  // not look at it.
  std::function<void(FaultFixture&, const std::string& path)> Inject;  // path: the file saved
  std::function<void(FaultFixture&)> Lift;
};

const SaveFault kSaveFaults[] = {
    {"TemporaryFileRefused",
     [](FaultFixture& f, const std::string&) { f.files.RefuseCreateTemp = true; },
     [](FaultFixture& f) { f.files.RefuseCreateTemp = false; }},
    {"DiskFullPartWay", [](FaultFixture& f, const std::string&) { f.files.FailWriteAfter = 40; },
     [](FaultFixture& f) { f.files.FailWriteAfter.reset(); }},
    {"FinalMoveFails", [](FaultFixture& f, const std::string&) { f.files.FailMoveOver = true; },
     [](FaultFixture& f) { f.files.FailMoveOver = false; }},
    {"AReaderHoldsTheFile", [](FaultFixture& f, const std::string& path) { f.HoldReader(path); },
     [](FaultFixture& f) { f.ReleaseReader(); }},
};

// GoogleTest finds this by the argument's type and shows the name in place of the object's bytes.
void PrintTo(const SaveFault& fault, std::ostream* out) { *out << fault.Name; }

// The two ways in which these tests change the selection: through the edit field, at once, or
// through k208.ini at the next tick.
enum class Trigger { Keystroke, Adoption };

// The word printed here also becomes the end of the test's name, so it has to stay a plain
// identifier.
void PrintTo(Trigger trigger, std::ostream* out) {
  *out << (trigger == Trigger::Keystroke ? "Keystroke" : "Adoption");
}

class SaveFaultTest : public FaultFixture,
                      public ::testing::WithParamInterface<std::tuple<SaveFault, Trigger>> {
 protected:
  // A change while the fault is there: a key typed, or a take-over from k208.ini.
  void Change(Trigger trigger) {
    if (trigger == Trigger::Keystroke) {
      Type(L"b");
      return;
    }
    // Version 3 has the stamp 50000 + 3/1024, later than the start-up clock of 45000.5, so the
    // tick takes it over. That tick also makes the first save attempt under the fault.
    WriteFeedback(3);
    Tick();
    ASSERT_EQ(Adopted(), 3);
  }
};

TEST_P(SaveFaultTest, ThePreviousFileStaysWholeAndTheNextChangeWritesAgain) {
  const auto& [fault, trigger] = GetParam();
  Start();
  Type(L"a");
  const std::string previous = ReadFileBytes(settingsPath);
  ASSERT_EQ(previous, Current());

  fault.Inject(*this, settingsPath);
  // The files expected in the folder after the failed save. Any temporary file left behind would
  // make the list longer and fail the comparison.
  Names names{"k208.dat"};
  if (trigger == Trigger::Keystroke) {
    Type(L"b");
    EXPECT_EQ(form->Selection.SelText, "ab") << "kept in memory";
    EXPECT_TRUE(form->Timer1.Enabled());
  } else {
    WriteFeedback(3);
    names.push_back("k208.ini");
    Tick();
    EXPECT_EQ(Adopted(), 3) << "adopted in memory";
  }
  // The first try is the save of the a before the fault, the second the one that failed.
  EXPECT_GE(files.Calls.CreateTemp, 2) << "a save was tried";
  EXPECT_EQ(ReadFileBytes(settingsPath), previous);
  EXPECT_EQ(folder.Names(), names) << "no temporary file is left";

  fault.Lift(*this);
  Type(L"c");
  EXPECT_EQ(ReadFileBytes(settingsPath), Current());
  // After an adoption the field holds the text of version 3, not ab, so the c is looked for at any
  // place instead of comparing the whole text.
  EXPECT_NE(form->Selection.SelText.find('c'), std::string::npos);
  EXPECT_EQ(folder.Names(), names);
}

// Without a further change: every tick tries the save again until one lands, and then
// stops trying.
TEST_P(SaveFaultTest, EveryTickTriesAgainUntilTheSaveLands) {
  const auto& [fault, trigger] = GetParam();
  Start();
  Type(L"a");
  const std::string previous = ReadFileBytes(settingsPath);
  EXPECT_FALSE(form->SettingsUnsaved);

  fault.Inject(*this, settingsPath);
  Change(trigger);
  EXPECT_TRUE(form->SettingsUnsaved);
  for (int tick = 0; tick < 2; ++tick) {
    // Read anew before each tick, so the check is for exactly one further try per tick and not for
    // a total.
    const int tries = files.Calls.CreateTemp;
    Tick();
    EXPECT_EQ(files.Calls.CreateTemp, tries + 1) << "tick " << tick;
    EXPECT_EQ(ReadFileBytes(settingsPath), previous);
    EXPECT_TRUE(form->SettingsUnsaved);
  }

  fault.Lift(*this);
  Tick();
  EXPECT_EQ(ReadFileBytes(settingsPath), Current());
  EXPECT_FALSE(form->SettingsUnsaved);
  // Taken after the save that landed; a later tick that still saved would raise the count.
  const FileCalls before = files.Calls;
  Tick();
  EXPECT_EQ(files.Calls.CreateTemp, before.CreateTemp) << "nothing left to save";
}

// Four faults and two triggers give eight runs of each SaveFaultTest. GoogleTest expands the suite
// when the program runs, so the test with the retry timer further down is covered too.
INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kSaveFaults),
                                            ::testing::Values(Trigger::Keystroke,
                                                              Trigger::Adoption)),
                         [](const auto& info) {
                           // Gives names such as DiskFullPartWay_Adoption.
                           return std::string(std::get<0>(info.param).Name) + "_" +
                                  ::testing::PrintToString(std::get<1>(info.param));
                         });

class CloseFaultTest : public FaultFixture, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(CloseFaultTest, AFailedSaveAtCloseKeepsThePreviousPresetFile) {
  SettingsStore presets;
  presets.TextList.Entries = {"one", "two"};
  // Written through the Windows access itself, so this preparation neither meets the fixture's
  // faults nor adds to its counts.
  ASSERT_EQ(SavePresetFile(WinFiles(), presetPath, {196, 102, 500, 400}, presets),
            SaveOutcome::Written);
  const std::string previous = ReadFileBytes(presetPath);
  Start();
  form->SetPosition(300, 200);  // what a save would write differs from the file
  store.ScreenType = 1;

  // The fault is aimed at the PresetFile here, so the reader case holds that file and not
  // k208.dat.
  GetParam().Inject(*this, presetPath);
  form->FormClose();
  GetParam().Lift(*this);
  EXPECT_EQ(ReadFileBytes(presetPath), previous);
  // No k208.dat either: no selection was changed, so there was nothing to save in it.
  EXPECT_EQ(folder.Names(), Names{"k208z.dat"});
}

INSTANTIATE_TEST_SUITE_P(Faults, CloseFaultTest, ::testing::ValuesIn(kSaveFaults),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FaultFixture, AChangeNotYetSavedIsTriedOnceMoreAtClose) {
  Start();
  Type(L"a");
  files.FailMoveOver = true;
  Type(L"b");
  ASSERT_TRUE(form->SettingsUnsaved);
  // The fault goes without a tick or a retry in between, so the save that lands is the one made by
  // the close.
  files.FailMoveOver = false;
  form->FormClose();
  EXPECT_EQ(form->Selection.SelText, "ab");
  EXPECT_EQ(ReadFileBytes(settingsPath), Current());
}

// ---- k208.dat following the palette ----

// A save that did not land is tried again on a short timer of its own, which stops as soon
// as one lands; the poll keeps its second.
TEST_P(SaveFaultTest, ARetryTimerOfItsOwnTriesAgainUntilTheSaveLandsAndThenStops) {
  const auto& [fault, trigger] = GetParam();
  Start();
  Type(L"a");
  EXPECT_FALSE(form->RetryTimer.Enabled()) << "nothing pending, nothing to retry";
  const std::string previous = ReadFileBytes(settingsPath);

  fault.Inject(*this, settingsPath);
  Change(trigger);
  ASSERT_TRUE(form->RetryTimer.Enabled());
  // At most a tenth of the poll's interval of 1000 ms.
  EXPECT_LE(form->RetryTimer.Interval(), 100u);
  const int tries = files.Calls.CreateTemp;
  // The handler is called directly, so the count can be checked after exactly one try without
  // waiting for a real timer.
  form->RetryTimerTimer();
  EXPECT_EQ(files.Calls.CreateTemp, tries + 1);
  EXPECT_EQ(ReadFileBytes(settingsPath), previous);
  EXPECT_TRUE(form->RetryTimer.Enabled());

  fault.Lift(*this);
  form->RetryTimerTimer();
  EXPECT_EQ(ReadFileBytes(settingsPath), Current());
  EXPECT_FALSE(form->SettingsUnsaved);
  EXPECT_FALSE(form->RetryTimer.Enabled());
  EXPECT_TRUE(form->Timer1.Enabled());
  EXPECT_EQ(form->Timer1.Interval(), 1000u);
}

// What keeps k208.dat behind, and what the notice says of it.
struct TellingFault {
  // A fault together with the words the user should get for it. Reason is what follows the fixed
  // opening of the notice and of the message at close.
  const char* Name;
  std::function<void(FaultFixture&)> Inject;
  std::function<void(FaultFixture&)> Lift;
  std::string_view Reason;
  bool OnlyTheSettingsFile = false;  // else every save fails, the PresetFile's too
};

// The first three set up a real obstacle at k208.dat alone, so the PresetFile can still be saved.
// The others use switches that hit every save through the fixture's access. NoReasonGiven sets no
// InjectedFault and expects the text for an unknown cause.
const TellingFault kTellingFaults[] = {
    {"AReaderHoldsTheFile", [](FaultFixture& f) { f.HoldReader(f.settingsPath); },
     [](FaultFixture& f) { f.ReleaseReader(); }, text::kFaultHeld, true},
    {"ReadOnly",
     [](FaultFixture& f) {
       SetFileAttributesW(Wide(f.settingsPath).c_str(), FILE_ATTRIBUTE_READONLY);
     },
     [](FaultFixture& f) {
       // Windows refuses to delete a file while it is read-only, so the attribute has to go before
       // the folder can be emptied.
       SetFileAttributesW(Wide(f.settingsPath).c_str(), FILE_ATTRIBUTE_NORMAL);
     },
     text::kFaultReadOnly, true},
    {"AFolderInItsPlace",
     [](FaultFixture& f) {
       // The file must go first, since a directory cannot be created under a name in use. After
       // the lift neither is there, and the next save has to make the file anew.
       DeleteFileW(Wide(f.settingsPath).c_str());
       CreateDirectoryW(Wide(f.settingsPath).c_str(), nullptr);
     },
     [](FaultFixture& f) { RemoveDirectoryW(Wide(f.settingsPath).c_str()); },
     text::kFaultAccessDenied, true},
    {"DiskFullPartWay",
     [](FaultFixture& f) {
       f.files.FailWriteAfter = 40;
       // The switch makes the save fail; this sets the reason that the access reports for it.
       f.files.InjectedFault = FileFault::DiskFull;
     },
     [](FaultFixture& f) { f.files.FailWriteAfter.reset(); }, text::kFaultDiskFull},
    {"TemporaryFileDenied",
     [](FaultFixture& f) {
       f.files.RefuseCreateTemp = true;
       f.files.InjectedFault = FileFault::AccessDenied;
     },
     [](FaultFixture& f) { f.files.RefuseCreateTemp = false; }, text::kFaultAccessDenied},
    {"NoReasonGiven", [](FaultFixture& f) { f.files.FailMoveOver = true; },
     [](FaultFixture& f) { f.files.FailMoveOver = false; }, text::kFaultUnknown},
};

void PrintTo(const TellingFault& fault, std::ostream* out) { *out << fault.Name; }

class NoticeTest : public FaultFixture, public ::testing::WithParamInterface<TellingFault> {
 protected:
  std::string NoticeText() const { return form->SaveNotice.Text(); }
};

TEST_P(NoticeTest, AfterFiveSecondsBehindANoticeTellsWhyAndGoesWhenTheSaveLands) {
  Start();
  Type(L"a");
  GetParam().Inject(*this);
  Type(L"b");
  ASSERT_TRUE(form->SettingsUnsaved);

  // The palette reads its steady clock from the fixture, so time passes here without sleeping. At
  // 4.9 seconds behind there must be no notice, neither from a retry nor from a tick.
  steady += std::chrono::milliseconds(4900);
  form->RetryTimerTimer();
  Tick();
  EXPECT_FALSE(form->SaveNotice.Showing()) << "a moment behind is no news";

  // Now 5.1 seconds behind, just over the limit.
  steady += std::chrono::milliseconds(200);
  form->RetryTimerTimer();
  ASSERT_TRUE(form->SaveNotice.Showing());
  const std::string expected = std::string(text::kNoticeBefore) + std::string(GetParam().Reason);
  // Just the beginning is compared, so the notice may go on after the reason.
  EXPECT_EQ(NoticeText().substr(0, expected.size()), expected);
  // Owned by the palette: no instance for the start guard, and never the program's title.
  EXPECT_EQ(GetWindow(form->SaveNotice.Handle(), GW_OWNER), form->Handle());
  EXPECT_EQ(form->Text(), text::kTitle);
  // A notice that became active would take the keyboard from whatever the user is typing in.
  EXPECT_NE(GetActiveWindow(), form->SaveNotice.Handle());
  EXPECT_FALSE(IsWindowEnabled(form->SaveNotice.Handle())) << "it takes no input";

  GetParam().Lift(*this);
  form->RetryTimerTimer();
  EXPECT_FALSE(form->SaveNotice.Showing());
  EXPECT_EQ(ReadFileBytes(settingsPath), Current());

  // Behind again: the five seconds count anew.
  GetParam().Inject(*this);
  Type(L"c");
  // One second behind this time. Had the count gone on from the first fault, it would stand at 6.1
  // seconds and the notice would show.
  steady += std::chrono::milliseconds(1000);
  form->RetryTimerTimer();
  EXPECT_FALSE(form->SaveNotice.Showing());
  // Takes the obstacle away again, so that no held or read-only file is left for the clean-up.
  GetParam().Lift(*this);
}

INSTANTIATE_TEST_SUITE_P(Faults, NoticeTest, ::testing::ValuesIn(kTellingFaults),
                         [](const auto& info) { return std::string(info.param.Name); });

class ClosingBehindTest : public FaultFixture,
                          public ::testing::WithParamInterface<TellingFault> {};

// At close a change k208.dat does not hold is tried for two seconds; then the user is
// told why, and the PresetFile is saved all the same.
TEST_P(ClosingBehindTest, AChangeStillUnsavedAtCloseIsToldAndThePresetsAreSaved) {
  Start();
  Type(L"a");
  // A recognisable entry, by which the PresetFile written at close is told from one with default
  // contents.
  store.TextList.Entries = {"kept"};
  GetParam().Inject(*this);
  Type(L"b");
  form->FormClose();
  GetParam().Lift(*this);
  // The sum of the pauses asked for; the fixture adds them up instead of sleeping.
  EXPECT_EQ(closeWaited, std::chrono::milliseconds(2000));
  ASSERT_EQ(told.size(), 1u);
  const std::string expected = std::string(text::kClosingBefore) + std::string(GetParam().Reason);
  EXPECT_EQ(told[0].substr(0, expected.size()), expected);
  // The remaining faults stop the PresetFile's save as well, so there is no file to look into.
  if (!GetParam().OnlyTheSettingsFile) return;
  SettingsStore presets;
  ReadPositions positions{};
  // Read back into a store of its own, so the entry must come from the file and not from the
  // palette's memory.
  ASSERT_EQ(LoadPresetFile(WinFiles(), presetPath, presets, positions), PresetLoad::Read);
  EXPECT_EQ(presets.TextList.Entries, std::vector<std::string>{"kept"});
}

TEST_P(ClosingBehindTest, AFileFreedWithinTheCloseWaitGetsTheChangeAndNothingIsTold) {
  Start();
  Type(L"a");
  GetParam().Inject(*this);
  Type(L"b");
  // Copied before the close, so the file is compared with what the user last saw, even if the
  // close were to alter the selection.
  const CurrentSelection shown = form->Selection;
  OnCloseWait = [this] {
    // Runs after each pause. The pauses have to add up to exactly 500 ms at some point, or the
    // fault would not be lifted; the next try then lands and the waiting ends at that sum.
    if (closeWaited == std::chrono::milliseconds(500)) GetParam().Lift(*this);
  };
  form->FormClose();
  EXPECT_EQ(closeWaited, std::chrono::milliseconds(500));
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(ReadFileBytes(settingsPath), ComposeSettingsFile(shown, store));
}

INSTANTIATE_TEST_SUITE_P(Faults, ClosingBehindTest, ::testing::ValuesIn(kTellingFaults),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- k208.dat held beyond the start's wait ----

class HeldAtStartTest : public FaultFixture {
 protected:
  // What the user saved in an earlier run.
  void WriteSaved() {
    saved.SelCharType = "[2]";
    saved.SelText = "saved text";
    saved.SelAngle = "30";
    saved.SelSpacing = "2";
    saved.SelMargin = "1,1,1,1";
    saved.SelBasePoint = 4;
    saved.SelUnderline = 1;
    // The start stores a 2 here as 1, so a file with this value is written back once it is read.
    saved.SelSideLines = 2;
    savedOptions.ImageWidth = 250;
    savedOptions.EditorPath = "D:\\ed.exe";
    // Composed from values kept in the fixture, so a test can build the expected file by changing
    // single fields of the same objects.
    WriteFileBytes(settingsPath, ComposeSettingsFile(saved, savedOptions));
  }
  // Held for far longer than the start waits.
  void StartHeld() {
    // Stays in force until a test sets it to 0, which stands for the other program letting go.
    files.HoldOpenRead = 1000000;
    Start();
    ASSERT_TRUE(form->SettingsUnread);
  }
  CurrentSelection saved;
  SettingsStore savedOptions;
};

TEST_F(HeldAtStartTest, ChangesWaitForTheReadAndKeepTheirValuesBesideTheSavedOnes) {
  WriteSaved();
  const std::string bytes = ReadFileBytes(settingsPath);
  StartHeld();
  // The pauses of the start added up: three seconds asked for, none of them slept.
  EXPECT_EQ(heldFor, std::chrono::milliseconds(3000)) << "the start's wait";
  Type(L"x");
  form->CheckBox1.SetCheckedAndNotify(true);  // as a click does
  // Both ways to a save are tried while the file is still unread. A write here would replace the
  // saved values with defaults.
  form->RetryTimerTimer();
  Tick();
  EXPECT_EQ(files.Calls.CreateTemp, 0) << "nothing is saved over a file not read";
  EXPECT_EQ(ReadFileBytes(settingsPath), bytes);
  EXPECT_TRUE(form->RetryTimer.Enabled());

  files.HoldOpenRead = 0;
  form->RetryTimerTimer();
  EXPECT_FALSE(form->SettingsUnread);
  // The merge goes field by field: the text and the vertical flag were changed by the user and
  // win, the rest comes from the file.
  CurrentSelection expected = saved;
  expected.SelText = "x";
  expected.SelVertical = 1;
  expected.SelSideLines = 1;  // stored as the start stores it
  EXPECT_EQ(form->Selection, expected);
  EXPECT_EQ(store.ImageWidth, 250);
  EXPECT_EQ(store.EditorPath, "D:\\ed.exe");
  EXPECT_EQ(ReadFileBytes(settingsPath), ComposeSettingsFile(expected, savedOptions));
  // Both waiting changes go out together in a single save.
  EXPECT_EQ(files.Calls.CreateTemp, 1);
  EXPECT_FALSE(form->RetryTimer.Enabled());
  // The palette shows what it holds.
  EXPECT_EQ(form->ComboBox2.Text(), "x");
  EXPECT_EQ(form->ComboBox3.Text(), "30");
  // The base point 4 saved in the file, shown as the item with that index.
  EXPECT_EQ(form->ComboBox5.ItemIndex(), 4);
  EXPECT_TRUE(form->CheckBox1.Checked());
  EXPECT_TRUE(form->CheckBox2.Checked());
  EXPECT_FALSE(form->CheckBox3.Checked());
  EXPECT_TRUE(form->CheckBox4.Checked());
}

TEST_F(HeldAtStartTest, UntouchedTheHeldFileIsReadAtATickAndShown) {
  WriteSaved();
  // The side lines value of 2 would be stored as 1 and so cause a save, which the last check rules
  // out.
  saved.SelUnderline = saved.SelSideLines = 0;  // no flag on: nothing to write back
  WriteFileBytes(settingsPath, ComposeSettingsFile(saved, savedOptions));
  StartHeld();
  EXPECT_FALSE(form->RetryTimer.Enabled()) << "nothing pending: no retries, only the ticks";
  // A tick while the file is still held changes nothing; the one after the release reads it.
  Tick();
  EXPECT_TRUE(form->SettingsUnread);
  files.HoldOpenRead = 0;
  Tick();
  EXPECT_FALSE(form->SettingsUnread);
  EXPECT_EQ(form->Selection, saved);
  EXPECT_EQ(form->ComboBox2.Text(), "saved text");
  EXPECT_EQ(files.Calls.CreateTemp, 0) << "k208.dat holds it already";
}

TEST_F(HeldAtStartTest, AnOptionChangedByAnOkKeepsItsValueAndAnUntouchedOneTakesTheSaved) {
  WriteSaved();
  StartHeld();
  // Plays the user in the dialog: one option is changed, and true stands for OK. The EditorPath on
  // show is the default, as the file has not been read.
  dialog.OnOpen = [this] {
    store.ImageWidth = 12.5;  // EditorPath left as shown: the default
    return true;
  };
  // The stub has to be in place before the click that opens the dialog.
  form->UseSettingsDialog(dialog);
  form->Button1.Click();
  files.HoldOpenRead = 0;
  Tick();
  EXPECT_EQ(store.ImageWidth, 12.5);
  // OK was pressed with the default on show, but it was not changed, so the value in the file
  // wins.
  EXPECT_EQ(store.EditorPath, "D:\\ed.exe");
  SettingsStore expectedOptions = savedOptions;
  expectedOptions.ImageWidth = 12.5;
  CurrentSelection expected = saved;
  expected.SelSideLines = 1;
  EXPECT_EQ(ReadFileBytes(settingsPath), ComposeSettingsFile(expected, expectedOptions));
}

// ---- Files that are folders ----

TEST_F(FaultFixture, ASettingsFileThatIsAFolderLeavesTheDefaultsAndThePaletteRunning) {
  ASSERT_TRUE(CreateDirectoryW(Wide(settingsPath).c_str(), nullptr));
  Start();
  EXPECT_TRUE(form->Timer1.Enabled());
  EXPECT_EQ(form->Timer1.Interval(), 1000u);
  EXPECT_EQ(form->Selection.SelText, "");
  // Built from the Windows folder that the fixture hands to the palette, not from that of the
  // machine.
  EXPECT_EQ(store.EditorPath, "C:\\WINDOWS\\NOTEPAD.EXE");

  Type(L"x");
  EXPECT_EQ(form->Selection.SelText, "x");
  WriteFeedback(2);
  Tick();
  EXPECT_EQ(Adopted(), 2);
  // One try for the typed x and one for the adopted version 2.
  EXPECT_GE(files.Calls.CreateTemp, 2) << "both were saved, in vain";
  EXPECT_EQ(GetFileAttributesW(Wide(settingsPath).c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(folder.Names(), (Names{"k208.dat", "k208.ini"}));
}

TEST_F(FaultFixture, AFeedbackFileThatIsAFolderIsPolledUntilItIsAFile) {
  ASSERT_TRUE(CreateDirectoryW(Wide(feedbackPath).c_str(), nullptr));
  Start();
  const CurrentSelection before = form->Selection;
  for (int tick = 0; tick < 3; ++tick) Tick();
  EXPECT_EQ(form->Selection, before);
  // No age is recorded for the folder, so the file that later takes its name is not mistaken for
  // one already read.
  EXPECT_EQ(form->Feedback.FeedbackAge, std::nullopt);
  EXPECT_EQ(files.Calls.CreateTemp, 0);

  ASSERT_TRUE(RemoveDirectoryW(Wide(feedbackPath).c_str()));
  WriteFeedback(4);
  Tick();
  EXPECT_EQ(Adopted(), 4);
  EXPECT_EQ(ReadFileBytes(settingsPath), Current());
}

// ---- A FeedbackFile that goes away between its age and its open ----

// Deletes the FeedbackFile right after a query of its age, once armed.
class DeletedAfterStamp final : public ForwardingFiles {
 public:
  using ForwardingFiles::ForwardingFiles;
  // Set by the test after a first normal adoption, so that the start and the first read go
  // undisturbed.
  bool Armed = false;
  std::optional<FileStamp> Stamp(const std::filesystem::path& path) override {
    // The age is taken before the deletion, so the caller gets a valid stamp for a file that is
    // gone when it opens it.
    std::optional<FileStamp> stamp = inner_.Stamp(path);
    if (Armed && stamp) {
      // Disarmed at once: one deletion per arming, and a query that finds no file does not use it
      // up.
      Armed = false;
      DeleteFileW(path.c_str());
    }
    return stamp;
  }
};

TEST_F(FaultFixture, AFeedbackFileDeletedBetweenItsAgeAndItsOpenIsNotTakenAsRead) {
  // Laid over the fixture's access, so opens and saves are still counted there.
  DeletedAfterStamp access(files);
  Start(&access);
  WriteFeedback(1);
  Tick();
  ASSERT_EQ(Adopted(), 1);
  const std::optional<FileStamp> age = form->Feedback.FeedbackAge;
  const int writes = files.Calls.CreateTemp;

  WriteFeedback(2);
  access.Armed = true;
  // Set to zero so that the next tick's single open can be told from earlier ones.
  files.Calls.OpenRead = 0;
  Tick();
  EXPECT_EQ(files.Calls.OpenRead, 1) << "the open came after the deletion";
  EXPECT_EQ(Adopted(), 1);
  // Still the age of version 1. Keeping that of version 2 would mark as read a file whose contents
  // were never seen.
  EXPECT_EQ(form->Feedback.FeedbackAge, age);
  EXPECT_EQ(files.Calls.CreateTemp, writes);
  Tick();
  EXPECT_EQ(Adopted(), 1) << "no file, nothing to read";

  WriteFeedback(3);
  Tick();
  EXPECT_EQ(Adopted(), 3);
  EXPECT_EQ(ReadFileBytes(settingsPath), Current());
}

// ---- A FeedbackFile that another process is writing ----

TEST_F(FaultFixture, AFeedbackFileHeldOpenByItsWriterIsReadOnceItIsClosed) {
  Start();
  const CurrentSelection before = form->Selection;
  // One event for each direction: held tells the test that the writer has the file open, release
  // tells the writer to finish.
  NamedEvent held, release;
  PeerProcess writer({L"hold", Wide(feedbackPath), L"7", held.Name(), release.Name()});
  ASSERT_TRUE(writer.Started());
  // Without this wait the ticks could run before the file is held and the test would prove
  // nothing.
  ASSERT_TRUE(held.Wait());

  for (int tick = 0; tick < 3; ++tick) {
    SCOPED_TRACE(tick);
    Tick();
    EXPECT_EQ(form->Selection, before);
    EXPECT_EQ(form->Feedback.FeedbackAge, std::nullopt);
  }
  // A state of its own, so that this direct query leaves the palette's record of the file alone.
  FeedbackState probe;
  // Starts at a value other than the expected one, so an outcome left unset would fail the check
  // below.
  FeedbackLoad outcome = FeedbackLoad::Read;
  EXPECT_FALSE(LoadFeedbackFile(WinFiles(), folder.Dir(), probe, &outcome));
  EXPECT_EQ(outcome, FeedbackLoad::OpenFailed);
  EXPECT_EQ(files.Calls.CreateTemp, 0);

  release.Set();
  // The writer has to be gone before the tick: a process that has ended holds no file open.
  ASSERT_EQ(writer.Ended(), std::optional<DWORD>(0));
  Tick();
  EXPECT_EQ(Adopted(), 7);
  EXPECT_EQ(ReadFileBytes(settingsPath), Current());
}

// ---- What an idle tick costs ----

TEST_F(FaultFixture, AnIdleTickQueriesTheFeedbackFileOnceAndOpensNothing) {
  Start();
  WriteFeedback(1);
  Tick();
  ASSERT_EQ(Adopted(), 1);
  for (int tick = 0; tick < 10; ++tick) {
    SCOPED_TRACE(tick);
    files.Calls = {};
    Tick();
    // The whole record is compared, with the counts not named here at their defaults, so an open
    // or a save during the tick would fail it as well as a second query.
    EXPECT_EQ(files.Calls, (FileCalls{.Stamp = 1}));
  }
}

}  // namespace
}  // namespace k208::robustness
