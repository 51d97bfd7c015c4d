/*
 * Checks the platform helpers against the running Windows: program and preset paths, the font
 * names kept for printing, and the text and title of the error box. Where it can, a test asks
 * Windows for the expected value by another route, such as the environment or the file attributes.
 * The error box test opens a real modal box on its own thread, so a hook has to read and close it
 * from inside the call. Test and hook share g_seen and g_hook, which are set before the box opens
 * and given up after it closes.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <new>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/Cp932.h"
#include "platform/ErrorBox.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "settings/MyFunc.h"
#include "settings/PresetFile.h"
#include "settings/Texts.h"
#include "tests/support/Sjis.h"

namespace k208 {
namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// bytes from 0x80 up would be where char is signed.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

TEST(Paths, ProgramPathIsThisExecutable) {
  const std::filesystem::path path = ProgramPath();
  EXPECT_TRUE(path.is_absolute()) << path;
  EXPECT_EQ(Lower(Narrow(path.filename().native())), "platform_tests.exe");
  EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Paths, APresetFileFollowsTheNameProperPastADriveOrStream) {
  struct Case {
    const wchar_t* exe;
    const wchar_t* preset;
  };
  // A dot counts as the start of an extension just when it stands after the last backslash and
  // colon. So a.b:prog and prog.exe:stream get .dat appended, while C:prog.exe has .exe replaced.
  // K208.EXE is the special case: by the plain rule it would get k208.dat, the name of the
  // settings file.
  const Case cases[] = {
      {L"C:\\k208\\abc.exe", L"C:\\k208\\abc.dat"},
      {L"C:\\a.b\\prog", L"C:\\a.b\\prog.dat"},
      {L"C:prog.exe", L"C:prog.dat"},
      {L"a.b:prog", L"a.b:prog.dat"},
      {L"C:\\K208\\K208.EXE", L"C:\\K208\\k208_presets.dat"},
      {L"C:\\k208\\prog.exe:stream", L"C:\\k208\\prog.exe:stream.dat"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PresetFilePathFor(c.exe, FileNameStartOf).native(), c.preset) << Narrow(c.exe);
}

TEST(Paths, WindowsFolderIsTheSystemRoot) {
  const std::string folder = GetWindowsFolder();
  wchar_t root[MAX_PATH];
  ASSERT_GT(GetEnvironmentVariableW(L"SystemRoot", root, MAX_PATH), 0u);
  EXPECT_EQ(Lower(folder), Lower(Narrow(root)));
  EXPECT_NE(folder.back(), '\\');
  const DWORD attributes = GetFileAttributesW(Wide(folder).c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(Fonts, EachFamilyOnceInItsFirstPlaceAndOnlyNamesCodePage932Holds) {
  // Eight names go in and four come out: the second IPAGothic and Arial are repeats, and Hangul
  // and the accented e are not in code page 932. @IPAGothic stays, as a name different from
  // IPAGothic.
  const std::vector<std::wstring> enumerated = {
      L"IPAGothic", L"Arial", L"IPAGothic", L"\ud55c\uae00 Font", L"@IPAGothic",
      L"\uff2d\uff33 \u30b4\u30b7\u30c3\u30af", L"Arial", L"Caf\u00e9 Sans",
  };
  const std::vector<std::string> expected = {"IPAGothic", "Arial", "@IPAGothic",
                                             std::string(text::kDefaultFont)};
  EXPECT_EQ(PrintableNames(enumerated), expected);
}

TEST(Fonts, TheErrorTextIsItsCodePage932Spelling) {
  EXPECT_EQ(std::string(text::kNoFontList), test::Sjis("フォントの一覧を取得できません。"));
}

TEST(Fonts, ThereAreFontsToPrintWithAndNoneIsMangled) {
  const std::vector<std::string> names = PrintableFontFamilies();
  ASSERT_FALSE(names.empty());
  // The set drops repeats, so equal sizes prove that no family is listed twice.
  std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size());
  bool ipa = false;
  for (const std::string& name : names) {
    // A question mark is what a conversion to code page 932 leaves for a character it cannot hold.
    EXPECT_EQ(name.find('?'), std::string::npos) << test::Utf8(name);
    EXPECT_FALSE(name.empty());
    ipa = ipa || name.rfind("IPA", 0) == 0;
  }
  EXPECT_TRUE(ipa) << "the IPA fonts are installed for the tests";
}

// The box is closed from a CBT hook as soon as it is activated; what it showed is
// kept for the assertions.
struct SeenBox {
  std::wstring caption;
  std::wstring text;
  bool seen = false;
};
// A hook procedure gets no argument of the caller's, so the test hands over its SeenBox here; null
// makes the hook merely pass events on.
SeenBox* g_seen = nullptr;
HHOOK g_hook = nullptr;

LRESULT CALLBACK CloseBoxOnActivate(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && g_seen != nullptr && !g_seen->seen) {
    HWND box = reinterpret_cast<HWND>(wParam);
    wchar_t buf[512];
    GetWindowTextW(box, buf, 512);
    g_seen->caption = buf;
    // The message text is the box's static control.
    HWND child = nullptr;
    // A message box can hold more than one static control, an icon for instance, so empty texts
    // are passed over.
    while ((child = FindWindowExW(box, child, L"Static", nullptr)) != nullptr) {
      GetWindowTextW(child, buf, 512);
      if (buf[0] != L'\0') g_seen->text = buf;
    }
    g_seen->seen = true;
    // Posted rather than sent: the box handles it in its own message loop, after the activation
    // that called this hook is over.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

TEST(ErrorBox, ShowsTheTextUnderTheProgramTitle) {
  SeenBox seen;
  g_seen = &seen;
  // With no module given, the hook is limited to this thread, the one ShowErrorBox runs its box
  // on.
  g_hook = SetWindowsHookExW(WH_CBT, CloseBoxOnActivate, nullptr, GetCurrentThreadId());
  ASSERT_NE(g_hook, nullptr);
  ShowErrorBox(test::Sjis("浮動小数点のオーバーフロー"));
  UnhookWindowsHookEx(g_hook);
  // seen lives on this test's stack, so the pointer must not outlast it.
  g_seen = nullptr;

  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(Narrow(seen.caption), text::kTitle);
  EXPECT_EQ(Narrow(seen.text), test::Sjis("浮動小数点のオーバーフロー"));
}

TEST(ErrorBox, EveryErrorIsToldInJapanese) {
  struct Case {
    const char* what;
    std::function<void()> raise;
    std::string_view shown;
  };
  // 1e400 lies beyond the largest double, about 1.8e308. The last two cases carry English texts,
  // which must give way to the general Japanese one.
  const Case cases[] = {
      {"the overflow of SafeStrToFloat", [] { SafeStrToFloat("1e400"); }, text::kNumberTooLarge},
      {"no font list",
       [] { throw FontListError(std::string(text::kNoFontList)); }, text::kNoFontList},
      {"memory exhausted", [] { throw std::bad_alloc(); }, text::kOutOfMemory},
      {"an error of the library", [] { throw std::length_error("vector"); }, text::kUnknownError},
      {"an error of ours in English", [] { throw std::runtime_error("unknown error"); },
       text::kUnknownError},
  };
  for (const Case& c : cases) {
    try {
      c.raise();
      ADD_FAILURE() << c.what << " raised nothing";
    } catch (const std::exception& e) {
      EXPECT_EQ(ErrorText(e), c.shown) << c.what;
    }
  }
}

}  // namespace
}  // namespace k208
