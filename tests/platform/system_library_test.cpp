#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>
#include <winspool.h>

#include "platform/SystemLibrary.h"

namespace k208 {
namespace {

// The dialog's two libraries are found in the system folder and give their functions;
// what is not there gives nullptr rather than a crash at the first call.
TEST(SystemLibrary, GivesTheFunctionOrNothing) {
  struct Case {
    const wchar_t* library;
    const char* function;
    bool found;
  };
  const Case cases[] = {
      {L"comdlg32.dll", "GetOpenFileNameW", true},
      {L"winspool.drv", "GetDefaultPrinterW", true},
      {L"comdlg32.dll", "NoSuchFunction", false},
      {L"k208-no-such-library.dll", "GetOpenFileNameW", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemFunction(c.library, c.function) != nullptr, c.found)
        << c.function << " of " << c.library;
  }
}

TEST(SystemLibrary, TheFunctionIsTheLibrarysOwn) {
  auto* getDefaultPrinter =
      SystemFunctionOf<decltype(GetDefaultPrinterW)>(L"winspool.drv", "GetDefaultPrinterW");
  ASSERT_NE(getDefaultPrinter, nullptr);
  HMODULE module = GetModuleHandleW(L"winspool.drv");
  ASSERT_NE(module, nullptr) << "the library stays loaded";
  EXPECT_EQ(reinterpret_cast<void*>(getDefaultPrinter),
            reinterpret_cast<void*>(GetProcAddress(module, "GetDefaultPrinterW")));
}

}  // namespace
}  // namespace k208
