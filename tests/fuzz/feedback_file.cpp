// LoadFeedbackFile over arbitrary bytes. The first call reads the file (or meets a
// value beyond the double range), the next finds it unchanged; the result does not
// depend on how the reads are cut; a read error leaves the age unset, so the next call
// tries again, and changes only values that the whole read gives too.
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "settings/FeedbackFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using k208::FeedbackLoad;
using k208::fuzz::MemoryFiles;

const std::filesystem::path kDir = "/k208";

struct Loaded {
  FeedbackLoad Outcome;
  bool Result;
  k208::FeedbackState State;
};

Loaded Load(MemoryFiles& files) {
  Loaded l;
  l.Result = k208::LoadFeedbackFile(files, kDir, l.State, &l.Outcome);
  K208_CHECK(l.Result == (l.Outcome == FeedbackLoad::Read));
  K208_CHECK(l.State.FeedbackAge.has_value() == l.Result);
  return l;
}

MemoryFiles FilesWith(std::string_view bytes, k208::fuzz::ReadPlan plan) {
  MemoryFiles files;
  files.Contents[kDir / k208::kFeedbackFileName] = std::string(bytes);
  files.Plan = plan;
  return files;
}

bool SameValues(const k208::FeedbackState& a, const k208::FeedbackState& b) {
  return a.FeedbackStamp == b.FeedbackStamp && a.FeedbackValues == b.FeedbackValues &&
         a.CharTypeSizes == b.CharTypeSizes;
}

bool ZeroOr(double part, double whole) { return part == 0.0 || part == whole; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  MemoryFiles files = FilesWith(bytes, {});
  const Loaded whole = Load(files);
  K208_CHECK(whole.Outcome == FeedbackLoad::Read || whole.Outcome == FeedbackLoad::ValueOverflow ||
             whole.Outcome == FeedbackLoad::LineTooLong);
  for (const auto& row : whole.State.CharTypeSizes) {
    K208_CHECK(std::isfinite(row.Width) && std::isfinite(row.Height) && std::isfinite(row.Spacing));
  }

  // A second call on the same file, with the age of the first: nothing new.
  k208::FeedbackState next = whole.State;
  FeedbackLoad outcome;
  const bool again = k208::LoadFeedbackFile(files, kDir, next, &outcome);
  if (whole.Result) {
    K208_CHECK(!again && outcome == FeedbackLoad::Unchanged);
    K208_CHECK(next.FeedbackStamp == 0.0);
    K208_CHECK((next.FeedbackValues == std::array<std::string, 5>{"", "", "", "0", "0"}));
    K208_CHECK(next.CharTypeSizes == whole.State.CharTypeSizes);
  } else {
    K208_CHECK(!again && outcome == whole.Outcome);  // tried again, same value
  }

  const k208::fuzz::ReadPlan plan = k208::fuzz::PlanFor(bytes);
  MemoryFiles chunked = FilesWith(bytes, {plan.Chunk, k208::fuzz::kNever});
  const Loaded pieces = Load(chunked);
  K208_CHECK(pieces.Outcome == whole.Outcome && SameValues(pieces.State, whole.State));

  if (plan.FailAt != k208::fuzz::kNever) {
    MemoryFiles faulty = FilesWith(bytes, plan);
    const Loaded failed = Load(faulty);
    if (failed.Outcome != FeedbackLoad::ReadFailed) {
      K208_CHECK(failed.Outcome == whole.Outcome && SameValues(failed.State, whole.State));
    } else {
      // Values are stored as their lines come: each is the whole read's or untouched.
      for (size_t k = 0; k < whole.State.CharTypeSizes.size(); ++k) {
        const auto& part = failed.State.CharTypeSizes[k];
        const auto& full = whole.State.CharTypeSizes[k];
        K208_CHECK(ZeroOr(part.Width, full.Width) && ZeroOr(part.Height, full.Height) &&
                   ZeroOr(part.Spacing, full.Spacing));
        K208_CHECK(part.Color == 0 || part.Color == full.Color);
      }
      K208_CHECK(ZeroOr(failed.State.FeedbackStamp, whole.State.FeedbackStamp));
    }
  }
  return 0;
}
