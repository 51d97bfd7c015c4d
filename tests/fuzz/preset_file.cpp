// LoadPresetFile over arbitrary bytes. The result does not depend on how the reads are
// cut; no list passes kMaxPresetCount; after a read error what was read before it
// stays and nothing after it is there; a file read to its end is written and read back
// the same.
#include <string>

#include "settings/PresetFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using k208::PresetLoad;
using k208::fuzz::MemoryFiles;

const std::string kPath = "C:\\k208\\k208z.dat";

struct Loaded {
  PresetLoad Outcome;
  k208::SettingsStore Store;
  k208::ReadPositions Positions;
};

Loaded Load(std::string_view bytes, k208::fuzz::ReadPlan plan) {
  MemoryFiles files;
  files.Contents[kPath] = std::string(bytes);
  files.Plan = plan;
  Loaded l;
  l.Outcome = k208::LoadPresetFile(files, kPath, l.Store, l.Positions);
  K208_CHECK(files.Exists(kPath));  // never deleted
  return l;
}

bool Same(const Loaded& a, const Loaded& b) {
  return a.Outcome == b.Outcome && a.Positions == b.Positions &&
         k208::fuzz::SameLists(a.Store, b.Store);
}

// `part` was cut short by a read error somewhere in what `whole` read.
void CheckCutShort(const Loaded& part, const Loaded& whole) {
  size_t reached = 0;
  while (reached < part.Positions.size() && part.Positions[reached]) {
    K208_CHECK(part.Positions[reached] == whole.Positions[reached]);
    ++reached;
  }
  for (size_t i = reached; i < part.Positions.size(); ++i) K208_CHECK(!part.Positions[i]);
  if (reached < part.Positions.size()) {
    K208_CHECK(k208::fuzz::SameLists(part.Store, k208::SettingsStore{}));
    return;
  }
  K208_CHECK(part.Store.ScreenType == 0 || part.Store.ScreenType == whole.Store.ScreenType);

  const auto lists = part.Store.Lists();
  const auto full = whole.Store.Lists();
  size_t i = 0;
  while (i < lists.size() && *lists[i] == *full[i]) ++i;
  if (i == lists.size()) return;
  // The list being read keeps its count, with the entries read so far and empty texts
  // for the rest; or it never got its count.
  const auto& cut = lists[i]->Entries;
  if (!cut.empty()) {
    K208_CHECK(cut.size() == full[i]->Entries.size());
    size_t j = 0;
    while (j < cut.size() && cut[j] == full[i]->Entries[j]) ++j;
    for (; j < cut.size(); ++j) K208_CHECK(cut[j].empty());
  }
  for (++i; i < lists.size(); ++i) K208_CHECK(lists[i]->Entries.empty());
}

size_t TotalEntries(const k208::SettingsStore& store) {
  size_t total = 0;
  for (const k208::PresetList* list : store.Lists()) total += list->Entries.size();
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const Loaded whole = Load(bytes, {});
  K208_CHECK(whole.Outcome == PresetLoad::Read || whole.Outcome == PresetLoad::BadCount ||
             whole.Outcome == PresetLoad::LineTooLong);
  for (const k208::PresetList* list : whole.Store.Lists())
    K208_CHECK(list->Count() >= 0 && list->Count() <= k208::kMaxPresetCount);
  for (const auto& position : whole.Positions) K208_CHECK(position.has_value());

  const k208::fuzz::ReadPlan plan = k208::fuzz::PlanFor(bytes);
  K208_CHECK(Same(Load(bytes, {plan.Chunk, k208::fuzz::kNever}), whole));
  if (plan.FailAt != k208::fuzz::kNever) {
    const Loaded failed = Load(bytes, plan);
    if (failed.Outcome == PresetLoad::ReadFailed) {
      CheckCutShort(failed, whole);
    } else {
      K208_CHECK(Same(failed, whole));
    }
  }

  // Written and read back. Skipped for huge declared counts: those cost only time here
  // and the round-trip target covers the writing.
  if (whole.Outcome == PresetLoad::Read && TotalEntries(whole.Store) <= 65536) {
    const k208::WindowPositions positions = {*whole.Positions[0], *whole.Positions[1],
                                             *whole.Positions[2], *whole.Positions[3]};
    MemoryFiles files;
    K208_CHECK(k208::SavePresetFile(files, kPath, positions, whole.Store) ==
               k208::SaveOutcome::Written);
    Loaded back;
    back.Outcome = k208::LoadPresetFile(files, kPath, back.Store, back.Positions);
    K208_CHECK(Same(back, whole));
  }
  return 0;
}
