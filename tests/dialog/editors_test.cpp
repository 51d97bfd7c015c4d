// The list pages: ▲, ▼, 削除, showing a selected entry, the cap, and the editors of the
// character types, texts, angles, spacings and margins.
#include <ostream>

#include "tests/dialog/DialogFixture.h"

namespace k208::test {
namespace {

using Entries = std::vector<std::string>;

// --- ▲, ▼, 削除 ---------------------------------------------------------------------------

enum class ListButton { Up, Down, Delete };

// One press of a button on one list. In selected and selectedAfter -1 means no row, and what
// becomes the test's name.
struct ListCase {
  const char* what;
  Entries before;
  int selected;
  ListButton button;
  Entries after;
  int selectedAfter;
};

// GoogleTest finds this by the type of its argument and prints the case's name in a failure
// message instead of the bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.what; }

class ListButtonsTest : public DialogTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListButtonsTest, ChangesOnlyItsOwnList) {
  const ListCase& c = GetParam();
  // Page 3 (角度), Tag 3: the other lists must not move.
  store.AngleList.Entries = c.before;
  // Both neighbours have three rows and get their middle one selected, so a move or a delete that
  // reached the wrong list would change it visibly.
  store.TextList.Entries = {"t1", "t2", "t3"};
  store.SpacingList.Entries = {"s1", "s2", "s3"};
  OpenOnPage(3);
  dialog.ListBox3.SetItemIndex(c.selected);
  dialog.ListBox2.SetItemIndex(1);
  dialog.ListBox4.SetItemIndex(1);
  dialog.Edit2.SetText("kept");
  // Buttons 8, 9 and 10 are ▲, ▼ and 削除 of the angle page, and all three carry out their work on
  // ListBox3.
  vcl::Button& button = c.button == ListButton::Up     ? dialog.Button8
                        : c.button == ListButton::Down ? dialog.Button9
                                                       : dialog.Button10;
  button.Click();
  EXPECT_EQ(dialog.ListBox3.Items(), c.after);
  EXPECT_EQ(dialog.ListBox3.ItemIndex(), c.selectedAfter);
  // The store is written only by ＯＫ, so it still holds the neighbours' lists as they were opened
  // and can serve as the expected value.
  EXPECT_EQ(dialog.ListBox2.Items(), store.TextList.Entries);
  EXPECT_EQ(dialog.ListBox4.Items(), store.SpacingList.Entries);
  EXPECT_EQ(dialog.Edit2.Text(), "kept");  // the fields are left alone
}

const Entries kFive = {"1", "2", "3", "4", "5"};

// A move swaps the entry with its neighbour and the selection goes along: ▲ on row 4 gives 1, 2,
// 3, 5, 4 with row 3 selected. At the edge of the list, or with nothing selected, the press
// changes nothing. After a delete no row is selected, whichever one went, so a second press cannot
// remove another entry. The last argument makes the test name from what, which therefore has to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListButtonsTest,
    ::testing::Values(
        ListCase{"up_empty", {}, -1, ListButton::Up, {}, -1},
        ListCase{"down_empty", {}, -1, ListButton::Down, {}, -1},
        ListCase{"delete_empty", {}, -1, ListButton::Delete, {}, -1},
        ListCase{"up_one", {"1"}, 0, ListButton::Up, {"1"}, 0},
        ListCase{"down_one", {"1"}, 0, ListButton::Down, {"1"}, 0},
        ListCase{"delete_one", {"1"}, 0, ListButton::Delete, {}, -1},
        ListCase{"up_first", kFive, 0, ListButton::Up, kFive, 0},
        ListCase{"down_first", kFive, 0, ListButton::Down, {"2", "1", "3", "4", "5"}, 1},
        ListCase{"delete_first", kFive, 0, ListButton::Delete, {"2", "3", "4", "5"}, -1},
        ListCase{"up_last", kFive, 4, ListButton::Up, {"1", "2", "3", "5", "4"}, 3},
        ListCase{"down_last", kFive, 4, ListButton::Down, kFive, 4},
        ListCase{"delete_last", kFive, 4, ListButton::Delete, {"1", "2", "3", "4"}, -1},
        ListCase{"up_middle", kFive, 2, ListButton::Up, {"1", "3", "2", "4", "5"}, 1},
        ListCase{"down_middle", kFive, 2, ListButton::Down, {"1", "2", "4", "3", "5"}, 3},
        ListCase{"delete_middle", kFive, 2, ListButton::Delete, {"1", "2", "4", "5"}, -1},
        ListCase{"up_unselected", kFive, -1, ListButton::Up, kFive, -1},
        ListCase{"down_unselected", kFive, -1, ListButton::Down, kFive, -1},
        ListCase{"delete_unselected", kFive, -1, ListButton::Delete, kFive, -1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(DialogTest, UpTwiceMovesAnEntryToTheTop) {
  store.TextList.Entries = kFive;
  OpenOnPage(2);
  dialog.ListBox2.SetItemIndex(2);
  dialog.Button28.Click();
  // The second press works only because the first took the selection along: 3 goes from row 2 to
  // row 1 and then to row 0.
  dialog.Button28.Click();
  EXPECT_EQ(dialog.ListBox2.Items(), (Entries{"3", "1", "2", "4", "5"}));
  EXPECT_EQ(dialog.ListBox2.ItemIndex(), 0);
}

TEST_F(DialogTest, DeletingTheShownEntryKeepsItInTheFields) {
  store.SpacingList.Entries = {"1,2", "3,4"};
  OpenOnPage(4);
  dialog.ListBox4.SetItemIndex(1);
  dialog.ListBox4Click();
  // The entry's values stay in Edit3 and Edit4 after the row is gone, so it can be registered
  // again with the add button.
  dialog.Button15.Click();
  EXPECT_EQ(dialog.ListBox4.Items(), Entries{"1,2"});
  EXPECT_EQ(dialog.Edit3.Text(), "3");
  EXPECT_EQ(dialog.Edit4.Text(), "4");
}

// --- showing the user's selection ---------------------------------------------------------

TEST_F(DialogTest, ArrowKeysShowTheSelectedEntryButTheProgramsSelectionDoesNot) {
  store.TextList.Entries = {"one", "two", "three"};
  store.CharTypeList.Entries = {"[2],W=2,H=2,D=0,(1),\"Arial\",-,-",
                                Sjis("[0],W=4,H=5,D=1,(sxf9),\"Arial\",-,太")};
  OpenOnPage(2);
  dialog.ListBox2.SetItemIndex(0);
  EXPECT_EQ(dialog.Edit1.Text(), "");  // the program's selection runs nothing
  dialog.ListBox2.SetFocus();
  // The key goes to the list box itself, which moves its selection and tells its parent, as it
  // does for a user. That notice is what fills the fields; a selection set by the program does not
  // bring it about.
  SendMessageW(dialog.ListBox2.Handle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(dialog.ListBox2.ItemIndex(), 1);
  EXPECT_EQ(dialog.Edit1.Text(), "two");

  dialog.PageControl1.SetActivePageIndex(1);
  dialog.ListBox1.SetItemIndex(0);
  dialog.ListBox1.SetFocus();
  SendMessageW(dialog.ListBox1.Handle(), WM_KEYDOWN, VK_DOWN, 0);
  // The second entry has to be taken apart into the whole panel: [0] picks item 0, W and H go to
  // Edit9 and Edit10, sxf9 is found by its name, and 太 ticks CheckBox2.
  EXPECT_EQ(dialog.ComboBox1.ItemIndex(), 0);
  EXPECT_EQ(dialog.Edit9.Text(), "4");
  EXPECT_EQ(dialog.Edit10.Text(), "5");
  EXPECT_EQ(dialog.ComboBox2.Item(dialog.ComboBox2.ItemIndex()), "sxf9");
  EXPECT_TRUE(dialog.CheckBox2.Checked());
}

TEST_F(DialogTest, AMouseClickOnAnEntryShowsIt) {
  store.AngleList.Entries = {"15", "30", "45"};
  OpenOnPage(3);
  // One item height plus 3 lies three pixels inside the second row, so the click selects index 1,
  // the entry 30.
  LPARAM second = MAKELPARAM(5, vcl::ListBox::kItemHeight + 3);
  // Press and release are both sent, because a list box captures the mouse at the press and lets
  // it go at the release.
  SendMessageW(dialog.ListBox3.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, second);
  SendMessageW(dialog.ListBox3.Handle(), WM_LBUTTONUP, 0, second);
  EXPECT_EQ(dialog.ListBox3.ItemIndex(), 1);
  EXPECT_EQ(dialog.Edit2.Text(), "30");
}

// --- the cap ------------------------------------------------------------------------------

TEST_F(DialogTest, AFullListRefusesAddingButAcceptsReplacing) {
  Entries full(kMaxPresetCount, "5");
  full[0] = "[0],W=1,H=1,D=0,(1),\"Arial\",-,-";
  for (PresetList* list : store.Lists()) list->Entries = full;
  // Opening spreads this valid entry over the panel, so Button6 has nothing to object to in the
  // fields and only the full list can stop it.
  dialog.InitialCharType = full[0];
  OpenOnPage(1);
  dialog.Edit1.SetText("new");
  dialog.Edit2.SetText("7");
  dialog.Edit3.SetText("");  // a wrong field is not even looked at
  dialog.ListBox1.SetFocus();
  dialog.Button6Click();
  dialog.Button31Click();
  dialog.Button11Click();
  dialog.Button16Click();
  dialog.Button21Click();
  for (vcl::ListBox* list : {&dialog.ListBox1, &dialog.ListBox2, &dialog.ListBox3,
                             &dialog.ListBox4, &dialog.ListBox5})
    EXPECT_EQ(list->Count(), kMaxPresetCount);
  // The cap is tested before the fields. Otherwise the empty Edit3 would have drawn the focus when
  // Button16 was pressed.
  EXPECT_EQ(FocusedName(), "ListBox1");

  dialog.ListBox1.SetItemIndex(kMaxPresetCount - 1);
  dialog.Button7Click();
  // The last row held 5, so finding the character type there shows that replacing works at the
  // cap, where the number of entries does not grow.
  EXPECT_EQ(dialog.ListBox1.Item(kMaxPresetCount - 1), full[0]);
  dialog.ListBox2.SetItemIndex(0);
  dialog.Button32Click();
  EXPECT_EQ(dialog.ListBox2.Item(0), "new");
  EXPECT_EQ(dialog.ListBox2.Count(), kMaxPresetCount);

  // One below the cap still adds.
  dialog.ListBox3.DeleteItem(0);
  // The delete has left one free place, and Edit2 still holds the 7 that was refused before, so
  // the same press now appends it.
  dialog.Button11Click();
  EXPECT_EQ(dialog.ListBox3.Count(), kMaxPresetCount);
  EXPECT_EQ(dialog.ListBox3.Item(kMaxPresetCount - 1), "7");
}

// --- the character-type editor -------------------------------------------------------------

struct CharTypeCase {
  const char* what;
  int type;  // item of ComboBox1, −1 for none
  const char* width;
  // The three sizes are text, not numbers, since the cases also need what is no number, such as an
  // empty field or 1a.
  const char* height;
  const char* spacing;
  const char* colour;  // item of ComboBox2, nullptr for none
  const char* font;    // UTF-8 item of ComboBox3
  bool italic;
  bool bold;
  const char* result;  // UTF-8 entry added, or the name of the control given the focus
};

void PrintTo(const CharTypeCase& c, std::ostream* os) { *os << c.what; }

class CharTypeEditorTest : public DialogTest, public ::testing::WithParamInterface<CharTypeCase> {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Set after the base SetUp has created the dialog but before it opens, which is when the store
    // is read. The one entry shows whether an add appends and leaves the rest alone.
    store.CharTypeList.Entries = {"[1],W=2,H=2,D=0,(1),\"Arial\",-,-"};
    OpenOnPage(1);
  }
  // Puts a case into the panel as a user would leave it, without pressing a button. A case without
  // a colour selects no item in ComboBox2.
  void Fill(const CharTypeCase& c) {
    dialog.ComboBox1.SetItemIndex(c.type);
    dialog.Edit9.SetText(Sjis(c.width));
    dialog.Edit10.SetText(Sjis(c.height));
    dialog.Edit11.SetText(Sjis(c.spacing));
    dialog.ComboBox2.SetItemIndex(c.colour ? FindColour(c.colour) : -1);
    // Stays at -1 when no item matches. The cases without a font rely on this: their name "none"
    // is not in the list, so nothing gets selected.
    int font = -1;
    for (int i = 0; i < dialog.ComboBox3.ItemCount(); ++i)
      if (dialog.ComboBox3.Item(i) == Sjis(c.font)) font = i;
    dialog.ComboBox3.SetItemIndex(font);
    dialog.CheckBox1.SetChecked(c.italic);
    dialog.CheckBox2.SetChecked(c.bold);
  }
  int FindColour(std::string_view colour) {
    for (int i = 0; i < dialog.ComboBox2.ItemCount(); ++i)
      if (dialog.ComboBox2.Item(i) == colour) return i;
    return -1;
  }
};

TEST_P(CharTypeEditorTest, AddRegistersTheEntryOrFocusesTheFirstWrongField) {
  const CharTypeCase& c = GetParam();
  Fill(c);
  // Places the focus away from the fields, so that finding it in one of them afterwards is the
  // work of the refused add.
  dialog.ListBox1.SetFocus();
  dialog.Button6.Click();
  std::string result = c.result;
  // The first character tells the two kinds of result apart: an entry begins with [, and the name
  // of a control does not.
  if (result.starts_with("[")) {
    EXPECT_EQ(dialog.ListBox1.Items(), (Entries{store.CharTypeList.Entries[0], Sjis(c.result)}));
    // Opening selected nothing, and the new entry is not selected either.
    EXPECT_EQ(dialog.ListBox1.ItemIndex(), -1);
  } else {
    EXPECT_EQ(dialog.ListBox1.Items(), store.CharTypeList.Entries);
    EXPECT_EQ(FocusedName(), result);
  }
  // Nothing of what was typed is cleared.
  EXPECT_EQ(dialog.Edit9.Text(), Sjis(c.width));
  EXPECT_EQ(dialog.Edit11.Text(), Sjis(c.spacing));
}

// Type 0 takes the size fields: width and height from 0.00001 to 100000, spacing from -100000 to
// 100000. Blanks go, so "1 0" becomes 10, but 3.50 and 1e2 stay as typed. A width of 1a is
// refused, while a spacing of 1a counts as 0 and is within the range; a spacing without any digit
// is refused. Types 1 to 10 ignore sizes and colour and register W=2, H=2, D=0 and colour 1, so
// even "abc" passes there. A font is needed in both cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharTypeEditorTest,
    ::testing::Values(
        CharTypeCase{"worked_example_free_size", 0, " 3.5", "3.5", "0.5", "2", "ＭＳ 明朝", false,
                     true, "[0],W=3.5,H=3.5,D=0.5,(2),\"ＭＳ 明朝\",-,太"},
        CharTypeCase{"worked_example_type_3", 3, "abc", "", "x", "sxf5", "ＭＳ ゴシック", true,
                     false, "[3],W=2,H=2,D=0,(1),\"ＭＳ ゴシック\",斜,-"},
        CharTypeCase{"type_10_without_colour", 10, "", "", "", nullptr, "Arial", false, false,
                     "[10],W=2,H=2,D=0,(1),\"Arial\",-,-"},
        CharTypeCase{"no_type", -1, "1", "1", "0", "1", "Arial", false, false, "ComboBox1"},
        CharTypeCase{"width_0", 0, "0", "1", "0", "1", "Arial", false, false, "Edit9"},
        CharTypeCase{"width_smallest", 0, "0.00001", "1", "0", "1", "Arial", false, false,
                     "[0],W=0.00001,H=1,D=0,(1),\"Arial\",-,-"},
        CharTypeCase{"width_below_smallest", 0, "0.000009", "1", "0", "1", "Arial", false,
                     false, "Edit9"},
        CharTypeCase{"width_largest", 0, "100000", "1", "0", "1", "Arial", false, false,
                     "[0],W=100000,H=1,D=0,(1),\"Arial\",-,-"},
        CharTypeCase{"width_above_largest", 0, "100000.01", "1", "0", "1", "Arial", false, false,
                     "Edit9"},
        CharTypeCase{"width_full_width_digits", 0, "１０", "1", "0", "1", "Arial", false, false,
                     "Edit9"},
        CharTypeCase{"width_blank_inside", 0, "1 0", "1", "0", "1", "Arial", false, false,
                     "[0],W=10,H=1,D=0,(1),\"Arial\",-,-"},
        CharTypeCase{"width_not_reformatted", 0, "3.50", "1e2", "0", "1", "Arial", false, false,
                     "[0],W=3.50,H=1e2,D=0,(1),\"Arial\",-,-"},
        CharTypeCase{"width_letters_after_digit", 0, "1a", "1", "0", "1", "Arial", false, false,
                     "Edit9"},
        CharTypeCase{"width_empty", 0, "", "1", "0", "1", "Arial", false, false, "Edit9"},
        CharTypeCase{"height_0", 0, "1", "0", "0", "1", "Arial", false, false, "Edit10"},
        CharTypeCase{"height_above_largest", 0, "1", "100001", "0", "1", "Arial", false, false,
                     "Edit10"},
        CharTypeCase{"height_checked_before_spacing", 0, "1", "", "", "1", "Arial", false, false,
                     "Edit10"},
        CharTypeCase{"spacing_lowest", 0, "1", "1", "-100000", "1", "Arial", false, false,
                     "[0],W=1,H=1,D=-100000,(1),\"Arial\",-,-"},
        CharTypeCase{"spacing_highest", 0, "1", "1", "100000", "1", "Arial", false, false,
                     "[0],W=1,H=1,D=100000,(1),\"Arial\",-,-"},
        CharTypeCase{"spacing_below_lowest", 0, "1", "1", "-100000.5", "1", "Arial", false,
                     false, "Edit11"},
        CharTypeCase{"spacing_above_highest", 0, "1", "1", "100000.5", "1", "Arial", false, false,
                     "Edit11"},
        CharTypeCase{"spacing_letters_read_as_0", 0, "1", "1", "1a", "1", "Arial", false, false,
                     "[0],W=1,H=1,D=1a,(1),\"Arial\",-,-"},
        CharTypeCase{"spacing_without_digit", 0, "1", "1", "a", "1", "Arial", false, false,
                     "Edit11"},
        CharTypeCase{"no_colour", 0, "1", "1", "0", nullptr, "Arial", false, false, "ComboBox2"},
        CharTypeCase{"sxf_colour", 0, "1", "1", "0", "sxf256", "Arial", true, true,
                     "[0],W=1,H=1,D=0,(sxf256),\"Arial\",斜,太"},
        CharTypeCase{"no_font", 0, "1", "1", "0", "1", "none", false, false, "ComboBox3"},
        CharTypeCase{"no_font_type_1", 1, "", "", "", "1", "none", false, false, "ComboBox3"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CharTypeEditorTest, ReplaceKeepsTheReplacedEntrySelected) {
  // SetUp has already opened the dialog with another list, so it has to be opened again to load
  // these three. They need not be valid character types, because replacing a row does not read
  // what it held.
  store.CharTypeList.Entries = {"a", "b", "c"};
  OpenOnPage(1);
  // Type 2 needs only a font, so the empty sizes are no obstacle and the replacement succeeds. The
  // empty texts at both ends are the name and the result, which Fill does not use.
  Fill({"", 2, "", "", "", "1", "Arial", false, false, ""});
  dialog.ListBox1.SetItemIndex(1);
  dialog.Button7.Click();
  EXPECT_EQ(dialog.ListBox1.Items(), (Entries{"a", "[2],W=2,H=2,D=0,(1),\"Arial\",-,-", "c"}));
  EXPECT_EQ(dialog.ListBox1.ItemIndex(), 1);
}

TEST_F(CharTypeEditorTest, ReplaceWithoutSelectionDoesNothingEvenWithWrongFields) {
  // With type 0 the empty width would draw the focus to Edit9. That the focus stays in the list
  // shows that the selection is tested before the fields.
  Fill({"", 0, "", "", "", "1", "Arial", false, false, ""});
  dialog.ListBox1.SetFocus();
  dialog.Button7Click();
  EXPECT_EQ(dialog.ListBox1.Items(), store.CharTypeList.Entries);
  EXPECT_EQ(FocusedName(), "ListBox1");
}

// The error box, no entry, and the focus in the field to correct rather than on the
// button, where Space or Enter would raise the box again.
TEST_F(CharTypeEditorTest, SizeBeyondTheDoubleRangeReportsAddsNothingAndFocusesTheField) {
  // Each case puts exactly one field beyond the range of a double, about 1.8e308 to either side,
  // and names that field as the one to get the focus.
  struct Case {
    const char* width;
    const char* height;
    const char* spacing;
    const char* focused;
  } cases[] = {{"1e400", "1", "0", "Edit9"},
               {"1", "-1e400", "0", "Edit10"},
               {"1", "1", "1e400", "Edit11"}};
  for (vcl::Button* button : {&dialog.Button6, &dialog.Button7}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(button->Name) + " with " + c.focused + " too large");
      Fill({"", 0, c.width, c.height, c.spacing, "1", "Arial", false, false, ""});
      // Button7 does nothing without a selected row and would never get as far as reading the
      // sizes.
      dialog.ListBox1.SetItemIndex(0);
      // The record grows through the whole test, so it is emptied before each press to count one
      // box for each.
      errors.clear();
      // The press starts with the focus on the button, as it would for a user, so the focus must
      // be seen to leave it.
      button->SetFocus();
      button->Click();
      EXPECT_EQ(errors.size(), 1u);
      EXPECT_EQ(dialog.ListBox1.Items(), store.CharTypeList.Entries);
      EXPECT_TRUE(dialog.Visible());
      EXPECT_EQ(FocusedName(), c.focused);
    }
  }
}

// An entry as it may stand in a list, and what each control of the panel has to show for it. The
// type is an item index; the colour and the font are compared by their text.
struct ShowCharTypeCase {
  const char* entry;  // UTF-8
  int type;
  const char* width;
  const char* height;
  const char* spacing;
  const char* colour;
  const char* font;  // UTF-8
  bool italic;
  bool bold;
};

TEST_F(DialogTest, ShowCharTypeEntryFillsThePanel) {
  // What cannot be read falls back field by field. A type outside the choice, as in [12], becomes
  // item 0, and the colours (12) and () become 1. SXF5 and arial are found whatever their case,
  // while a font that is not in the list gives way to ＭＳ ゴシック. 斜体 and 太字 tick nothing, since only
  // 斜 and 太 count. A W or H without a value leaves its field empty, whereas an entry with nothing
  // in it gives the defaults 2, 2 and 0.
  const ShowCharTypeCase cases[] = {
      {"(無指定)", 0, "2", "2", "0", "1", "ＭＳ ゴシック", false, false},
      {"[5],W=1,H=2,D=3,(SXF5),\"ＭＳ 明朝\",斜,太", 5, "1", "2", "3", "sxf5", "ＭＳ 明朝", true,
       true},
      {"[0],W=1,H=1,D=0,(12),\"arial\",-,-", 0, "1", "1", "0", "1", "Arial", false, false},
      {"[0],W=1,H=1,D=0,(),Arial,-,-", 0, "1", "1", "0", "1", "Arial", false, false},
      {"[12],W=7,H=8,D=9,(3),\"Arial\",斜体,太字", 0, "7", "8", "9", "3", "Arial", false, false},
      {"[2],W,H=,D=5,(9),\"Courier\",-,-", 2, "", "", "5", "9", "ＭＳ ゴシック", false, false},
      {"", 0, "2", "2", "0", "1", "ＭＳ ゴシック", false, false},
  };
  // The colour and font choices get their items at the opening, so the routine has something to
  // choose from only after it.
  Open();
  for (const ShowCharTypeCase& c : cases) {
    // All entries go through the same panel in turn, so a control that the routine forgot to set
    // would still show the value of the case before.
    dialog.ShowCharTypeEntry(Sjis(c.entry));
    EXPECT_EQ(dialog.ComboBox1.ItemIndex(), c.type) << c.entry;
    EXPECT_EQ(dialog.Edit9.Text(), c.width) << c.entry;
    EXPECT_EQ(dialog.Edit10.Text(), c.height) << c.entry;
    EXPECT_EQ(dialog.Edit11.Text(), c.spacing) << c.entry;
    EXPECT_EQ(dialog.ComboBox2.Text(), c.colour) << c.entry;
    EXPECT_EQ(dialog.ComboBox3.Text(), Sjis(c.font)) << c.entry;
    EXPECT_EQ(dialog.CheckBox1.Checked(), c.italic) << c.entry;
    EXPECT_EQ(dialog.CheckBox2.Checked(), c.bold) << c.entry;
  }
}

TEST_F(DialogTest, ShowCharTypeEntryWithoutTheDefaultFontChoosesTheFirst) {
  // The default ＭＳ ゴシック is missing here. The first font of the source is taken, Courier, and not
  // Arial, which would come first by the alphabet.
  fonts = {"Courier", "Arial"};
  dialog.InitialCharType = Sjis("(無指定)");
  Open();
  EXPECT_EQ(dialog.ComboBox3.Text(), "Courier");
}

// --- the text, angle, spacing and margin editors -----------------------------------------

struct PlainCase {
  const char* what;
  int page;  // 2 文字, 3 角度, 4 行間, 5 余白
  std::vector<const char*> typed;  // UTF-8, one per field of the page
  const char* result;              // the UTF-8 entry added, or the focused field's name
  // Says how to read result: an entry and a control's name are both plain text here and, unlike in
  // the character-type cases, have no first character to tell them apart.
  bool added;
};

void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.what; }

class PlainEditorTest : public DialogTest, public ::testing::WithParamInterface<PlainCase> {
 protected:
  // The controls of one list page, so that a single test body can serve all four. The pointers
  // refer to members of the fixture's dialog and are valid as long as the test runs.
  struct Page {
    vcl::ListBox* list;
    std::vector<vcl::Edit*> fields;
    vcl::Button* add;
    vcl::Button* replace;
  };
  // The fields are listed in the order in which their values stand in the entry. A number other
  // than 2, 3 or 4 gives the margin page.
  Page PageOf(int page) {
    switch (page) {
      case 2: return {&dialog.ListBox2, {&dialog.Edit1}, &dialog.Button31, &dialog.Button32};
      case 3: return {&dialog.ListBox3, {&dialog.Edit2}, &dialog.Button11, &dialog.Button12};
      case 4:
        return {&dialog.ListBox4, {&dialog.Edit3, &dialog.Edit4}, &dialog.Button16,
                &dialog.Button17};
      default:
        return {&dialog.ListBox5, {&dialog.Edit5, &dialog.Edit6, &dialog.Edit7, &dialog.Edit8},
                &dialog.Button21, &dialog.Button22};
    }
  }
  void Type(const Page& page, const std::vector<const char*>& typed) {
    // Text and field are matched by index and the loop runs over the fields, so a case has to
    // bring at least as many texts as its page has fields: one, one, two or four.
    for (size_t i = 0; i < page.fields.size(); ++i) page.fields[i]->SetText(Sjis(typed[i]));
  }
};

TEST_P(PlainEditorTest, AddAndReplaceRegisterTheEntryOrFocusTheFirstWrongField) {
  const PlainCase& c = GetParam();
  for (PresetList* list : store.Lists()) list->Entries = {"old0", "old1"};
  OpenOnPage(c.page);
  Page page = PageOf(c.page);
  Type(page, c.typed);

  // Row 0 is selected before the add, so the test can tell that the new entry goes to the end and
  // not to the selection, which has to stay where it was.
  page.list->SetItemIndex(0);
  page.list->SetFocus();
  page.add->Click();
  if (c.added) {
    EXPECT_EQ(page.list->Items(), (Entries{"old0", "old1", Sjis(c.result)}));
    EXPECT_EQ(page.list->ItemIndex(), 0);
  } else {
    EXPECT_EQ(page.list->Items(), (Entries{"old0", "old1"}));
    EXPECT_EQ(FocusedName(), c.result);
  }

  // The add may have left a third entry, so the list goes back to two before the replace is tried.
  page.list->ClearItems();
  page.list->SetItems({"old0", "old1"});
  // This time the other row is selected, so that a replace which took a fixed row or the first one
  // would be noticed.
  page.list->SetItemIndex(1);
  // The focus may still be in the wrong field from the add. It goes back to the list, so the check
  // below sees a move made by the replace.
  page.list->SetFocus();
  page.replace->Click();
  if (c.added) {
    EXPECT_EQ(page.list->Items(), (Entries{"old0", Sjis(c.result)}));
    EXPECT_EQ(page.list->ItemIndex(), 1);
  } else {
    EXPECT_EQ(page.list->Items(), (Entries{"old0", "old1"}));
    EXPECT_EQ(FocusedName(), c.result);
  }
  for (size_t i = 0; i < page.fields.size(); ++i)
    EXPECT_EQ(page.fields[i]->Text(), Sjis(c.typed[i])) << "fields are not cleared";
}

// Half-width and full-width blanks go before the check, so a text of blanks alone counts as empty
// and "4 0" becomes 40. The angle page takes signed decimals and the form 10@@20@30, but neither
// full-width digits nor (無指定), which the text page accepts. Each spacing and margin field needs a
// digit, and the first one without gets the focus: 1, 2 and two empty fields lead to Edit7. The
// values are joined by commas and a typed comma stays, so "1,5" and "2" give 1,5,2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainEditorTest,
    ::testing::Values(
        PlainCase{"text_blanks_removed", 2, {"　ABC 12"}, "ABC12", true},
        PlainCase{"text_only_blanks", 2, {" 　 "}, "Edit1", false},
        PlainCase{"text_unspecified", 2, {"(無指定)"}, "(無指定)", true},
        PlainCase{"angle_whole", 3, {"30"}, "30", true},
        PlainCase{"angle_negative_decimal", 3, {"-45.5"}, "-45.5", true},
        PlainCase{"angle_degrees_minutes_seconds", 3, {"10@@20@30"}, "10@@20@30", true},
        PlainCase{"angle_letters", 3, {"abc"}, "Edit2", false},
        PlainCase{"angle_full_width_digits", 3, {"４５"}, "Edit2", false},
        PlainCase{"angle_unspecified", 3, {"(無指定)"}, "Edit2", false},
        PlainCase{"spacing", 4, {"3", "1.5"}, "3,1.5", true},
        PlainCase{"spacing_second_empty", 4, {"3", ""}, "Edit4", false},
        PlainCase{"spacing_both_empty", 4, {"", ""}, "Edit3", false},
        PlainCase{"spacing_first_without_digit", 4, {"a", "1"}, "Edit3", false},
        PlainCase{"spacing_comma_typed", 4, {"1,5", "2"}, "1,5,2", true},
        PlainCase{"margin", 5, {"1", "2", "3", "4"}, "1,2,3,4", true},
        PlainCase{"margin_third_and_fourth_empty", 5, {"1", "2", "", ""}, "Edit7", false},
        PlainCase{"margin_fourth_without_digit", 5, {"1", "2", "3", "x"}, "Edit8", false},
        PlainCase{"margin_blanks_inside", 5, {" 1", "2 ", "3　", "4 0"}, "1,2,3,40", true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PlainEditorTest, ReplaceWithoutSelectionDoesNothingEvenWithAnEmptyField) {
  store.MarginList.Entries = {"1,1,1,1"};
  OpenOnPage(5);
  // On an add the empty Edit5 would get the focus. Without a selected row the replace ends before
  // it looks at the field, so the focus stays in the list.
  dialog.Edit5.SetText("");
  dialog.ListBox5.SetFocus();
  dialog.Button22Click();
  EXPECT_EQ(dialog.ListBox5.Items(), store.MarginList.Entries);
  EXPECT_EQ(FocusedName(), "ListBox5");
  dialog.ListBox4.ClearItems();
  dialog.Button17Click();  // an empty list
  EXPECT_EQ(dialog.ListBox4.Count(), 0);
}

TEST_F(PlainEditorTest, TheSameSpacingCanBeAddedTwice) {
  OpenOnPage(4);
  dialog.Edit3.SetText("2");
  dialog.Edit4.SetText("3");
  dialog.Button16.Click();
  // The fields are not cleared by the first press, so the second one registers the same values
  // again. Equal entries are allowed and are not merged.
  dialog.Button16.Click();
  EXPECT_EQ(dialog.ListBox4.Items(), (Entries{"2,3", "2,3"}));
}

TEST_F(DialogTest, ShowRoutinesSplitAndDefaultTheirFields) {
  // 無 is 0x96 0xB3 in Shift-JIS. Here 0x96 is the second byte of one character and 0xB3 is a
  // character by itself, so a search by bytes would find a 無 that is not there and would set the
  // fields to 0.
  const std::string hidden = "\x89\x96\xb3";  // a kanji ending in 0x96, then ｳ: no 無
  struct SpacingCase {
    std::string entry;
    const char* line;
    const char* column;
  };
  // An entry with 無 anywhere gives 0 and 0, even "x無". A missing second value becomes 0, and a
  // third is dropped, so 1,5,2 shows 1 and 5. An empty entry leaves both fields empty. A null line
  // means that the bytes of hidden are expected.
  const SpacingCase spacings[] = {
      {Sjis("(無指定)"), "0", "0"}, {"5", "5", "0"},         {"", "", ""},
      {"1,2,3", "1", "2"},          {"1,5,2", "1", "5"},     {Sjis("x無"), "0", "0"},
      {hidden + ",7", nullptr, "7"},
  };
  Open();
  for (const SpacingCase& c : spacings) {
    dialog.ShowSpacingEntry(c.entry);
    EXPECT_EQ(dialog.Edit3.Text(), c.line ? std::string(c.line) : hidden) << c.entry;
    EXPECT_EQ(dialog.Edit4.Text(), c.column) << c.entry;
  }
  struct MarginCase {
    std::string entry;
    Entries shown;
  };
  // The same rules for four fields: missing values become 0 and a fifth is dropped. An empty entry
  // differs from the spacing page, for only the first field stays empty and the other three show
  // 0.
  const MarginCase margins[] = {
      {Sjis("(無指定)"), {"0", "0", "0", "0"}},
      {"5", {"5", "0", "0", "0"}},
      {"", {"", "0", "0", "0"}},
      {"1,2", {"1", "2", "0", "0"}},
      {"1,2,3", {"1", "2", "3", "0"}},
      {"1,2,3,4,5", {"1", "2", "3", "4"}},
      {hidden, {hidden, "0", "0", "0"}},
  };
  for (const MarginCase& c : margins) {
    dialog.ShowMarginEntry(c.entry);
    EXPECT_EQ((Entries{dialog.Edit5.Text(), dialog.Edit6.Text(), dialog.Edit7.Text(),
                       dialog.Edit8.Text()}),
              c.shown)
        << c.entry;
  }
  // Texts and angles go into their field whole. Neither the comma nor 無 has a special meaning
  // here, so both entries must come out unchanged.
  for (const std::string& entry : {Sjis("(無指定)"), std::string("a,b")}) {
    dialog.ShowTextEntry(entry);
    dialog.ShowAngleEntry(entry);
    EXPECT_EQ(dialog.Edit1.Text(), entry);
    EXPECT_EQ(dialog.Edit2.Text(), entry);
  }
}

TEST_F(DialogTest, OpeningShowsTheInitialEntries) {
  // The initial entries are set before Open, which shows each by the routine of its page. That is
  // why the same (無指定) stands unchanged in the angle field but becomes 0 and 0 in the spacing
  // fields, and why the margin 1,2 is filled up with two zeros.
  dialog.InitialCharType = Sjis("[4],W=2,H=2,D=0,(1),\"ＭＳ 明朝\",-,-");
  dialog.InitialText = "abc";
  dialog.InitialAngle = Sjis("(無指定)");
  dialog.InitialSpacing = Sjis("(無指定)");
  dialog.InitialMargin = "1,2";
  Open();
  EXPECT_EQ(dialog.ComboBox1.ItemIndex(), 4);
  EXPECT_EQ(dialog.ComboBox3.Text(), Sjis("ＭＳ 明朝"));
  EXPECT_EQ(dialog.Edit1.Text(), "abc");
  EXPECT_EQ(dialog.Edit2.Text(), Sjis("(無指定)"));
  EXPECT_EQ(dialog.Edit3.Text(), "0");
  EXPECT_EQ(dialog.Edit4.Text(), "0");
  EXPECT_EQ((Entries{dialog.Edit5.Text(), dialog.Edit6.Text(), dialog.Edit7.Text(),
                     dialog.Edit8.Text()}),
            (Entries{"1", "2", "0", "0"}));
}

// The palette's texts handed over, left as shown and registered: each page adds them with
// their bytes, also those a way through UTF-16 would change (0xED40, twin 0xFA5C; 0x8790,
// twin 0x81E0; a lead byte before a byte that is no trail byte).
TEST_F(PlainEditorTest, AnUntouchedHandedOverTextIsAddedWithItsBytes) {
  // The last byte, 0x20, would be removed as a blank if it stood alone. After the lead byte 0x81
  // it has to stay.
  const std::string odd = "\xED\x40\\\x87\x90\x81\x20";
  dialog.InitialText = "t" + odd;
  dialog.InitialAngle = "1" + odd;
  // Spacing and margin are split at the commas when shown and joined again when added, so the odd
  // bytes have to survive both steps. Each part carries a digit, without which its field would be
  // refused.
  dialog.InitialSpacing = "2" + odd + ",3" + odd;
  dialog.InitialMargin = odd + "4,5,6" + odd + ",7";
  Open();
  // Pairs the page's number with the entry handed to it. The store is empty in this test, so after
  // the add that entry has to be the only one in the list.
  const std::pair<int, std::string> added[] = {
      {2, dialog.InitialText},
      {3, dialog.InitialAngle},
      {4, dialog.InitialSpacing},
      {5, dialog.InitialMargin},
  };
  for (const auto& [number, entry] : added) {
    Page page = PageOf(number);
    dialog.PageControl1.SetActivePageIndex(number);
    page.add->Click();
    EXPECT_EQ(page.list->Items(), Entries{entry}) << "page " << number;
  }
}

}  // namespace
}  // namespace k208::test
