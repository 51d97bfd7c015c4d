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

class FaultFixture : public PaletteFixture {
 public:
  ~FaultFixture() override { ReleaseReader(); }

  // Another program reading path (GENERIC_READ, FILE_SHARE_READ): the palette's final
  // move onto that name is refused for real.
  void HoldReader(const std::string& path) {
    reader_ = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader_, INVALID_HANDLE_VALUE) << GetLastError();
  }
  void ReleaseReader() {
    if (reader_ != INVALID_HANDLE_VALUE) CloseHandle(reader_);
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

void PrintTo(const SaveFault& fault, std::ostream* out) { *out << fault.Name; }

enum class Trigger { Keystroke, Adoption };

void PrintTo(Trigger trigger, std::ostream* out) {
  *out << (trigger == Trigger::Keystroke ? "Keystroke" : "Adoption");
}

class SaveFaultTest : public FaultFixture,
                      public ::testing::WithParamInterface<std::tuple<SaveFault, Trigger>> {};

TEST_P(SaveFaultTest, ThePreviousFileStaysWholeAndTheNextChangeWritesAgain) {
  const auto& [fault, trigger] = GetParam();
  Start();
  Type(L"a");
  const std::string previous = ReadFileBytes(settingsPath);
  ASSERT_EQ(previous, Current());

  fault.Inject(*this, settingsPath);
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
  EXPECT_GE(files.Calls.CreateTemp, 2) << "a save was tried";
  EXPECT_EQ(ReadFileBytes(settingsPath), previous);
  EXPECT_EQ(folder.Names(), names) << "no temporary file is left";

  fault.Lift(*this);
  Type(L"c");
  EXPECT_EQ(ReadFileBytes(settingsPath), Current());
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
  if (trigger == Trigger::Keystroke) {
    Type(L"b");
  } else {
    WriteFeedback(3);
    Tick();
    ASSERT_EQ(Adopted(), 3);
  }
  EXPECT_TRUE(form->SettingsUnsaved);
  for (int tick = 0; tick < 2; ++tick) {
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
  const FileCalls before = files.Calls;
  Tick();
  EXPECT_EQ(files.Calls.CreateTemp, before.CreateTemp) << "nothing left to save";
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kSaveFaults),
                                            ::testing::Values(Trigger::Keystroke,
                                                              Trigger::Adoption)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).Name) + "_" +
                                  ::testing::PrintToString(std::get<1>(info.param));
                         });

class CloseFaultTest : public FaultFixture, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(CloseFaultTest, AFailedSaveAtCloseKeepsThePreviousPresetFile) {
  SettingsStore presets;
  presets.TextList.Entries = {"one", "two"};
  ASSERT_EQ(SavePresetFile(WinFiles(), presetPath, {196, 102, 500, 400}, presets),
            SaveOutcome::Written);
  const std::string previous = ReadFileBytes(presetPath);
  Start();
  form->SetPosition(300, 200);  // what a save would write differs from the file
  store.ScreenType = 1;

  GetParam().Inject(*this, presetPath);
  form->FormClose();
  GetParam().Lift(*this);
  EXPECT_EQ(ReadFileBytes(presetPath), previous);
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
  files.FailMoveOver = false;
  form->FormClose();
  EXPECT_EQ(form->Selection.SelText, "ab");
  EXPECT_EQ(ReadFileBytes(settingsPath), Current());
}

// ---- Files that are folders ----

TEST_F(FaultFixture, ASettingsFileThatIsAFolderLeavesTheDefaultsAndThePaletteRunning) {
  ASSERT_TRUE(CreateDirectoryW(Wide(settingsPath).c_str(), nullptr));
  Start();
  EXPECT_TRUE(form->Timer1.Enabled());
  EXPECT_EQ(form->Timer1.Interval(), 1000u);
  EXPECT_EQ(form->Selection.SelText, "");
  EXPECT_EQ(store.EditorPath, "C:\\WINDOWS\\NOTEPAD.EXE");

  Type(L"x");
  EXPECT_EQ(form->Selection.SelText, "x");
  WriteFeedback(2);
  Tick();
  EXPECT_EQ(Adopted(), 2);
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
  bool Armed = false;
  std::optional<FileStamp> Stamp(const std::filesystem::path& path) override {
    std::optional<FileStamp> stamp = inner_.Stamp(path);
    if (Armed && stamp) {
      Armed = false;
      DeleteFileW(path.c_str());
    }
    return stamp;
  }
};

TEST_F(FaultFixture, AFeedbackFileDeletedBetweenItsAgeAndItsOpenIsNotTakenAsRead) {
  DeletedAfterStamp access(files);
  Start(&access);
  WriteFeedback(1);
  Tick();
  ASSERT_EQ(Adopted(), 1);
  const std::optional<FileStamp> age = form->Feedback.FeedbackAge;
  const int writes = files.Calls.CreateTemp;

  WriteFeedback(2);
  access.Armed = true;
  files.Calls.OpenRead = 0;
  Tick();
  EXPECT_EQ(files.Calls.OpenRead, 1) << "the open came after the deletion";
  EXPECT_EQ(Adopted(), 1);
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
  NamedEvent held, release;
  PeerProcess writer({L"hold", Wide(feedbackPath), L"7", held.Name(), release.Name()});
  ASSERT_TRUE(writer.Started());
  ASSERT_TRUE(held.Wait());

  for (int tick = 0; tick < 3; ++tick) {
    SCOPED_TRACE(tick);
    Tick();
    EXPECT_EQ(form->Selection, before);
    EXPECT_EQ(form->Feedback.FeedbackAge, std::nullopt);
  }
  FeedbackState probe;
  FeedbackLoad outcome = FeedbackLoad::Read;
  EXPECT_FALSE(LoadFeedbackFile(WinFiles(), folder.Dir(), probe, &outcome));
  EXPECT_EQ(outcome, FeedbackLoad::OpenFailed);
  EXPECT_EQ(files.Calls.CreateTemp, 0);

  release.Set();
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
    EXPECT_EQ(files.Calls, (FileCalls{.Stamp = 1}));
  }
}

}  // namespace
}  // namespace k208::robustness
