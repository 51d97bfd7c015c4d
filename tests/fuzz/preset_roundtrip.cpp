// SavePresetFile → LoadPresetFile gives back the positions, ScreenType and the five
// lists: the same counts, empty entries where they were, every entry less any CR or LF.
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "settings/PresetFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  k208::WindowPositions positions;
  for (int32_t* p : {&positions.PaletteLeft, &positions.PaletteTop, &positions.DialogLeft,
                     &positions.DialogTop})
    *p = in.ConsumeIntegral<int32_t>();
  k208::SettingsStore store;
  store.ScreenType = in.ConsumeIntegral<int32_t>();
  // The copy is taken while the lists are still empty, so it carries only ScreenType; the loop
  // below then fills both stores in step, one with raw texts and one with the texts the file can
  // hold.
  k208::SettingsStore expected = store;
  const auto lists = store.Lists();
  const auto expectedLists = expected.Lists();
  for (size_t i = 0; i < lists.size(); ++i) {
    // Once the input runs out the provider gives the lowest value and empty strings, so an input
    // that ends inside a list leaves empty entries for the rest of it, and the later lists get a
    // count of 0.
    const size_t count = in.ConsumeIntegralInRange<size_t>(0, 40);
    for (size_t j = 0; j < count; ++j) {
      lists[i]->Entries.push_back(in.ConsumeRandomLengthString(256));
      expectedLists[i]->Entries.push_back(k208::fuzz::WithoutLineBreaks(lists[i]->Entries.back()));
    }
  }

  const std::string path = "C:\\k208\\k208z.dat";
  k208::fuzz::MemoryFiles files;
  K208_CHECK(k208::SavePresetFile(files, path, positions, store) == k208::SaveOutcome::Written);
  // Only the final file may remain; a temporary one left by the save would make this 2.
  K208_CHECK(files.Contents.size() == 1);

  k208::SettingsStore back;
  k208::ReadPositions read;
  K208_CHECK(k208::LoadPresetFile(files, path, back, read) == k208::PresetLoad::Read);
  K208_CHECK(read[0] == positions.PaletteLeft && read[1] == positions.PaletteTop &&
             read[2] == positions.DialogLeft && read[3] == positions.DialogTop);
  K208_CHECK(k208::fuzz::SameLists(back, expected));
  return 0;
}
