/*
 * Builds the benchmarks' inputs from constants and a loop counter alone, with no file or random
 * source, so that repeated calls give equal data.
 */
#include "tests/bench/BenchData.h"

#include "settings/MyFunc.h"
#include "settings/Texts.h"

namespace k208::bench {

CurrentSelection TypicalSelection() {
  CurrentSelection s;
  s.SelCharType = "[3],W=3,H=3,D=0.5,(2),\"" + std::string(text::kDefaultFont) + "\",-,-";
  s.SelText = std::string(text::kTitle);
  s.SelAngle = "30";
  s.SelSpacing = "1.5";
  s.SelMargin = std::string(text::kUnspecified);
  s.SelBasePoint = 4;
  s.SelVertical = 1;
  return s;
}

SettingsStore TypicalOptions() {
  SettingsStore store;
  store.ImageWidth = 100;
  store.EditorPath = "C:\\WINDOWS\\NOTEPAD.EXE";
  return store;
}

SettingsStore LargePresets() {
  SettingsStore store;
  for (int i = 0; i < kLargeListEntries; ++i) {
    const std::string n = FormatInteger(i);
    // The bracketed number only cycles through 1 to 10; W and H carry i and keep the entries
    // distinct: i = 12 gives [3],W=12,H=12.
    store.CharTypeList.Entries.push_back("[" + FormatInteger(i % 10 + 1) + "],W=" + n + ",H=" + n +
                                         ",D=0.5,(1),\"" + std::string(text::kDefaultFont) + "\"," +
                                         std::string(text::kItalic) + ",-");
    store.TextList.Entries.push_back(std::string(text::kTitle) + " " + n);
    // Dividing by 100.0 keeps the hundredths that integer division would drop; the last i, 32765,
    // gives 327.65, still below 360.
    store.AngleList.Entries.push_back(FormatReal(i / 100.0));
    store.SpacingList.Entries.push_back(FormatReal(i / 10.0) + ",0.5");
    store.MarginList.Entries.push_back(n + ",1,1,1");
  }
  return store;
}

}  // namespace k208::bench
