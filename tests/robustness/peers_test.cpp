// The palette with a second Windows process working on its files at the same time:
// a reader of k208.dat while the palette saves it over and over, and a writer that
// rewrites k208.ini slowly, in pieces, while the palette polls it.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "tests/robustness/ForwardingFiles.h"
#include "tests/robustness/PaletteFixture.h"
#include "tests/robustness/PeerFiles.h"
#include "tests/robustness/PeerProcess.h"

namespace k208::robustness {
namespace {

using test::ReadFileBytes;
using Names = std::vector<std::string>;

constexpr int kSaves = 10000;
constexpr int kRewrites = 1000;
constexpr wchar_t kPieces[] = L"4";
constexpr wchar_t kGapMs[] = L"1";

long long MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

// Counts the final moves of the palette's saves and those refused.
class CountedMoves final : public ForwardingFiles {
 public:
  using ForwardingFiles::ForwardingFiles;
  int Moves = 0;
  int Refused = 0;
  bool MoveOver(const std::filesystem::path& from, const std::filesystem::path& to) override {
    ++Moves;
    const bool moved = inner_.MoveOver(from, to);
    if (!moved) ++Refused;
    return moved;
  }
};

class ReaderFixture : public PaletteFixture {};

TEST_F(ReaderFixture, SeesOnlyWholeVersionsOfTheSettingsFileWhileThePaletteSaves) {
  CountedMoves moves(WinFiles());
  Start(&moves);
  // Each save goes through the text box's change handler, as a keystroke's does.
  const auto save = [this](int version) {
    form->ComboBox2.SetText(SettingsText(version));
    form->ComboBox2Change();
  };
  save(0);
  ASSERT_EQ(ReadFileBytes(settingsPath), Current());

  NamedEvent ready, stop;
  const std::string reportPath = folder.Path("reader.txt");
  PeerProcess reader(
      {L"read-settings", Wide(settingsPath), ready.Name(), stop.Name(), Wide(reportPath)});
  ASSERT_TRUE(reader.Started());
  ASSERT_TRUE(ready.Wait());
  const auto start = std::chrono::steady_clock::now();
  for (int version = 1; version <= kSaves; ++version) save(version);
  const long long elapsed = MillisecondsSince(start);
  stop.Set();
  ASSERT_EQ(reader.Ended(), std::optional<DWORD>(0));

  PeerReport report = ReadPeerReport(reportPath);
  std::printf(
      "%d saves in %lld ms, %d of them refused (the reader held the file); the reader: "
      "%lld reads of %lld versions, %lld opens refused, %lld found no file\n",
      kSaves, elapsed, moves.Refused, report.Numbers["reads"], report.Numbers["versions"],
      report.Numbers["sharing"], report.Numbers["not_found"]);
  EXPECT_EQ(report.Numbers["bad"], 0) << "first: " << report.Texts["first_bad"];
  EXPECT_EQ(report.Numbers["backwards"], 0);
  EXPECT_EQ(report.Numbers["other_errors"], 0);
  EXPECT_GT(report.Numbers["versions"], 1) << "the reader ran while the palette saved";
  EXPECT_EQ(moves.Moves, kSaves + 1);
  EXPECT_LT(moves.Refused, kSaves) << "most saves landed";

  // No refused save left a temporary file, and with the reader gone the next one lands.
  save(kSaves + 1);
  EXPECT_EQ(ReadFileBytes(settingsPath), Current());
  EXPECT_EQ(folder.Names(), (Names{"k208.dat", "reader.txt"}));
}

// Follows the palette's complete reads of k208.ini (its FeedbackAge moves only then):
// each must have adopted one whole version, none older than the one before.
class AdoptionWatch {
 public:
  void AfterTick(const TForm1& form) {
    if (form.Feedback.FeedbackAge == age_) return;
    age_ = form.Feedback.FeedbackAge;
    ++Adoptions;
    const std::optional<int> version = AdoptedVersion(form.Selection, form.Feedback.CharTypeSizes);
    if (!version) {
      if (Mixed++ == 0) FirstMixed = form.Selection.SelText;
      return;
    }
    if (*version < Last) ++Backwards;
    Last = *version;
  }

  void Expect() const {
    EXPECT_EQ(Mixed, 0) << "first mixed adoption: text " << FirstMixed;
    EXPECT_EQ(Backwards, 0);
    EXPECT_GT(Adoptions, 1) << "the palette read while the writer wrote";
  }

  int Last = 0;
  int Adoptions = 0;
  int Mixed = 0;
  int Backwards = 0;
  std::string FirstMixed;

 private:
  std::optional<FileStamp> age_;
};

class WriterFixture : public PaletteFixture {
 protected:
  PeerProcess StartWriter() {
    return PeerProcess({L"write-feedback", Wide(feedbackPath), std::to_wstring(kRewrites), kPieces,
                        kGapMs, Wide(reportPath)});
  }
  void Report(const char* how, long long elapsed) {
    PeerReport report = ReadPeerReport(reportPath);
    EXPECT_EQ(report.Numbers["versions"], kRewrites);
    std::printf("%s: %d rewrites in %lld ms, %lld of the writer's opens refused, %d adoptions\n",
                how, kRewrites, elapsed, report.Numbers["refused"], watch.Adoptions);
  }

  const std::string reportPath = folder.Path("writer.txt");
  AdoptionWatch watch;
};

TEST_F(WriterFixture, ATightPollAdoptsOnlyWholeVersionsAndTheLastWithinTwoPolls) {
  Start();
  PeerProcess writer = StartWriter();
  ASSERT_TRUE(writer.Started());
  const auto start = std::chrono::steady_clock::now();
  const auto poll = [this] {
    form->Timer1Timer();
    watch.AfterTick(*form);
  };
  while (writer.Running()) poll();
  ASSERT_EQ(writer.Ended(), std::optional<DWORD>(0));
  const long long elapsed = MillisecondsSince(start);

  int polls = 0;
  while (watch.Last != kRewrites && polls < 2) {
    poll();
    ++polls;
  }
  EXPECT_EQ(watch.Last, kRewrites) << "within two polls after the writer stopped";
  watch.Expect();
  EXPECT_EQ(ReadFileBytes(settingsPath), Current());
  Report("tight poll", elapsed);
}

TEST_F(WriterFixture, TheRunningPaletteAdoptsTheLastVersionWithinTwoTicks) {
  Start();
  int ticks = 0;
  form->Timer1.OnTimer = [this, &ticks] {
    ++ticks;
    form->Timer1Timer();
    watch.AfterTick(*form);
  };
  PeerProcess writer = StartWriter();
  ASSERT_TRUE(writer.Started());
  const auto start = std::chrono::steady_clock::now();
  // The palette's own message loop, its once-a-second timer included, until the writer
  // has ended.
  const HANDLE process = writer.Handle();
  while (MsgWaitForMultipleObjects(1, &process, FALSE, 120000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
    vcl::ProcessPendingMessages();
  ASSERT_EQ(writer.Ended(0), std::optional<DWORD>(0));
  const long long elapsed = MillisecondsSince(start);

  const int ticksAtEnd = ticks;
  while (watch.Last != kRewrites && ticks < ticksAtEnd + 2) {
    // A tick comes every second; five without one means the timer stopped.
    if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_ALLINPUT) == WAIT_TIMEOUT) break;
    vcl::ProcessPendingMessages();
  }
  EXPECT_EQ(watch.Last, kRewrites) << ticks - ticksAtEnd << " ticks after the writer stopped";
  EXPECT_LE(ticks - ticksAtEnd, 2);
  EXPECT_GT(ticksAtEnd, 0);
  EXPECT_EQ(watch.Mixed, 0) << "first mixed adoption: text " << watch.FirstMixed;
  EXPECT_EQ(watch.Backwards, 0);
  EXPECT_EQ(ReadFileBytes(settingsPath), Current());
  Report("palette timer", elapsed);
}

}  // namespace
}  // namespace k208::robustness
