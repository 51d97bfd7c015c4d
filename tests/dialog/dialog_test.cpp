// The dialog's frame: opening, ＯＫ and キャンセル, the general page, 参照, the modal run.
#include <optional>

#include "platform/Fonts.h"
#include "settings/Texts.h"
#include "tests/dialog/DialogFixture.h"

namespace k208::test {
namespace {

// Takes the entries by value and moves them in, so a braced list at the call is enough to build a
// whole preset list.
PresetList ListOf(std::vector<std::string> entries) { return PresetList{std::move(entries)}; }

// Adds a filled store, one sweep of edits and a comparison to the shared fixture, so that the test
// of キャンセル and the test of a refused ＯＫ start from the same state and check the same fields.
class DialogFrameTest : public DialogTest {
 protected:
  // Has to run before Open, because the dialog reads the store when it is shown. The lists are
  // long enough for EditEverything: two character types so that row 1 can move up, two spacings so
  // that row 0 can move down, and one margin whose deletion leaves its list empty.
  void FillStore() {
    store.ScreenType = 0;
    store.ImageWidth = 100;
    store.EditorPath = "C:\\WINDOWS\\NOTEPAD.EXE";
    store.CharTypeList = ListOf({"[1],W=2,H=2,D=0,(1),\"Arial\",-,-", "[0],W=3,H=3,D=0,(2),\"Arial\",-,-"});
    store.TextList = ListOf({"a", "b", "c"});
    store.AngleList = ListOf({"0", "90"});
    store.SpacingList = ListOf({"1,1", "2,2"});
    store.MarginList = ListOf({"0,0,0,0"});
  }
  // Changes every option and list of the open dialog, the image width to width.
  void EditEverything(std::string_view width) {
    dialog.RadioGroup1.SetItemIndex(1);
    dialog.Edit12.SetText(width);
    dialog.Edit13.SetText("other.exe");
    dialog.ListBox1.SetItemIndex(1);
    // The ▲, ▼ and 削除 handlers serve several pages and take the pressed button, whose Tag picks
    // the list. The row has to be selected first: without a selection they change nothing.
    dialog.Button3Click(dialog.Button3);
    dialog.ListBox2.SetItemIndex(0);
    dialog.Button5Click(dialog.Button30);
    dialog.Edit2.SetText("30");
    // Appends what Edit2 holds, so the text is set on the line before. With the angles of
    // FillStore the list goes from 0, 90 to 0, 90, 30.
    dialog.Button11Click();
    dialog.ListBox4.SetItemIndex(0);
    dialog.Button4Click(dialog.Button14);
    dialog.ListBox5.SetItemIndex(0);
    dialog.Button5Click(dialog.Button20);
  }
  // ScreenType is left out here; the callers compare it themselves.
  void ExpectStoreUnchanged(const SettingsStore& before) {
    EXPECT_EQ(store.ImageWidth, before.ImageWidth);
    EXPECT_EQ(store.EditorPath, before.EditorPath);
    // Lists() hands out pointers into its own store, so the lists are dereferenced. The bare
    // pointers of two stores would differ even with equal contents.
    for (size_t i = 0; i < kPresetListCount; ++i)
      EXPECT_EQ(*store.Lists()[i], *before.Lists()[i]) << "list " << i + 1;
  }
};

TEST_F(DialogFrameTest, WindowHasItsCaptionSizeAndPages) {
  EXPECT_EQ(dialog.Text(), text::kTitle);
  EXPECT_EQ(dialog.ClientWidth(), 338);
  EXPECT_EQ(dialog.ClientHeight(), 283);
  EXPECT_EQ(dialog.Left(), 190);
  EXPECT_EQ(dialog.Top(), 106);
  EXPECT_EQ(dialog.PageControl1.PageCount(), 6);
  EXPECT_EQ(dialog.PageControl1.ActivePageIndex(), 0);
  EXPECT_EQ(dialog.Button1.Text(), Sjis("ＯＫ(&Y)"));
  EXPECT_EQ(dialog.Button2.Text(), Sjis("キャンセル(&N)"));
  // The Tag is the number of the list the button works on, counted from 1: Button3 belongs to
  // ListBox1, Button8 to ListBox3, Button20 to ListBox5. With a wrong Tag a button would change
  // the list of another page.
  EXPECT_EQ(dialog.Button3.Tag, 1);
  EXPECT_EQ(dialog.Button8.Tag, 3);
  EXPECT_EQ(dialog.Button20.Tag, 5);
}

TEST_F(DialogFrameTest, ControlsStandWhereTheLayoutPutsThem) {
  struct Case {
    const char* name;
    vcl::Bounds bounds;  // within the parent
  };
  // The four numbers are left, top, width and height. Panel1 shows how they fit: 254 + 29 = 283,
  // the client height, and 338 is the client width, so it fills the bottom strip of the dialog.
  const Case cases[] = {
      {"RadioGroup1", {8, 8, 137, 37}}, {"Edit12", {224, 12, 57, 21}},
      {"Memo1", {8, 88, 313, 129}},     {"ListBox3", {0, 16, 137, 185}},
      {"Button10", {80, 200, 57, 25}},  {"Panel4", {144, 16, 185, 209}},
      {"Edit6", {40, 32, 89, 21}},      {"GroupBox1", {8, 26, 169, 101}},
      {"Edit10", {48, 36, 65, 21}},     {"Button7", {96, 184, 81, 25}},
      {"Panel1", {0, 254, 338, 29}},    {"Button2", {112, 2, 121, 25}},
  };
  for (const Case& c : cases) EXPECT_EQ(Control(c.name).GetBounds(), c.bounds) << c.name;
}

TEST_F(DialogFrameTest, TabOrderOfTheCharacterTypePage) {
  OpenOnPage(1);
  const char* order[] = {"ListBox1", "Button3",   "Button4",   "Button5",   "ComboBox1",
                         "Edit9",    "Edit10",    "Edit11",    "ComboBox2", "ComboBox3",
                         "CheckBox1", "CheckBox2", "Button6",  "Button7"};
  HWND at = dialog.ListBox1.Handle();
  for (size_t i = 1; i < std::size(order); ++i) {
    // GetNextDlgTabItem passes over hidden and disabled controls, which is why the page is made
    // active before the walk. Each step starts from the control found last, so a control out of
    // place fails at its own position and the message names the one before it.
    at = GetNextDlgTabItem(dialog.Handle(), at, FALSE);
    EXPECT_EQ(vcl::Control::FromHandle(at), &Control(order[i])) << "after " << order[i - 1];
  }
}

TEST_F(DialogFrameTest, OpeningFillsEveryPageFromTheStore) {
  FillStore();
  // Comes after FillStore, which sets 100. A width with a fraction shows that the decimals reach
  // the field.
  store.ImageWidth = 2.5;
  dialog.InitialText = "hello";
  dialog.InitialAngle = "45";
  Open();
  EXPECT_FALSE(dialog.Accepted);
  EXPECT_EQ(dialog.RadioGroup1.ItemIndex(), 0);
  EXPECT_EQ(dialog.Edit12.Text(), "2.5");
  EXPECT_EQ(dialog.Edit13.Text(), store.EditorPath);
  EXPECT_EQ(dialog.ListBox1.Items(), store.CharTypeList.Entries);
  EXPECT_EQ(dialog.ListBox2.Items(), store.TextList.Entries);
  EXPECT_EQ(dialog.ListBox5.Items(), store.MarginList.Entries);
  // -1 means no selection. Opening fills the lists but picks no row, so the move, delete and
  // replace buttons have nothing to act on until the user chooses one.
  for (vcl::ListBox* list : {&dialog.ListBox1, &dialog.ListBox2, &dialog.ListBox3,
                             &dialog.ListBox4, &dialog.ListBox5})
    EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_EQ(dialog.Edit1.Text(), "hello");
  EXPECT_EQ(dialog.Edit2.Text(), "45");
  // Only the character types scroll sideways.
  EXPECT_EQ(SendMessageW(dialog.ListBox1.Handle(), LB_GETHORIZONTALEXTENT, 0, 0), 360);
  EXPECT_EQ(SendMessageW(dialog.ListBox2.Handle(), LB_GETHORIZONTALEXTENT, 0, 0), 0);
  EXPECT_FALSE(GetWindowLongW(dialog.ListBox2.Handle(), GWL_STYLE) & WS_HSCROLL);
}

TEST_F(DialogFrameTest, ColourChoiceHolds265Items) {
  Open();
  // The items are 1 to 9 followed by sxf1 to sxf256, 9 + 256 = 265. So sxfN stands at index N + 8:
  // sxf1 at 9, sxf256 at 264.
  ASSERT_EQ(dialog.ComboBox2.ItemCount(), 265);
  EXPECT_EQ(dialog.ComboBox2.Item(0), "1");
  EXPECT_EQ(dialog.ComboBox2.Item(8), "9");
  EXPECT_EQ(dialog.ComboBox2.Item(9), "sxf1");
  EXPECT_EQ(dialog.ComboBox2.Item(264), "sxf256");
  Open();  // a second opening does not add to them
  EXPECT_EQ(dialog.ComboBox2.ItemCount(), 265);
}

TEST_F(DialogFrameTest, FontChoiceHoldsTheFontSourcesNamesInOrder) {
  // The fixture's font source returns this member when the dialog asks for it, so a change made
  // before Open still counts although the dialog already exists. Zeta before Alpha would give away
  // a choice that sorts its items.
  fonts = {"Zeta", Sjis("ＭＳ 明朝"), "Alpha"};
  Open();
  std::vector<std::string> items;
  items.reserve(dialog.ComboBox3.ItemCount());
  for (int i = 0; i < dialog.ComboBox3.ItemCount(); ++i) items.push_back(dialog.ComboBox3.Item(i));
  EXPECT_EQ(items, fonts);
}

TEST_F(DialogFrameTest, FontChoiceDefaultsToThePlatformsPrintableFonts) {
  // A second dialog is needed because SetUp has replaced the font source of the fixture's own.
  // Here FontFamilies stays as constructed, and only the error box is replaced, so that a failure
  // is recorded instead of waiting for a click.
  TForm2 real(store);
  real.ShowError = [this](std::string_view text) { errors.emplace_back(text); };
  real.Create(palette.Handle());
  real.Show();
  std::vector<std::string> items;
  items.reserve(real.ComboBox3.ItemCount());
  for (int i = 0; i < real.ComboBox3.ItemCount(); ++i) items.push_back(real.ComboBox3.Item(i));
  // The expected names are enumerated afresh, so the test does not depend on which fonts a machine
  // has, only on there being at least one.
  EXPECT_EQ(items, PrintableFontFamilies());
  EXPECT_FALSE(items.empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(DialogFrameTest, WithoutFontListTheErrorShowsAndTheFieldsKeepThePreviousOpening) {
  dialog.InitialText = "first";
  dialog.InitialCharType = "[0],W=1,H=1,D=0,(sxf5),\"Arial\",-,-";
  Open();
  ASSERT_EQ(dialog.ComboBox2.Item(dialog.ComboBox2.ItemIndex()), "sxf5");
  dialog.Button2Click();
  // The close is posted, so the dialog goes away only when the queue is dispatched. The second
  // opening is meant to start from a closed dialog that still holds the values of the first.
  Settle();

  // From here on asking for the fonts throws, and the opening has to turn that into a call of
  // ShowError and still show the window.
  dialog.FontFamilies = []() -> std::vector<std::string> { throw FontListError("no fonts"); };
  dialog.InitialText = "second";
  Open();
  EXPECT_EQ(errors, std::vector<std::string>{"no fonts"});
  EXPECT_TRUE(dialog.Visible());
  EXPECT_EQ(dialog.ComboBox3.ItemCount(), 0);
  // The colour choice is back at its first item instead of sxf5, while the edit fields keep what
  // the first opening put there. "second" does not arrive, because the failure ends the filling
  // before the initial entries are shown.
  EXPECT_EQ(dialog.ComboBox2.ItemIndex(), 0);
  EXPECT_EQ(dialog.Edit1.Text(), "first");
  EXPECT_EQ(dialog.Edit9.Text(), "1");
}

TEST_F(DialogFrameTest, MemoHoldsTheHelpText) {
  const char* expected[] = {
      "※各値入力では数式表現は使えません。",
      "　",
      "文字種",
      "　文字種1～10を指定した場合の",
      "　入力した幅・高さ・間隔・色Noは",
      "　外部変形実行時の設定値となりますので",
      "　実際には無効となります。",
      "　フォントは印刷可能フォントを全て表示して",
      "　いますが、Jw_cad では欧文フォントは",
      "　使えませんので御注意下さい。",
      "　また、Jw_cadでは縦字を作図する場合、",
      "　フォント名に「@」の付いているフォントを",
      "　選択する必要はありません。",
      "　但し、Jw_cad での縦字の自動回転・自動移動に",
      "　対応していない文字を利用する場合にのみ",
      "　「@」付のフォントを利用するようにして下さい。",
      "　",
      "角度",
      "　値は［°］入力です。",
      "　度分秒で入力する場合は",
      "　Jw_cad基本機能と同様、",
      "　例：10°20’30”の場合",
      "　　　10@@20@30",
      "　又は",
      "　　　10**20*30",
      "　のような形式で入力して下さい。",
      "",
      "行間・余白",
      "　図寸mmでの入力となります。",
      "　",
      "※なお、上線・下線・左右線は、",
      "　埋込文字・制御文字・特殊文字・英字の縦字・",
      "　プロポーショナルフォントには対応していません。",
  };
  std::string joined;
  // The break goes before each line but the first, so the 33 lines are joined by 32 breaks and
  // none follows the last. The source is UTF-8, so Sjis converts each line to the bytes that the
  // dialog's texts use.
  for (const char* line : expected) joined += (joined.empty() ? "" : "\r\n") + Sjis(line);
  EXPECT_EQ(dialog.Memo1.Text(), joined);
  // EM_GETLINECOUNT counts the lines as displayed. As 33 is also the number of texts above, a
  // higher count would mean that a long line had been wrapped.
  EXPECT_EQ(SendMessageW(dialog.Memo1.Handle(), EM_GETLINECOUNT, 0, 0), 33);
  LONG style = GetWindowLongW(dialog.Memo1.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & ES_READONLY);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_FALSE(style & WS_HSCROLL);
}

TEST_F(DialogFrameTest, OkTakesOptionsAndListsInDisplayOrder) {
  FillStore();
  Open();
  dialog.RadioGroup1.SetItemIndex(1);
  // Blanks at both ends and a folder that need not exist: ＯＫ stores the path as typed, without
  // trimming it or looking for the file.
  dialog.Edit13.SetText(" D:\\no such\\editor.exe ");
  dialog.ListBox2.SetItemIndex(2);
  dialog.Button3Click(dialog.Button28);  // c moves up
  dialog.ListBox5.SetItemIndex(0);
  dialog.Button5Click(dialog.Button20);  // the only margin goes
  dialog.Button1.Click();
  Settle();
  EXPECT_TRUE(dialog.Accepted);
  EXPECT_FALSE(dialog.Visible());
  EXPECT_EQ(store.ScreenType, 1);
  EXPECT_EQ(store.EditorPath, " D:\\no such\\editor.exe ");
  EXPECT_EQ(store.TextList.Entries, (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_TRUE(store.MarginList.Entries.empty());
  EXPECT_EQ(store.AngleList.Entries, (std::vector<std::string>{"0", "90"}));
}

// Entries whose bytes UTF-16 does not give back: an NEC-selected IBM extension (0xED40,
// whose twin is 0xFA5C), an NEC special character (0x8790, twin of 0x81E0), bytes that
// are no character at all, a NUL inside, a lead byte at the end.
std::vector<std::string> EntriesUtf16WouldChange() {
  using namespace std::string_literals;
  // The s suffix keeps the length of the entry with the NUL inside; a plain literal would end
  // after the a. The last entry is ordinary text, which has to come through just as well as the
  // odd ones.
  return {"\xED\x40", "W=\x87\x90,H=2", "\x81\x20\x80\xA0\xFD\xFF", "a\0b"s, "tail\x82",
          Sjis("寸法")};
}

TEST_F(DialogFrameTest, OkKeepsTheBytesOfEveryEntryNobodyEdited) {
  for (PresetList* list : store.Lists()) list->Entries = EntriesUtf16WouldChange();
  // The copy is taken before Open, so it holds the bytes as they were before the dialog saw them.
  // Comparing the store with itself after ＯＫ would prove nothing.
  const SettingsStore before = store;
  Open();
  dialog.Button1.Click();
  Settle();
  ASSERT_TRUE(dialog.Accepted);
  for (size_t i = 0; i < kPresetListCount; ++i)
    EXPECT_EQ(*store.Lists()[i], *before.Lists()[i]) << "list " << i + 1;
}

// The editor path as it stood, whatever its bytes, when nobody touched its field.
TEST_F(DialogFrameTest, OkKeepsTheBytesOfAnEditorPathNobodyEdited) {
  std::string path = "C:";
  // Joining the parts adds one more trap: the entry that ends in the lead byte 0x82 is now
  // followed by a backslash, 0x5C, which also occurs as a trail byte.
  for (const std::string& part : EntriesUtf16WouldChange()) path += "\\" + part;
  store.EditorPath = path;
  Open();
  dialog.Button1.Click();
  Settle();
  ASSERT_TRUE(dialog.Accepted);
  EXPECT_EQ(store.EditorPath, path);
}

// Typed at its start, then at its end: each edit converts only what it typed.
TEST_F(DialogFrameTest, OkKeepsTheBytesAroundEveryEditOfTheEditorPath) {
  const std::string path = "C:\\\xED\x40x.exe";  // C:\纊x.exe
  store.EditorPath = path;
  Open();
  const HWND edit = dialog.Edit13.Handle();
  SendMessageW(edit, EM_SETSEL, 0, 0);
  SendMessageW(edit, WM_CHAR, 'R', 0);
  // The text has ten characters by now, and an edit control cuts a selection beyond the end to the
  // end, so 100 puts the caret after the last one.
  SendMessageW(edit, EM_SETSEL, 100, 100);
  SendMessageW(edit, WM_CHAR, 'S', 0);
  dialog.Button1.Click();
  Settle();
  ASSERT_TRUE(dialog.Accepted);
  // 0xED40 has to come back as it was. Converting the whole field again would turn it into its
  // twin 0xFA5C.
  EXPECT_EQ(store.EditorPath, "R" + path + "S");
}

TEST_F(DialogFrameTest, MovingAndDeletingEditNoOtherEntry) {
  for (PresetList* list : store.Lists()) list->Entries = EntriesUtf16WouldChange();
  Open();
  dialog.ListBox1.SetItemIndex(2);
  dialog.Button3Click(dialog.Button3);  // ▲
  dialog.ListBox3.SetItemIndex(0);
  dialog.Button4Click(dialog.Button9);  // ▼
  dialog.ListBox5.SetItemIndex(3);
  dialog.Button5Click(dialog.Button20);  // 削除
  dialog.ListBox2.SetItemIndex(1);
  // Setting the index from the program shows nothing in the fields, so the click handler is called
  // as it would be for a user's click.
  dialog.ListBox2Click();  // shown in the fields, not edited
  dialog.Button1.Click();
  Settle();
  ASSERT_TRUE(dialog.Accepted);
  using Entries = std::vector<std::string>;
  const Entries e = EntriesUtf16WouldChange();
  // The expected lists are written as indexes into the six entries. Row 2 moved up gives 0, 2, 1,
  // 3, 4, 5; row 0 moved down gives 1, 0, 2, 3, 4, 5; deleting row 3 leaves 0, 1, 2, 4, 5.
  EXPECT_EQ(store.CharTypeList.Entries, (Entries{e[0], e[2], e[1], e[3], e[4], e[5]}));
  EXPECT_EQ(store.TextList.Entries, e);
  EXPECT_EQ(store.AngleList.Entries, (Entries{e[1], e[0], e[2], e[3], e[4], e[5]}));
  EXPECT_EQ(store.SpacingList.Entries, e);
  EXPECT_EQ(store.MarginList.Entries, (Entries{e[0], e[1], e[2], e[4], e[5]}));
}

TEST_F(DialogFrameTest, CancelLeavesTheStoreAsItWas) {
  FillStore();
  const SettingsStore before = store;
  Open();
  // 55 is a width that ＯＫ would accept, so it is the cancelling alone that keeps the edits out of
  // the store.
  EditEverything("55");
  dialog.Button2.Click();
  Settle();
  EXPECT_FALSE(dialog.Accepted);
  EXPECT_FALSE(dialog.Visible());
  EXPECT_EQ(store.ScreenType, before.ScreenType);
  ExpectStoreUnchanged(before);

  // The next opening shows the store's lists again.
  Open();
  EXPECT_EQ(dialog.ListBox1.Items(), before.CharTypeList.Entries);
  EXPECT_EQ(dialog.ListBox2.Items(), before.TextList.Entries);
  EXPECT_EQ(dialog.ListBox3.Items(), before.AngleList.Entries);
}

TEST_F(DialogFrameTest, ImageWidthIsClampedOnOk) {
  struct Case {
    const char* typed;
    double stored;
  };
  // The stored width stays within 0.001 to 100000. Text that is no number, an empty field and -5
  // all end at the lower bound, 250000 ends at the upper one, and both bounds themselves pass
  // unchanged.
  const Case cases[] = {{"abc", 0.001},      {"", 0.001},        {"-5", 0.001},
                        {"0.0005", 0.001},   {"100000", 100000}, {"250000", 100000},
                        {"12.5", 12.5},      {"0.001", 0.001}};
  for (const Case& c : cases) {
    Open();
    dialog.Edit12.SetText(c.typed);
    dialog.Button1Click();
    Settle();
    EXPECT_EQ(store.ImageWidth, c.stored) << c.typed;
  }
  // And the next opening shows it in the real-number form.
  store.ImageWidth = 1;
  Open();
  dialog.Edit12.SetText("12.5");
  dialog.Button1Click();
  Settle();
  // The field is filled from the store again, so 12.5 has gone from text to number and back. The
  // store held 1 before, which rules out a leftover.
  Open();
  EXPECT_EQ(dialog.Edit12.Text(), "12.5");
}

// A refused ＯＫ applies nothing, the layout neither, also when キャンセル follows; the
// focus is in the field to correct.
TEST_F(DialogFrameTest, ImageWidthBeyondTheDoubleRangeReportsAndTakesNothing) {
  FillStore();
  const SettingsStore before = store;
  Open();
  // 1e400 is above the largest double, about 1.8e308. Unlike 250000 it is not clamped but
  // reported, and all the other edits have to stay out with it.
  EditEverything("1e400");
  // The focus starts on the button, so finding it in Edit12 afterwards shows that the refusal
  // moved it.
  dialog.Button1.SetFocus();
  dialog.Button1.Click();
  Settle();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(dialog.Visible());
  EXPECT_FALSE(dialog.Accepted);
  EXPECT_EQ(FocusedName(), "Edit12");
  EXPECT_EQ(store.ScreenType, before.ScreenType);
  ExpectStoreUnchanged(before);
  dialog.Button2.Click();
  Settle();
  EXPECT_FALSE(dialog.Visible());
  EXPECT_EQ(store.ScreenType, before.ScreenType);
  ExpectStoreUnchanged(before);
}

TEST_F(DialogFrameTest, ScreenTypeOutsideTheItemsIsClamped) {
  struct Case {
    int32_t stored;
    int shown;
  };
  // The group has the items 0 and 1, and -1 stands for none. A stored 5 is shown as 1 and -3 as
  // -1, and ＯＫ writes the shown value back, so the number outside the range is gone from the store
  // afterwards.
  const Case cases[] = {{0, 0}, {1, 1}, {5, 1}, {-1, -1}, {-3, -1}};
  for (const Case& c : cases) {
    store.ScreenType = c.stored;
    Open();
    EXPECT_EQ(dialog.RadioGroup1.ItemIndex(), c.shown) << c.stored;
    dialog.Button1Click();
    Settle();
    EXPECT_EQ(store.ScreenType, c.shown) << c.stored;
  }
}

TEST_F(DialogFrameTest, ActivePageSurvivesTheNextOpening) {
  Open();
  dialog.PageControl1.SetActivePageIndex(3);
  dialog.Button2Click();
  Settle();
  Open();
  EXPECT_EQ(dialog.PageControl1.ActivePageIndex(), 3);
  // Page indexes count from 0 and the sheets' names from 1, so index 3 is TabSheet4.
  EXPECT_TRUE(dialog.TabSheet4.Visible());
  EXPECT_FALSE(dialog.TabSheet1.Visible());
}

TEST_F(DialogFrameTest, AltWithATabsDigitOpensThatPage) {
  Open();
  dialog.Edit12.SetFocus();
  // Bit 29 of the message's last parameter says that Alt is held. The message goes to the edit
  // field with the focus, so it has to find its way from there to the tabs.
  PostMessageW(dialog.Edit12.Handle(), WM_SYSCHAR, L'4', 1 << 29);
  Settle();
  EXPECT_EQ(dialog.PageControl1.ActivePageIndex(), 4);
  EXPECT_TRUE(dialog.TabSheet5.Visible());
}

// --- 参照 ---------------------------------------------------------------------------------

class BrowseTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Takes the place of the system's file dialog: it records the folder, name and filter it was
    // given and returns answer. It reads answer at each call, so a test can change it between two
    // clicks. The base SetUp has to run first, since it creates the dialog.
    dialog.OpenDialog1.Chooser = [this](const vcl::OpenDialog& d) {
      folder = d.InitialDir;
      name = d.FileName;
      filter = d.FilterName + L"|" + d.FilterPattern + L"|" + d.DefaultExt;
      return answer;
    };
    Open();
  }
  std::string folder, name;
  std::wstring filter;
  // Without a value the choice was cancelled; otherwise it is the path the user confirmed.
  std::optional<std::string> answer;
};

TEST_F(BrowseTest, SplitsThePathAtTheLastRealSeparator) {
  struct Case {
    std::string path, folder, name;
  };
  const std::string hyo = "\x95\x5c";  // 表: its second byte is a backslash
  // The cut comes after the last backslash or colon that is a character of its own, and the folder
  // keeps that separator: C:notepad.exe gives C: and notepad.exe. In the case of the tools folder
  // the path ends in the byte 0x5C, but that is the second half of 表, so the name is 表. A search
  // by bytes would find an empty name there.
  const Case cases[] = {
      {"", "", ""},
      {"notepad.exe", "", "notepad.exe"},
      {"C:\\WINDOWS\\NOTEPAD.EXE", "C:\\WINDOWS\\", "NOTEPAD.EXE"},
      {"C:notepad.exe", "C:", "notepad.exe"},
      {"C:\\" + hyo + "\\edit.exe", "C:\\" + hyo + "\\", "edit.exe"},
      {"C:\\tools\\" + hyo, "C:\\tools\\", hyo},
      {"\\\\server\\share\\", "\\\\server\\share\\", ""},
  };
  for (const Case& c : cases) {
    dialog.Edit13.SetText(c.path);
    dialog.Button23.Click();
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
  }
  EXPECT_EQ(filter, L"プログラム(*.exe)|*.exe|exe");
}

TEST_F(BrowseTest, OnlyAConfirmedChoiceChangesThePath) {
  dialog.Edit13.SetText("C:\\old.exe");
  dialog.Button23Click();
  EXPECT_EQ(dialog.Edit13.Text(), "C:\\old.exe");
  answer = "D:\\" + Sjis("表") + "\\new.exe";
  dialog.Button23Click();
  EXPECT_EQ(dialog.Edit13.Text(), *answer);
  EXPECT_EQ(store.EditorPath, "");  // only ＯＫ stores it
}

// --- the modal run ----------------------------------------------------------------------

class ModalTest : public DialogTest {
 protected:
  // Runs the dialog modally after the given messages have been queued; a watchdog
  // ends a run that the keys did not end.
  void RunModal() {
    // The timer callback converts to a plain function pointer and so cannot capture the dialog; it
    // reaches it through these static members.
    watched = &dialog;
    // A timer without a window, whose message the modal loop itself dispatches. After ten seconds
    // it closes the dialog; otherwise ShowModal would not return and the whole test run would
    // hang.
    UINT_PTR watchdog = SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR, DWORD) CALLBACK {
      watchedTimedOut = true;
      watched->Close();
    });
    dialog.ShowModal(palette);
    KillTimer(nullptr, watchdog);
    ASSERT_FALSE(watchedTimedOut) << "the keys did not end the modal run";
  }
  // The characters are posted, so they wait in the queue until the modal loop takes them out. Type
  // and Press are therefore called before RunModal, in the order in which the user would strike
  // the keys.
  void Type(HWND target, std::wstring_view text) {
    for (wchar_t c : text) PostMessageW(target, WM_CHAR, c, 1);
  }
  void Press(HWND target, WPARAM key) { PostMessageW(target, WM_KEYDOWN, key, 1); }

  static inline TForm2* watched = nullptr;
  static inline bool watchedTimedOut = false;
};

TEST_F(ModalTest, EnterPressesOk) {
  store.EditorPath = "a";
  Type(dialog.Edit13.Handle(), L"bc");
  Press(dialog.Edit13.Handle(), VK_RETURN);
  RunModal();
  EXPECT_TRUE(dialog.Accepted);
  EXPECT_FALSE(dialog.Visible());
  // Only the length is compared, 1 + 2 = 3, because where the typed characters land depends on
  // where the caret stands.
  EXPECT_EQ(store.EditorPath.size(), 3u);  // the typed characters went in with ＯＫ
  EXPECT_TRUE(IsWindowEnabled(palette.Handle()));
}

TEST_F(ModalTest, EscPressesCancel) {
  store.EditorPath = "a";
  Type(dialog.Edit13.Handle(), L"bc");
  Press(dialog.Edit13.Handle(), VK_ESCAPE);
  RunModal();
  EXPECT_FALSE(dialog.Accepted);
  EXPECT_EQ(store.EditorPath, "a");
  EXPECT_TRUE(IsWindowEnabled(palette.Handle()));
}

TEST_F(ModalTest, TheCloseBoxCancelsToo) {
  store.TextList.Entries = {"a", "b"};
  // Queued before the run but dispatched after the opening has filled the list. The row is removed
  // behind the handlers' back, and closing must not carry that into the store.
  PostMessageW(dialog.ListBox2.Handle(), LB_DELETESTRING, 0, 0);
  PostMessageW(dialog.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  RunModal();
  EXPECT_FALSE(dialog.Accepted);
  EXPECT_FALSE(dialog.Visible());
  EXPECT_EQ(store.TextList.Entries, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ModalTest, EnterAndEscInTheHelpTextKeepTheirMeaning) {
  // A multi-line edit control has its own use for both keys: Enter can start a new line, and Esc
  // can send a close to its parent. The run has to end through the dialog's buttons instead, and
  // the page that holds the memo must still exist at the end.
  Press(dialog.Memo1.Handle(), VK_RETURN);
  RunModal();
  EXPECT_TRUE(dialog.Accepted);
  Press(dialog.Memo1.Handle(), VK_ESCAPE);
  RunModal();
  EXPECT_FALSE(dialog.Accepted);
  EXPECT_TRUE(IsWindow(dialog.TabSheet1.Handle()));
}

TEST_F(ModalTest, PaletteTakesNoInputWhileTheDialogIsOpen) {
  bool paletteEnabled = true;
  // Wraps the handler already set: the capture keeps a copy and calls it first, so the fields are
  // still filled. The palette has to be looked at during the run, since it is enabled again when
  // ShowModal returns. The flag starts as true, so a handler that never ran fails the test.
  dialog.OnShow = [this, &paletteEnabled, show = dialog.OnShow] {
    show();
    paletteEnabled = IsWindowEnabled(palette.Handle()) != FALSE;
  };
  Press(dialog.Edit13.Handle(), VK_ESCAPE);
  RunModal();
  EXPECT_FALSE(paletteEnabled);
}

}  // namespace
}  // namespace k208::test
