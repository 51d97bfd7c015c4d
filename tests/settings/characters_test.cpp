#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/Characters.h"
#include "settings/TextPaths.h"
#include "settings/Texts.h"
#include "settings/Unit2z.h"
#include "tests/support/Sjis.h"

namespace k208 {
namespace {

using test::Sjis;
using test::Utf8;

using Pieces = std::vector<std::string>;

Pieces CharactersOf(std::string_view text) {
  Pieces pieces;
  for (std::string_view c : Characters(text)) pieces.emplace_back(c);
  return pieces;
}

TEST(Characters, ALeadByteTakesTheNextByteWhateverItIs) {
  struct Case {
    std::string text;
    Pieces characters;
  };
  const Case cases[] = {
      {"", {}},
      {"ab", {"a", "b"}},
      {Sjis("表\\"), {"\x95\x5c", "\\"}},
      {std::string("\x80\x41\xfd\x00\xa0", 5), {"\x80\x41", std::string("\xfd\x00", 2), "\xa0"}},
      {"a\x81", {"a", "\x81"}},  // a lead byte in the last place stands alone
      {Sjis("ｶﾅ"), {"\xb6", "\xc5"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CharactersOf(c.text), c.characters) << Utf8(c.text);
}

TEST(Characters, ContainsOnlyWholeCharacters) {
  EXPECT_TRUE(ContainsCharacter(Sjis("(無指定)"), text::kNone));
  EXPECT_FALSE(ContainsCharacter(Sjis("(有指定)"), text::kNone));
  // 0x96 0xB3 as the trail of one character and the lead of the next is no 無.
  EXPECT_FALSE(ContainsCharacter("\x81\x96\xb3", text::kNone));
  EXPECT_TRUE(ContainsCharacter(Sjis("C:\\表"), "\\"));
  EXPECT_FALSE(ContainsCharacter(Sjis("C:表"), "\\"));
}

TEST(Characters, SameTextIgnoringCaseFoldsAsciiLettersOnly) {
  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {"sxf5", "SXF5", true},
      {"Arial", "arial", true},
      {"", "", true},
      {"a", "ab", false},
      {"[", "{", false},  // 0x5B and 0x7B differ by 0x20 but are no letters
      {Sjis("ＭＳ ゴシック"), Sjis("ＭＳ ゴシック"), true},
      // ア is 0x83 0x41 and ャ 0x83 0x61: their trail bytes are no letters.
      {Sjis("ア"), Sjis("ャ"), false},
      {Sjis("表a"), Sjis("表A"), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameTextIgnoringCase(c.a, c.b), c.same) << Utf8(c.a) << " / " << Utf8(c.b);
    EXPECT_EQ(SameTextIgnoringCase(c.b, c.a), c.same) << Utf8(c.b) << " / " << Utf8(c.a);
  }
}

TEST(TextPaths, TheFolderPartEndsAtTheLastSeparatorOfItsOwn) {
  struct Case {
    std::string path;
    std::string separators;
    std::string folder;
  };
  const Case cases[] = {
      {"C:\\Jww\\k208z.exe", "\\", "C:\\Jww\\"},
      {"C:\\k208z.exe", "\\", "C:\\"},
      {"k208z.exe", "\\", ""},
      {"\\\\server\\share\\k208z.exe", "\\", "\\\\server\\share\\"},
      // 表 is 0x95 0x5C: its second byte is no backslash.
      {Sjis("C:\\表\\k208z.exe"), "\\", Sjis("C:\\表\\")},
      {Sjis("C:\\a\\表"), "\\", "C:\\a\\"},
      {"C:notepad.exe", "\\", ""},
      {"C:notepad.exe", "\\:", "C:"},
      {Sjis("C:\\ソ:能"), "\\:", Sjis("C:\\ソ:")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FolderPartOf(c.path, c.separators), c.folder) << Utf8(c.path);
}

// The default editor path is the Windows folder and NOTEPAD.EXE, with one backslash
// between them whatever the folder's last character.
TEST(TextPaths, TheWindowsFolderGetsExactlyOneBackslash) {
  struct Case {
    std::string reported;
    std::string editor;
  };
  const Case cases[] = {
      {"C:\\WINDOWS", "C:\\WINDOWS\\NOTEPAD.EXE"},
      {"C:\\", "C:\\NOTEPAD.EXE"},  // a drive root
      {"", "C:\\WINDOWS\\NOTEPAD.EXE"},
      // The last byte of each of these is 0x5C, yet none ends in a backslash.
      {Sjis("C:\\表"), Sjis("C:\\表\\NOTEPAD.EXE")},
      {Sjis("D:\\ソ"), Sjis("D:\\ソ\\NOTEPAD.EXE")},
      {Sjis("C:\\十"), Sjis("C:\\十\\NOTEPAD.EXE")},
      {Sjis("C:\\能"), Sjis("C:\\能\\NOTEPAD.EXE")},
      {Sjis("C:\\予"), Sjis("C:\\予\\NOTEPAD.EXE")},
      {Sjis("C:\\表\\"), Sjis("C:\\表\\NOTEPAD.EXE")},
  };
  for (const Case& c : cases) {
    CurrentSelection selection;
    SettingsStore store;
    ApplySelectionDefaults(selection, store, c.reported);
    EXPECT_EQ(Utf8(store.EditorPath), Utf8(c.editor)) << Utf8(c.reported);
  }
}

}  // namespace
}  // namespace k208
