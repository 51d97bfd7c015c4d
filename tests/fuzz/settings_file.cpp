// LoadSettingsFile over arbitrary bytes. The result does not depend on how the reads
// are cut; a failure leaves the defaults (and drops a damaged file); a read error
// either changes nothing or takes the failure path; what was read is written and read
// back the same (ImageWidth to 15 significant digits).
#include <string>

#include "settings/MyFunc.h"
#include "settings/SettingsFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using k208::SettingsLoad;
using k208::fuzz::MemoryFiles;

const std::string kPath = "C:\\k208\\k208.dat";
constexpr std::string_view kWindows = "C:\\WINDOWS\\";

struct Loaded {
  SettingsLoad Outcome;
  k208::CurrentSelection Selection;
  k208::SettingsStore Store;
  bool FileKept;
};

Loaded Load(std::string_view bytes, k208::fuzz::ReadPlan plan) {
  MemoryFiles files;
  files.Contents[kPath] = std::string(bytes);
  files.Plan = plan;
  Loaded l;
  l.Outcome = k208::LoadSettingsFile(files, kPath, kWindows, l.Selection, l.Store);
  l.FileKept = files.Exists(kPath);
  return l;
}

bool Same(const Loaded& a, const Loaded& b) {
  return a.Outcome == b.Outcome && a.Selection == b.Selection &&
         k208::fuzz::SameStore(a.Store, b.Store) && a.FileKept == b.FileKept;
}

bool HasDefaults(const Loaded& l) {
  k208::CurrentSelection selection;
  k208::SettingsStore store;
  k208::ApplySelectionDefaults(selection, store, kWindows);
  return l.Selection == selection && k208::fuzz::SameStore(l.Store, store);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const Loaded whole = Load(bytes, {});
  switch (whole.Outcome) {
    case SettingsLoad::Read:
      K208_CHECK(whole.FileKept);
      break;
    case SettingsLoad::WrongHeader:
      K208_CHECK(HasDefaults(whole) && whole.FileKept);
      break;
    case SettingsLoad::ValueOverflow:
    case SettingsLoad::LineTooLong:
      K208_CHECK(HasDefaults(whole) && !whole.FileKept);
      break;
    default:
      K208_CHECK(!"no other outcome for a file that can be read");
  }

  const k208::fuzz::ReadPlan plan = k208::fuzz::PlanFor(bytes);
  K208_CHECK(Same(Load(bytes, {plan.Chunk, k208::fuzz::kNever}), whole));
  if (plan.FailAt != k208::fuzz::kNever) {
    const Loaded failed = Load(bytes, plan);
    if (failed.Outcome == SettingsLoad::ReadFailed) {
      // A read that failed is no proof of damage: the file stays for the next start.
      K208_CHECK(HasDefaults(failed) && failed.FileKept);
    } else {
      K208_CHECK(Same(failed, whole));
    }
  }

  if (whole.Outcome == SettingsLoad::Read) {
    MemoryFiles files;
    K208_CHECK(k208::SaveSettingsFile(files, kPath, whole.Selection, whole.Store) ==
               k208::SaveOutcome::Written);
    Loaded back;
    back.Outcome = k208::LoadSettingsFile(files, kPath, kWindows, back.Selection, back.Store);
    K208_CHECK(back.Outcome == SettingsLoad::Read);
    K208_CHECK(back.Selection == whole.Selection);
    K208_CHECK(back.Store.EditorPath == whole.Store.EditorPath);
    K208_CHECK(k208::FormatReal(back.Store.ImageWidth) == k208::FormatReal(whole.Store.ImageWidth));
  }
  return 0;
}
