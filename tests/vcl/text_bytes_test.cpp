// A control's text handed back as the bytes it was given while it shows them unchanged,
// and what an edit makes of the rest; a list's item bytes kept in order, and a combo box's
// items completed from and given back alike, added one by one or all at once.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "vcl/ComboBox.h"
#include "vcl/Form.h"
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

// One change after another, each followed as the control follows the user's: every
// change converts only itself, whatever the earlier ones did around the kept bytes.
TEST(GivenTextTest, EachFollowedChangeConvertsOnlyItselfAndTakingAllBackGivesTheBytes) {
  const std::string given = kNecIbm + "x";  // 纊x
  const std::wstring shown = Wide(given);
  const std::wstring kept = shown.substr(0, 1);  // 纊 alone
  struct Case {
    const char* What;
    std::vector<std::wstring> Changes;  // what is shown after each
    std::string Text;
  } cases[] = {
      {"typed at the start, then at the end", {L"R" + shown, L"R" + shown + L"S"},
       "R" + given + "S"},
      {"typed at the end, then at the start", {shown + L"S", L"R" + shown + L"S"},
       "R" + given + "S"},
      {"typed twice at the start", {L"R" + shown, L"QR" + shown}, "QR" + given},
      {"the first taken back, then typed at the end", {L"R" + shown, shown, shown + L"S"},
       given + "S"},
      {"the end deleted, then typed at the start", {kept, L"R" + kept}, "R" + kNecIbm},
      {"every change taken back", {L"R" + shown, L"R" + shown + L"S", L"R" + shown, shown}, given},
      {"the kept character deleted and typed again", {L"x", shown}, given},
      {"the kept character replaced, then typed after", {L"yx", L"yxS"}, "yxS"},
  };
  for (const Case& c : cases) {
    GivenText text;
    text.Give(given, shown);
    for (const std::wstring& now : c.Changes) text.Follow(now);
    EXPECT_EQ(text.For(c.Changes.back()), c.Text) << c.What;
  }
  // A change not followed yet is measured from the last one followed.
  GivenText text;
  text.Give(given, shown);
  text.Follow(L"R" + shown);
  EXPECT_EQ(text.For(L"R" + shown + L"S"), "R" + given + "S");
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

  cut.Follow(L"ac");
  cut.Follow(L"acd");
  EXPECT_EQ(cut.For(L"acd"), "acd");
  EXPECT_EQ(cut.For(L"a"), "a\0b"s) << "all taken back";

  cut.Give(kNecIbm, Wide(kNecIbm));  // given again: the last bytes count
  EXPECT_EQ(cut.For(Wide(kNecIbm)), kNecIbm);
  cut.Follow(L"x" + Wide(kNecIbm));
  cut.Give("y", L"y");  // and what was followed before is forgotten
  EXPECT_EQ(cut.For(L"x" + Wide(kNecIbm)), "x" + Narrow(Wide(kNecIbm)));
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

TEST(ComboBoxItemsTest, CompleteFromTheFirstInListOrderAndGiveTheirBytesBackHoweverAdded) {
  // "B" comes before "a" by code but after it by letter, and "a" begins three items.
  const std::vector<std::string> items = {"B", "ab", kNecIbm, "Abc", "a", "a\0b"s};
  struct Typed {
    wchar_t Key;
    std::string Shown;
  };
  const std::vector<Typed> keys = {{L'a', "ab"}, {L'B', "ab"}, {L'c', "Abc"}, {L'\b', "Ab"},
                                   {L'\b', "A"}, {L'\b', ""},  {L'b', "B"}};
  for (const bool oneByOne : {true, false}) {
    SCOPED_TRACE(oneByOne ? "added one by one" : "set at once");
    Form form;
    form.CreateForm(L"form", 0, 0, 300, 200, {});
    ComboBox box;
    box.Create(form.Handle(), {10, 10, 120, 21});
    const auto fill = [&](const std::vector<std::string>& with) {
      if (!oneByOne) return box.SetItems(with);
      box.ClearItems();
      for (const std::string& item : with) box.AddItem(item);
    };
    fill(items);
    ASSERT_EQ(box.ItemCount(), static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(box.Item(static_cast<int>(i)), items[i]);
    for (const Typed& typed : keys) {
      SendMessageW(box.EditHandle(), WM_CHAR, typed.Key, 0);
      EXPECT_EQ(box.Text(), typed.Shown) << "after " << static_cast<int>(typed.Key);
    }
    // Typing on after a refill searches the new items, not where the old ones stood.
    fill({"x", "Bz", "by"});
    SendMessageW(box.EditHandle(), EM_SETSEL, 1, 1);
    SendMessageW(box.EditHandle(), WM_CHAR, L'y', 0);
    EXPECT_EQ(box.Text(), "by");
  }
}

}  // namespace
}  // namespace k208::vcl
