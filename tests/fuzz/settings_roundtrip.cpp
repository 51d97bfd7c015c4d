// SaveSettingsFile → LoadSettingsFile gives back every value: texts as they were, less
// any CR or LF (a line break cannot travel inside a line), integers exactly, ImageWidth
// to 15 significant digits (as FormatReal writes it).
#include <bit>
#include <cmath>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "settings/MyFunc.h"
#include "settings/SettingsFile.h"
#include "tests/fuzz/FuzzSupport.h"

using k208::fuzz::WithoutLineBreaks;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  k208::CurrentSelection written;
  k208::SettingsStore store;
  for (std::string* text : {&written.SelCharType, &written.SelText, &written.SelAngle,
                            &written.SelSpacing, &written.SelMargin, &store.EditorPath})
    *text = in.ConsumeRandomLengthString(512);
  for (int32_t* number : {&written.SelBasePoint, &written.SelVertical, &written.SelUnderline,
                          &written.SelOverline, &written.SelSideLines})
    *number = in.ConsumeIntegral<int32_t>();
  store.ImageWidth = std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
  // Every way into ImageWidth reads a text, which never gives NaN or infinity.
  if (!std::isfinite(store.ImageWidth)) return 0;

  const std::string path = "C:\\k208\\k208.dat";
  k208::fuzz::MemoryFiles files;
  K208_CHECK(k208::SaveSettingsFile(files, path, written, store) == k208::SaveOutcome::Written);
  K208_CHECK(files.Contents.size() == 1);  // the temporary file is gone

  k208::CurrentSelection read;
  k208::SettingsStore back;
  K208_CHECK(k208::LoadSettingsFile(files, path, "C:\\WINDOWS\\", read, back) ==
             k208::SettingsLoad::Read);
  K208_CHECK(read.SelCharType == WithoutLineBreaks(written.SelCharType));
  K208_CHECK(read.SelText == WithoutLineBreaks(written.SelText));
  K208_CHECK(read.SelAngle == WithoutLineBreaks(written.SelAngle));
  K208_CHECK(read.SelSpacing == WithoutLineBreaks(written.SelSpacing));
  K208_CHECK(read.SelMargin == WithoutLineBreaks(written.SelMargin));
  K208_CHECK(back.EditorPath == WithoutLineBreaks(store.EditorPath));
  K208_CHECK(read.SelBasePoint == written.SelBasePoint);
  K208_CHECK(read.SelVertical == written.SelVertical);
  K208_CHECK(read.SelUnderline == written.SelUnderline);
  K208_CHECK(read.SelOverline == written.SelOverline);
  K208_CHECK(read.SelSideLines == written.SelSideLines);
  K208_CHECK(back.ImageWidth == k208::fuzz::CheckFormatRealReadsBack(store.ImageWidth));
  return 0;
}
