// A control's text handed back as the bytes it was given while it shows them unchanged,
// and what an edit makes of the rest; a list's item bytes kept in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "vcl/TextBytes.h"

namespace k208::vcl {
namespace {

using namespace std::string_literals;

// Characters whose bytes UTF-16 does not give back: an NEC-selected IBM extension
// (0xED40, twin 0xFA5C) and an NEC special character (0x8790, twin 0x81E0).
const std::string kNecIbm = "\xED\x40";
const std::string kNecSpecial = "\x87\x90";

TEST(GivenTextTest, GivesTheBytesBackForWhatIsShownNowAndConvertsOnlyAChange) {
  const std::string given = kNecIbm + "-" + kNecSpecial;  // 3 characters
  const std::wstring shown = Wide(given);
  ASSERT_EQ(shown.size(), 3u);
  ASSERT_NE(Narrow(shown), given) << "the way through UTF-16 gives the twins";
  struct Case {
    const char* What;
    std::wstring Now;
    std::string Text;
  } cases[] = {
      {"as shown", shown, given},
      {"typed at the end", shown + L"x", given + "x"},
      {"typed at the start", L"x" + shown, "x" + given},
      {"typed inside", shown.substr(0, 1) + L"x" + shown.substr(1), kNecIbm + "x-" + kNecSpecial},
      {"one character deleted", shown.substr(0, 1) + shown.substr(2), kNecIbm + kNecSpecial},
      {"the middle replaced", shown.substr(0, 1) + L"yz" + shown.substr(2),
       kNecIbm + "yz" + kNecSpecial},
      {"all replaced", L"y", "y"},
      {"emptied", L"", ""},
      {"a character that code page 932 cannot hold typed", shown + L"\u00E9", given + "?"},
  };
  GivenText text;
  text.Give(given, shown);
  for (const Case& c : cases) EXPECT_EQ(text.For(c.Now), c.Text) << c.What;
}

TEST(GivenTextTest, NothingGivenIsPlainConversionAndANulCutTextKeepsItsTailOnlyUntouched) {
  GivenText nothing;
  EXPECT_EQ(nothing.For(L""), "");
  EXPECT_EQ(nothing.For(Wide(kNecIbm)), Narrow(Wide(kNecIbm)));

  GivenText cut;
  cut.Give("a\0b"s, L"a");  // a window shows a text up to its first NUL
  EXPECT_EQ(cut.For(L"a"), "a\0b"s);
  EXPECT_EQ(cut.For(L"ac"), "ac");
  EXPECT_EQ(cut.For(L"ca"), "ca");

  cut.Give(kNecIbm, Wide(kNecIbm));  // given again: the last bytes count
  EXPECT_EQ(cut.For(Wide(kNecIbm)), kNecIbm);
}

TEST(ItemBytesTest, KeepsEachItemsBytesInListOrder) {
  ItemBytes items;
  items.Reserve(3, 8);
  items.Append(kNecIbm);
  items.Append("a\0b"s);
  items.Insert(0, kNecSpecial);
  items.Insert(99, "end");  // past the end: appended
  auto all = [&] {
    std::vector<std::string> out;
    for (size_t i = 0; i < items.Count(); ++i) out.emplace_back(items.At(i));
    return out;
  };
  EXPECT_EQ(all(), (std::vector<std::string>{kNecSpecial, kNecIbm, "a\0b"s, "end"}));
  items.Erase(1);
  items.Erase(99);  // outside: nothing
  EXPECT_EQ(all(), (std::vector<std::string>{kNecSpecial, "a\0b"s, "end"}));
  items.Clear();
  EXPECT_EQ(items.Count(), 0u);
  items.Append("x");
  EXPECT_EQ(all(), (std::vector<std::string>{"x"}));
}

}  // namespace
}  // namespace k208::vcl
