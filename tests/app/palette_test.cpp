// The palette in-process: each test starts a hidden TForm1 in a folder of its own, drives
// its controls through their window messages and reads k208.dat right after each message
// returns. Writes are counted by the files decorator (one temporary file per save).
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Unit1z.h"
#include "dialog/Unit3z.h"
#include "platform/Cp932.h"
#include "platform/WinFileAccess.h"
#include "resources/PaletteLayout.h"
#include "settings/CharTypeEntry.h"
#include "settings/FeedbackFile.h"
#include "settings/LineReader.h"
#include "settings/MyFunc.h"
#include "settings/PresetFile.h"
#include "settings/SettingsFile.h"
#include "settings/Texts.h"
#include "tests/app/ControlsOf.h"
#include "tests/support/CountedTimers.h"
#include "tests/support/FaultyFiles.h"
#include "tests/support/RefusedWindows.h"
#include "tests/support/Sjis.h"
#include "tests/support/StubDialog.h"
#include "tests/support/TempFolder.h"

namespace k208 {
namespace {

using test::ControlsOf;
using test::Sjis;

constexpr double kStart = 45000.5;  // the clock at start-up; a file's "45000.5" equals it
constexpr char kWindows[] = "C:\\WINDOWS";
const std::string kUnspecified(text::kUnspecified);

// The palette's own copies of a character type 3 entry, before and after the CAD's sizes
// (5, 5, 0.5, colour 3) reached it.
const std::string kType3 = Sjis("[3],W=2,H=2,D=0,(1),\"ＭＳ ゴシック\",斜,-");
const std::string kType3Refreshed = Sjis("[3],W=5,H=5,D=0.5,(3),\"ＭＳ ゴシック\",斜,-");
constexpr CharTypeSize kType3Sizes{5, 5, 0.5, 3};

CurrentSelection Defaults() {
  CurrentSelection selection;
  SettingsStore store;
  ApplySelectionDefaults(selection, store, kWindows);
  return selection;
}

// As the user types: each character reaches the combo box's edit field.
void Type(vcl::ComboBox& box, std::wstring_view keys) {
  for (wchar_t key : keys) SendMessageW(box.EditHandle(), WM_CHAR, key, 0);
}

// As the user's choice from the list: the selection moves, then the box tells its parent.
void Choose(vcl::ComboBoxBase& box, int index) {
  SendMessageW(box.Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(GetParent(box.Handle()), WM_COMMAND, MAKEWPARAM(box.Id(), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(box.Handle()));
}

std::pair<DWORD, DWORD> EditSelection(const vcl::ComboBox& box) {
  DWORD start = 0, end = 0;
  SendMessageW(box.EditHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

void PutOnClipboard(HWND owner, std::wstring_view text) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  auto* chars = static_cast<wchar_t*>(GlobalLock(data));
  text.copy(chars, text.size());
  chars[text.size()] = L'\0';
  GlobalUnlock(data);
  SetClipboardData(CF_UNICODETEXT, data);
  CloseClipboard();
}

struct Feedback {
  std::string Stamp;
  std::array<std::string, 5> Values;
  CharTypeSizeTable Sizes{};
};

class PaletteTest : public ::testing::Test {
 protected:
  PaletteTest() : files_(WinFiles()) {
    dialog_.Window.CreateForm(L"dialog", 500, 400, 300, 200, {});
  }

  // Starts the palette as the program does, but hidden: FormShow without showing.
  // dialogWindow: the palette is handed the fixture's stand-in dialog, with its plain
  // window, before start.
  TForm1& Start(bool dialogWindow = true) {
    PaletteEnvironment env;
    env.ExePath = folder_.Path("k208z.exe");
    env.Now = [this] { return now_; };
    env.CountWindows = [this](std::string_view, std::span<const HWND>) { return others_; };
    env.Files = &files_;
    env.WindowsFolder = kWindows;
    env.Store = &store_;
    // A file held at start is waited for in pauses that are counted, not slept.
    env.WaitWhileHeld.Sleep = [this](std::chrono::milliseconds pause) { heldFor_ += pause; };
    form_ = std::make_unique<TForm1>(env);
    if (dialogWindow) form_->UseSettingsDialog(dialog_);
    form_->FormShow();
    return *form_;
  }

  // Starts with the character types in k208z.dat and k208.dat's SelCharType shown.
  TForm1& StartShowingCharType(const std::vector<std::string>& charTypes,
                               const std::string& shown) {
    SettingsStore presets;
    presets.CharTypeList.Entries = charTypes;
    WritePresets(presets);
    CurrentSelection loaded = Defaults();
    loaded.SelCharType = shown;
    WriteSettings(loaded);
    return Start();
  }

  int Writes() const { return files_.Calls.CreateTemp; }

  CurrentSelection Saved() {
    CurrentSelection selection;
    SettingsStore scratch;
    EXPECT_EQ(LoadSettingsFile(WinFiles(), folder_.Path("k208.dat"), kWindows, selection, scratch),
              SettingsLoad::Read);
    return selection;
  }

  void WriteSettings(const CurrentSelection& selection) {
    SettingsStore store;
    store.ImageWidth = 100;
    store.EditorPath = "C:\\WINDOWS\\NOTEPAD.EXE";
    ASSERT_EQ(SaveSettingsFile(WinFiles(), folder_.Path("k208.dat"), selection, store),
              SaveOutcome::Written);
  }

  void WritePresets(const SettingsStore& store, WindowPositions positions = {196, 102, 500, 400}) {
    ASSERT_EQ(SavePresetFile(WinFiles(), folder_.Path("k208z.dat"), positions, store),
              SaveOutcome::Written);
  }

  void WriteFeedback(const Feedback& feedback) {
    test::WriteFileBytes(folder_.Path("k208.ini"),
                         ComposeFeedbackFile(feedback.Sizes, feedback.Stamp, feedback.Values));
  }

  // One tick; after every tick the timer polls again a second later.
  void Tick() {
    form_->Timer1Timer();
    EXPECT_TRUE(form_->Timer1.Enabled());
    EXPECT_EQ(form_->Timer1.Interval(), 1000u);
  }

  test::TempFolder folder_;
  test::FaultyFiles files_;
  SettingsStore store_;
  double now_ = kStart;
  int others_ = 0;  // windows of other instances the guard finds
  std::chrono::milliseconds heldFor_{0};
  test::StubDialog dialog_;
  std::unique_ptr<TForm1> form_;
};

// ---- Layout ----

TEST_F(PaletteTest, StartsWithoutFilesAsARowAtItsDesignPlaceWithEveryControlFromTheTable) {
  TForm1& form = Start();
  EXPECT_EQ(form.ClientWidth(), 1003);
  EXPECT_EQ(form.ClientHeight(), 43);
  EXPECT_EQ(form.Left(), 196);
  EXPECT_EQ(form.Top(), 102);
  const std::map<std::string, vcl::Control*> controls = ControlsOf(form.Handle());
  for (const layout::ControlSpec& spec : layout::kPaletteLayout) {
    const auto found = controls.find(std::string(spec.Name));
    ASSERT_NE(found, controls.end()) << spec.Name;
    const vcl::Control& control = *found->second;
    const HWND parent =
        spec.Parent.empty() ? form.Handle() : controls.at(std::string(spec.Parent))->Handle();
    EXPECT_EQ(GetParent(control.Handle()), parent) << spec.Name;
    if (spec.Kind == layout::Kind::Panel) continue;  // placed by ArrangePalette
    EXPECT_EQ(control.GetBounds(), (vcl::Bounds{spec.Left, spec.Top, spec.Width, spec.Height}))
        << spec.Name;
    if (!spec.Caption.empty()) {
      EXPECT_EQ(Wide(control.Text()), spec.Caption) << spec.Name;
    }
  }
  for (vcl::ComboBox* box :
       {&form.ComboBox1, &form.ComboBox2, &form.ComboBox3, &form.ComboBox4, &form.ComboBox6}) {
    ASSERT_EQ(box->ItemCount(), 1);
    EXPECT_EQ(box->Item(0), kUnspecified);
  }
  ASSERT_EQ(form.ComboBox5.ItemCount(), 9);
  EXPECT_EQ(form.ComboBox5.Item(8), Sjis("右上"));
  EXPECT_EQ(form.ComboBox5.ItemIndex(), 0);
  EXPECT_EQ(form.Text(), text::kTitle);
  EXPECT_EQ(form.Timer1.Interval(), 1000u);
  EXPECT_TRUE(form.Timer1.Enabled());
}

TEST_F(PaletteTest, TabGoesThroughTheControlsInKeyboardOrder) {
  TForm1& form = Start();
  const std::vector<std::string> order = {
      "ComboBox2", "ComboBox3", "CheckBox1", "ComboBox4", "ComboBox5", "ComboBox6",
      "CheckBox2", "CheckBox3", "CheckBox4", "Button1",   "Button2",   "ComboBox1"};
  HWND at = form.ComboBox1.Handle();
  std::vector<std::string> visited;
  for (size_t i = 0; i < order.size(); ++i) {
    at = GetNextDlgTabItem(form.Handle(), at, FALSE);
    const vcl::Control* control = vcl::Control::FromHandle(at);
    visited.push_back(control ? control->Name : "?");
  }
  EXPECT_EQ(visited, order);
}

struct Arrangement {
  int ClientWidth, ClientHeight;
  std::array<vcl::Bounds, 3> Panels;
};
const Arrangement kRow{1003, 43, {{{0, 0, 417, 43}, {417, 0, 417, 43}, {834, 0, 169, 43}}}};
const Arrangement kColumn{417, 129, {{{0, 0, 417, 43}, {0, 43, 417, 43}, {0, 86, 169, 43}}}};

void ExpectArrangement(TForm1& form, const Arrangement& expected, int left, int top) {
  EXPECT_EQ(form.ClientWidth(), expected.ClientWidth);
  EXPECT_EQ(form.ClientHeight(), expected.ClientHeight);
  EXPECT_EQ(form.Panel1.GetBounds(), expected.Panels[0]);
  EXPECT_EQ(form.Panel2.GetBounds(), expected.Panels[1]);
  EXPECT_EQ(form.Panel3.GetBounds(), expected.Panels[2]);
  EXPECT_EQ(form.Left(), left) << "the top-left corner stays";
  EXPECT_EQ(form.Top(), top);
}

struct LayoutCase {
  int32_t ScreenType;
  const Arrangement* Expected;
  int32_t OtherScreenType;
  const Arrangement* Other;
};

class LayoutTest : public PaletteTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, ArrangesByScreenTypeKeepingTheCornerAndTheTexts) {
  const LayoutCase& c = GetParam();
  SettingsStore presets;
  presets.ScreenType = c.ScreenType;
  presets.TextList.Entries = {"first", "second"};
  WritePresets(presets, {300, 200, 500, 400});
  TForm1& form = Start();
  ExpectArrangement(form, *c.Expected, 300, 200);
  EXPECT_EQ(form.ComboBox2.ItemCount(), 3);
  EXPECT_EQ(form.ComboBox2.Item(2), "second");

  Type(form.ComboBox2, L"zz");
  store_.ScreenType = c.OtherScreenType;
  store_.TextList.Entries = {"third"};
  const int writes = Writes();
  form.ArrangePalette();
  ExpectArrangement(form, *c.Other, 300, 200);
  EXPECT_EQ(form.ComboBox2.Text(), "zz") << "a refill keeps the shown text";
  EXPECT_EQ(form.ComboBox1.Text(), kUnspecified);
  ASSERT_EQ(form.ComboBox2.ItemCount(), 2);
  EXPECT_EQ(form.ComboBox2.Item(1), "third");
  EXPECT_EQ(Writes(), writes) << "a refill runs no handler";
}

INSTANTIATE_TEST_SUITE_P(
    ScreenTypes, LayoutTest,
    ::testing::Values(LayoutCase{0, &kRow, 1, &kColumn}, LayoutCase{1, &kColumn, 0, &kRow},
                      LayoutCase{2, &kColumn, 0, &kRow}, LayoutCase{-1, &kColumn, 0, &kRow}),
    [](const auto& info) {
      const int32_t type = info.param.ScreenType;
      return "ScreenType" + (type < 0 ? "Minus" + std::to_string(-type) : std::to_string(type));
    });

// ---- Typing, choosing, pasting ----

// A message to the edit field: a typed character (WM_CHAR), a key (WM_KEYDOWN), a cut.
struct Key {
  UINT Message;
  WPARAM Param;
  const char* Shown;  // UTF-8
  DWORD SelStart, SelEnd;
};

struct TypingCase {
  const char* Name;
  std::vector<const char*> TextList;  // UTF-8
  std::vector<Key> Keys;
};

void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.Name; }

class TypingTest : public PaletteTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, StoresAndWritesTheShownTextAtEveryKey) {
  const TypingCase& c = GetParam();
  SettingsStore presets;
  for (const char* entry : c.TextList) presets.TextList.Entries.push_back(Sjis(entry));
  WritePresets(presets);
  TForm1& form = Start();
  ASSERT_EQ(Writes(), 0);

  int keys = 0;
  for (const Key& key : c.Keys) {
    SendMessageW(form.ComboBox2.EditHandle(), key.Message, key.Param, 0);
    ++keys;
    SCOPED_TRACE(key.Shown);
    EXPECT_EQ(Writes(), keys) << "one write per key";
    EXPECT_EQ(form.ComboBox2.Text(), Sjis(key.Shown));
    EXPECT_EQ(EditSelection(form.ComboBox2), std::make_pair(key.SelStart, key.SelEnd));
    EXPECT_EQ(form.Selection.SelText, Sjis(key.Shown));
    EXPECT_EQ(Saved().SelText, Sjis(key.Shown));
  }
}

constexpr UINT kChar = WM_CHAR;

INSTANTIATE_TEST_SUITE_P(
    Keys, TypingTest,
    ::testing::Values(
        TypingCase{"NoEntryBegunWithTheText",
                   {"xyz", "bcd"},
                   {{kChar, 'a', "a", 1, 1}, {kChar, 'b', "ab", 2, 2}, {kChar, 'c', "abc", 3, 3}}},
        TypingCase{"CompletesToTheFirstEntryInItsOwnLetterCase",
                   {"Zero", "Hello World", "help"},
                   {{kChar, 'h', "Hello World", 1, 11},
                    {kChar, 'E', "Hello World", 2, 11},
                    {kChar, 'L', "Hello World", 3, 11},
                    {kChar, 'P', "help", 4, 4}}},
        TypingCase{"DeletingDoesNotComplete",
                   {"Hello"},
                   {{kChar, 'h', "Hello", 1, 5},
                    {kChar, '\b', "H", 1, 1},
                    {kChar, 'e', "Hello", 2, 5},
                    {WM_KEYDOWN, VK_DELETE, "He", 2, 2},
                    {kChar, 'l', "Hello", 3, 5},
                    {WM_CUT, 0, "Hel", 3, 3},
                    {kChar, '\b', "He", 2, 2}}},
        TypingCase{"CompletesJapanese", {"文字の作図"}, {{kChar, L'文', "文字の作図", 1, 5}}},
        TypingCase{"TheFirstInListOrderNotTheShortestNorTheExact",
                   {"xy", "abcd", "ab", "a"},
                   {{kChar, 'a', "abcd", 1, 4}}},
        // The letter case of full-width, Greek and Cyrillic letters counts no more than
        // that of ASCII.
        TypingCase{"IgnoresTheCaseOfEveryScript",
                   {"ＡＢＣ", "ΑΒΓ", "ДЖЗ", "Ⅲ号"},
                   {{kChar, L'ａ', "ＡＢＣ", 1, 3},
                    {kChar, '\b', "Ａ", 1, 1},
                    {kChar, '\b', "", 0, 0},
                    {kChar, L'α', "ΑΒΓ", 1, 3},
                    {kChar, '\b', "Α", 1, 1},
                    {kChar, '\b', "", 0, 0},
                    {kChar, L'д', "ДЖЗ", 1, 3},
                    {kChar, '\b', "Д", 1, 1},
                    {kChar, '\b', "", 0, 0},
                    {kChar, L'ⅲ', "Ⅲ号", 1, 2}}},
        // A list's own search also takes "[3…" and "[-3…" for "3": only a beginning counts.
        TypingCase{"AnEntryBeginsWithItsBracket",
                   {"[3],W=2", "[-3-]", "3 mm"},
                   {{kChar, '3', "3 mm", 1, 4}, {kChar, '\b', "3", 1, 1}, {kChar, '\b', "", 0, 0},
                    {kChar, '[', "[3],W=2", 1, 7}}},
        TypingCase{"NoEntryBeginsWithWhatFollowsABracket",
                   {"[3],W=2", "[-3-]"},
                   {{kChar, '3', "3", 1, 1}, {kChar, ']', "3]", 2, 2}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PaletteTest, AChoiceFromTheListStoresTheChosenItem) {
  SettingsStore presets;
  presets.AngleList.Entries = {"0", "90"};
  WritePresets(presets);
  CurrentSelection loaded = Defaults();
  loaded.SelAngle = "45";
  WriteSettings(loaded);
  TForm1& form = Start();
  EXPECT_EQ(form.ComboBox3.Text(), "45");

  Choose(form.ComboBox3, 0);
  EXPECT_EQ(Saved().SelAngle, kUnspecified) << "(無指定) is an ordinary text";
  // The arrow keys choose too; the edit field shows the item only after the box has
  // told its parent, so the handler must take the item itself.
  SendMessageW(form.ComboBox3.EditHandle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Saved().SelAngle, "0");
  SendMessageW(form.ComboBox3.EditHandle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Saved().SelAngle, "90");
  EXPECT_EQ(form.Selection.SelAngle, "90");
  EXPECT_EQ(Writes(), 3);
}

TEST_F(PaletteTest, APastedLineBreakIsDropped) {
  TForm1& form = Start();
  PutOnClipboard(form.Handle(), L"ab\r\ncd\n");
  Type(form.ComboBox2, L"\x16");  // Ctrl+V
  EXPECT_EQ(Saved().SelText, "abcd");
  EXPECT_EQ(form.ComboBox2.Text(), "abcd");
  // A line break that reached the edit field another way is dropped at the next change.
  SendMessageW(form.ComboBox2.EditHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x\r\ny"));
  SendMessageW(form.ComboBox2.EditHandle(), EM_SETSEL, 100, 100);
  Type(form.ComboBox2, L"z");
  EXPECT_EQ(Saved().SelText, "xyz");
  EXPECT_EQ(form.ComboBox2.Text(), "xyz");
  EXPECT_EQ(EditSelection(form.ComboBox2), std::make_pair(DWORD{3}, DWORD{3}));
  EXPECT_EQ(Writes(), 2);
}

TEST_F(PaletteTest, TypingStopsWhereTheTextWouldNoLongerFitALineOfk208Dat) {
  // Double-byte characters, two bytes each in the file: one more fills a line exactly.
  const std::string a = Sjis("あ");
  std::string text;
  for (size_t i = 0; i + 1 < kMaxLineBytes / 2; ++i) text += a;
  CurrentSelection loaded = Defaults();
  loaded.SelText = text;
  WriteSettings(loaded);
  TForm1& form = Start();
  SendMessageW(form.ComboBox2.EditHandle(), EM_SETSEL, 0, 0);
  Type(form.ComboBox2, L"ああ");
  // Read back whole, not taken for damage; the second character was refused.
  const CurrentSelection saved = Saved();
  EXPECT_EQ(saved.SelText.size(), kMaxLineBytes);
  EXPECT_TRUE(saved.SelText == a + text);
}

TEST_F(PaletteTest, ALoadedTextLongerThanTypingMayMakeIsShownWholeAndCanBeShortened) {
  CurrentSelection loaded = Defaults();
  loaded.SelText = std::string(kMaxLineBytes, 'x');
  WriteSettings(loaded);
  TForm1& form = Start();
  EXPECT_TRUE(form.ComboBox2.Text() == loaded.SelText);
  SendMessageW(form.ComboBox2.EditHandle(), EM_SETSEL, 0, 0);
  Type(form.ComboBox2, L"y");
  // (Wine's edit field reports a change for the refused key; the text is the same.)
  EXPECT_TRUE(form.ComboBox2.Text() == loaded.SelText) << "the key is refused";
  SendMessageW(form.ComboBox2.EditHandle(), WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_TRUE(Saved().SelText == std::string(kMaxLineBytes - 1, 'x'));
}

// Texts whose bytes a way through UTF-16 would change: an NEC-selected IBM extension
// (0xED40, twin 0xFA5C), an NEC special character (0x8790, twin 0x81E0), a lead byte
// before a byte that is no trail byte.
constexpr char kNecIbm[] = "\xED\x40";
constexpr char kNecSpecial[] = "\x87\x90";
constexpr char kNoTrail[] = "\x81\x20";

// What the program put into a box stays its bytes while the box shows it; an edit
// converts what it changed, and the text before and after the change keeps its bytes.
TEST_F(PaletteTest, AnEditConvertsOnlyWhatItChanged) {
  using namespace std::string_literals;
  const std::string given = kNecIbm + "-"s + kNecSpecial + "-" + kNoTrail;  // 5 characters
  struct Message {
    UINT Msg;
    WPARAM W = 0;
    LPARAM L = 0;
  };
  const auto caret = [](int from, int to) {
    return Message{EM_SETSEL, static_cast<WPARAM>(from), static_cast<LPARAM>(to)};
  };
  const Message del{WM_KEYDOWN, VK_DELETE};
  struct Case {
    const char* What;
    std::string Given;
    std::vector<Message> Messages;
    std::string Saved;
  } cases[] = {
      {"typed at the end", given, {caret(5, 5), {WM_CHAR, 'x'}}, given + "x"},
      {"typed and taken back", given, {caret(5, 5), {WM_CHAR, 'x'}, {WM_CHAR, '\b'}}, given},
      {"typed at the start", given, {caret(0, 0), {WM_CHAR, 'x'}}, "x" + given},
      {"typed at the start, then at the end",
       given,
       {caret(0, 0), {WM_CHAR, 'R'}, caret(6, 6), {WM_CHAR, 'S'}},
       "R" + given + "S"},
      {"deleted at the start, then typed at the end",
       given,
       {caret(0, 1), del, caret(4, 4), {WM_CHAR, 'S'}},
       "-"s + kNecSpecial + "-" + kNoTrail + "S"},
      {"typed inside",
       given,
       {caret(2, 2), {WM_CHAR, 'x'}},
       kNecIbm + "-x"s + kNecSpecial + "-" + kNoTrail},
      {"one character deleted", given, {caret(2, 3), del}, kNecIbm + "--"s + kNoTrail},
      {"replaced by its own look-alike typed", given, {caret(2, 3), {WM_CHAR, 0x2252}}, given},
      {"all replaced", given, {caret(0, -1), {WM_CHAR, 'y'}}, "y"},
      {"typed after a NUL cut what is shown", "a\0b"s, {caret(1, 1), {WM_CHAR, 'c'}}, "ac"},
      {"a NUL kept while nothing changed", "a\0b"s, {caret(1, 1), {WM_CHAR, 'c'}, {WM_CHAR, '\b'}},
       "a\0b"s},
  };
  TForm1& form = Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    form.ComboBox2.SetText(c.Given);
    for (const Message& m : c.Messages) SendMessageW(form.ComboBox2.EditHandle(), m.Msg, m.W, m.L);
    EXPECT_EQ(form.Selection.SelText, c.Saved);
    EXPECT_EQ(Saved().SelText, c.Saved);
  }
}

// The entry shown is rebuilt with the CAD's sizes from its bytes, so its font keeps them,
// and a character typed after it changes nothing else.
TEST_F(PaletteTest, RefreshCharTypeCaptionsKeepsTheBytesOfTheShownEntry) {
  const std::string font = kNecIbm + std::string("\\") + kNecSpecial + kNoTrail;
  const std::string entry = "[3],W=2,H=2,D=0,(1),\"" + font + "\",-,-";
  const std::string refreshed = "[3],W=5,H=5,D=0.5,(3),\"" + font + "\",-,-";
  TForm1& form = StartShowingCharType({entry}, entry);
  EXPECT_EQ(form.ComboBox1.Text(), entry);
  form.Feedback.CharTypeSizes[3] = kType3Sizes;

  form.RefreshCharTypeCaptions();
  EXPECT_EQ(form.ComboBox1.Item(1), refreshed);
  EXPECT_EQ(form.ComboBox1.Text(), refreshed);
  SendMessageW(form.ComboBox1.EditHandle(), EM_SETSEL, 1000, 1000);
  Type(form.ComboBox1, L"x");
  EXPECT_EQ(Saved().SelCharType, refreshed + "x");
  Choose(form.ComboBox1, 1);
  EXPECT_EQ(Saved().SelCharType, refreshed);
}

// Every way of taking an entry from the list (a choice, an arrow key on the closed box,
// completion of a first letter) hands on the entry's bytes as k208z.dat holds them.
TEST_F(PaletteTest, AnEntryTakenFromTheListIsSavedWithItsBytes) {
  using namespace std::string_literals;
  const std::vector<std::string> entries = {"a"s + kNecIbm + "\\a", "b"s + kNecSpecial + "=2",
                                            "c"s + kNoTrail + "c"};
  SettingsStore presets;
  presets.TextList.Entries = entries;
  WritePresets(presets);
  TForm1& form = Start();
  struct Way {
    const char* What;
    std::function<void(vcl::ComboBox&, int entry)> Take;
  } ways[] = {
      {"chosen from the list", [](vcl::ComboBox& box, int entry) { Choose(box, entry + 1); }},
      {"the arrow key from the entry before",
       [](vcl::ComboBox& box, int entry) {
         box.SetItemIndex(entry);  // (無指定) stands first
         SendMessageW(box.EditHandle(), WM_KEYDOWN, VK_DOWN, 0);
       }},
      {"completed from its first letter",
       [&](vcl::ComboBox& box, int entry) {
         box.SetText("");
         Type(box, std::wstring(1, static_cast<wchar_t>(entries[entry][0])));
       }},
  };
  for (const Way& way : ways) {
    for (int entry = 0; entry < static_cast<int>(entries.size()); ++entry) {
      SCOPED_TRACE(std::string(way.What) + ", entry " + std::to_string(entry));
      way.Take(form.ComboBox2, entry);
      EXPECT_EQ(form.ComboBox2.Text(), entries[entry]);
      EXPECT_EQ(form.Selection.SelText, entries[entry]);
      EXPECT_EQ(Saved().SelText, entries[entry]);
    }
  }
}

// ---- Start-up ----

class BasePointTest : public PaletteTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(BasePointTest, OutOfRangeShowsNoSelectionAndKeepsTheValueUntilChosen) {
  CurrentSelection loaded = Defaults();
  loaded.SelBasePoint = GetParam();
  WriteSettings(loaded);
  TForm1& form = Start();
  EXPECT_EQ(form.ComboBox5.ItemIndex(), -1);
  EXPECT_EQ(form.ComboBox5.Text(), "");
  EXPECT_EQ(form.Selection.SelBasePoint, GetParam());
  EXPECT_EQ(Writes(), 0);

  SendMessageW(form.CheckBox2.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(Saved().SelUnderline, 1);
  EXPECT_EQ(Saved().SelBasePoint, GetParam());
  Choose(form.ComboBox5, 3);
  EXPECT_EQ(Saved().SelBasePoint, 3);
  EXPECT_EQ(Writes(), 2);
}

INSTANTIATE_TEST_SUITE_P(Loaded, BasePointTest, ::testing::Values(9, -1));

struct FlagsCase {
  std::array<int32_t, 4> Loaded;
  int Writes;
  std::array<int32_t, 4> Stored;
};

class StartFlagsTest : public PaletteTest, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(StartFlagsTest, EachFlagOnRewritesTheFileOnceAndIsStoredAsOne) {
  const FlagsCase& c = GetParam();
  CurrentSelection loaded = Defaults();
  loaded.SelCharType = "[0]";
  loaded.SelText = Sjis(" 文字");
  loaded.SelAngle = "30";
  loaded.SelSpacing = "1,2";
  loaded.SelMargin = "0,0,0,0";
  loaded.SelBasePoint = 4;
  loaded.SelVertical = c.Loaded[0];
  loaded.SelUnderline = c.Loaded[1];
  loaded.SelOverline = c.Loaded[2];
  loaded.SelSideLines = c.Loaded[3];
  WriteSettings(loaded);
  TForm1& form = Start();

  EXPECT_EQ(Writes(), c.Writes);
  CurrentSelection expected = loaded;
  expected.SelVertical = c.Stored[0];
  expected.SelUnderline = c.Stored[1];
  expected.SelOverline = c.Stored[2];
  expected.SelSideLines = c.Stored[3];
  EXPECT_EQ(form.Selection, expected);
  if (c.Writes > 0) {
    EXPECT_EQ(Saved(), expected);
  }
  const vcl::CheckBox* boxes[] = {&form.CheckBox1, &form.CheckBox2, &form.CheckBox3,
                                  &form.CheckBox4};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(boxes[i]->Checked(), c.Stored[i] == 1) << i;
  EXPECT_EQ(form.ComboBox1.Text(), "[0]");
  EXPECT_EQ(form.ComboBox2.Text(), Sjis(" 文字"));
  EXPECT_EQ(form.ComboBox3.Text(), "30");
  EXPECT_EQ(form.ComboBox4.Text(), "1,2");
  EXPECT_EQ(form.ComboBox6.Text(), "0,0,0,0");
  EXPECT_EQ(form.ComboBox5.ItemIndex(), 4);
}

INSTANTIATE_TEST_SUITE_P(Flags, StartFlagsTest,
                         ::testing::Values(FlagsCase{{0, 0, 0, 0}, 0, {0, 0, 0, 0}},
                                           FlagsCase{{1, 0, 0, 0}, 1, {1, 0, 0, 0}},
                                           FlagsCase{{0, 2, 0, 1}, 2, {0, 1, 0, 1}},
                                           FlagsCase{{1, -1, 1, 1}, 4, {1, 1, 1, 1}}));

// ---- Feedback synchronisation ----

TEST_F(PaletteTest, ATickWithoutAFeedbackFileDoesNothing) {
  Start();
  Tick();
  Tick();
  EXPECT_EQ(files_.Calls.OpenRead, 0);
  EXPECT_EQ(Writes(), 0);
}

// A tick that finds no change stats k208.ini and restarts its interval: one timer call.
// A typed key keeps the poll off while it saves and restarts it after: one timer call.
TEST_F(PaletteTest, AnIdleTickAndATypedKeyEachMakeOneTimerCall) {
  TForm1& form = Start();
  test::CountedTimers counted;
  const test::FileCalls before = files_.Calls;
  Tick();
  test::FileCalls polled = before;
  ++polled.Stamp;
  EXPECT_EQ(files_.Calls, polled);
  EXPECT_EQ(test::CountedTimers::Set.size() + test::CountedTimers::Killed.size(), 1u);
  Type(form.ComboBox2, L"x");
  EXPECT_EQ(Saved().SelText, "x");
  EXPECT_EQ(test::CountedTimers::Set.size() + test::CountedTimers::Killed.size(), 2u);
}

struct FeedbackStampCase {
  const char* Name;
  const char* Stamp;
  bool Adopted;
};

class FeedbackStampTest : public PaletteTest,
                          public ::testing::WithParamInterface<FeedbackStampCase> {};

TEST_P(FeedbackStampTest, RefreshesTheSizesAndAdoptsOnlyALaterStamp) {
  SettingsStore presets;
  presets.CharTypeList.Entries = {kType3};
  WritePresets(presets);
  TForm1& form = Start();
  const CurrentSelection before = form.Selection;
  Feedback feedback{GetParam().Stamp,
                    {Sjis("[3],W=1,H=1,D=0,(1),\"ＭＳ 明朝\",-,-"), Sjis("文字"), "30", "1", "4"}};
  feedback.Sizes[3] = kType3Sizes;
  WriteFeedback(feedback);
  now_ = kStart + 1;  // the moment of the tick

  Tick();
  EXPECT_EQ(form.ComboBox1.Item(1), kType3Refreshed);
  EXPECT_EQ(store_.CharTypeList.Entries[0], kType3) << "the list itself is never refreshed";
  if (GetParam().Adopted) {
    CurrentSelection expected = before;
    expected.SelCharType = feedback.Values[0];  // as the file holds it, not refreshed
    expected.SelText = feedback.Values[1];
    expected.SelAngle = "30";
    expected.SelVertical = 1;
    expected.SelBasePoint = 4;
    EXPECT_EQ(form.Selection, expected);
    EXPECT_EQ(Saved(), expected);
    EXPECT_EQ(form.ComboBox1.Text(), feedback.Values[0]);
    EXPECT_TRUE(form.CheckBox1.Checked());
    EXPECT_EQ(Writes(), 1) << "one take-over, one save";
    EXPECT_EQ(form.LastSaveTime, kStart + 1);
  } else {
    EXPECT_EQ(form.Selection, before);
    EXPECT_EQ(Writes(), 0);
    EXPECT_EQ(form.LastSaveTime, kStart);
  }

  const int writes = Writes();
  Tick();
  EXPECT_EQ(Writes(), writes) << "an unchanged file is not read again";
}

INSTANTIATE_TEST_SUITE_P(Stamps, FeedbackStampTest,
                         ::testing::Values(FeedbackStampCase{"Equal", "45000.5", false},
                                           FeedbackStampCase{"Later", "45000.50001", true},
                                           FeedbackStampCase{"Earlier", "45000.4", false},
                                           FeedbackStampCase{"NotANumber", "not a number", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct VerticalCase {
  int32_t Loaded;
  const char* Value;
  int Writes;  // during the tick
  bool Checked;
};

class VerticalTest : public PaletteTest, public ::testing::WithParamInterface<VerticalCase> {};

// One save, holding the whole take-over: never one with the new flag beside the old texts.
TEST_P(VerticalTest, AdoptionSetsCheckBox1AndSavesOnce) {
  const VerticalCase& c = GetParam();
  CurrentSelection loaded = Defaults();
  loaded.SelVertical = c.Loaded;
  WriteSettings(loaded);
  TForm1& form = Start();
  files_.Calls = {};
  WriteFeedback({"45001", {"[0]", "text", "90", c.Value, "0"}});
  Tick();
  EXPECT_EQ(Writes(), c.Writes);
  EXPECT_EQ(form.CheckBox1.Checked(), c.Checked);
  const CurrentSelection saved = Saved();
  EXPECT_EQ(saved.SelVertical, c.Checked ? 1 : 0);
  EXPECT_EQ(saved.SelText, "text") << "the last write holds the adopted values";
  EXPECT_EQ(saved.SelAngle, "90");
}

INSTANTIATE_TEST_SUITE_P(Values, VerticalTest,
                         ::testing::Values(VerticalCase{1, "1", 1, true},  // stays checked
                                           VerticalCase{0, "0", 1, false},
                                           VerticalCase{1, "0", 1, false},
                                           VerticalCase{0, "7", 1, true},
                                           VerticalCase{0, "x", 1, false}));

struct BasePointValueCase {
  const char* Value;
  int32_t Stored;
};

class AdoptedBasePointTest : public PaletteTest,
                             public ::testing::WithParamInterface<BasePointValueCase> {};

TEST_P(AdoptedBasePointTest, OutsideZeroToEightSelectsNothingAndStoresMinusOne) {
  TForm1& form = Start();
  WriteFeedback({"45001", {"", "", "", "0", GetParam().Value}});
  Tick();
  EXPECT_EQ(form.ComboBox5.ItemIndex(), GetParam().Stored);
  EXPECT_EQ(Saved().SelBasePoint, GetParam().Stored);
}

INSTANTIATE_TEST_SUITE_P(Values, AdoptedBasePointTest,
                         ::testing::Values(BasePointValueCase{"9", -1},
                                           BasePointValueCase{"-1", -1}, BasePointValueCase{"8", 8},
                                           BasePointValueCase{"abc", 0}));

TEST_F(PaletteTest, RefreshCharTypeCaptionsRebuildsTypesOneToTenOnly) {
  const std::string type0 = Sjis("[0],W=3.5,H=3.5,D=0.5,(2),\"ＭＳ 明朝\",-,太");
  const std::vector<std::string> charTypes = {kType3, type0, "[03],W=1", "[11],W=2"};
  TForm1& form = StartShowingCharType(charTypes, kType3);
  form.Feedback.CharTypeSizes[3] = kType3Sizes;

  form.RefreshCharTypeCaptions();
  const std::vector<std::string> expected = {kUnspecified, kType3Refreshed, type0,
                                             Sjis("[3],W=5,H=5,D=0.5,(3),\"ＭＳ ゴシック\",-,-"),
                                             "[11],W=2"};
  ASSERT_EQ(form.ComboBox1.ItemCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(form.ComboBox1.Item(i), expected[i]) << i;
  EXPECT_EQ(form.ComboBox1.Text(), kType3Refreshed);
  EXPECT_EQ(form.Selection.SelCharType, kType3) << "no handler ran";
  EXPECT_EQ(Writes(), 0);
  EXPECT_EQ(store_.CharTypeList.Entries, charTypes);
}

// The CAD reports new sizes now and then, the same ones at most runs; a refill after ＯＫ
// brings back the list's own texts, which the refresh right after it rebuilds again.
TEST_F(PaletteTest, RefreshCharTypeCaptionsFollowsEveryNewSizeAndTheRefillAfterOk) {
  const std::string type5 = Sjis("[5],W=2,H=2,D=0,(1),\"ＭＳ 明朝\",-,-");
  const std::vector<std::string> charTypes = {kType3, type5};
  TForm1& form = StartShowingCharType(charTypes, kType3);
  dialog_.OnOpen = [] { return true; };
  const auto rebuilt = [&](const std::string& entry) {
    return RefreshCharTypeEntry(entry, form.Feedback.CharTypeSizes);
  };
  const auto expectShown = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(form.ComboBox1.ItemCount(), 3);
    EXPECT_EQ(form.ComboBox1.Item(0), kUnspecified);
    EXPECT_EQ(form.ComboBox1.Item(1), rebuilt(kType3));
    EXPECT_EQ(form.ComboBox1.Item(2), rebuilt(type5));
    EXPECT_EQ(form.ComboBox1.Text(), rebuilt(kType3));
  };

  form.Feedback.CharTypeSizes[3] = kType3Sizes;
  form.RefreshCharTypeCaptions();
  EXPECT_EQ(form.ComboBox1.Item(1), kType3Refreshed);
  expectShown("first sizes");
  form.Feedback.CharTypeSizes[3] = {7, 8, 1.5, 4};
  form.RefreshCharTypeCaptions();
  expectShown("new sizes of type 3");
  form.Feedback.CharTypeSizes[5] = {2.5, 2.5, 0, 9};
  form.RefreshCharTypeCaptions();
  expectShown("new sizes of type 5");
  form.RefreshCharTypeCaptions();
  expectShown("the same sizes again");
  form.Button1.Click();
  expectShown("after ＯＫ");
  EXPECT_EQ(form.Selection.SelCharType, kType3) << "no handler ran";
  EXPECT_EQ(store_.CharTypeList.Entries, charTypes);
}

// ---- The settings button ----

class SettingsButtonTest : public PaletteTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SettingsButtonTest, KeepsTheTimerOffWhileOpenAndActsOnlyOnOk) {
  const bool accepted = GetParam();
  TForm1& form = StartShowingCharType({kType3}, kType3);
  form.Timer1.SetInterval(5000);
  bool timerWasOff = false;
  dialog_.OnOpen = [&] {
    timerWasOff = !form.Timer1.Enabled();
    store_.ScreenType = 1;
    store_.ImageWidth = 12.5;
    return accepted;
  };

  form.Button1.Click();
  EXPECT_TRUE(timerWasOff);
  EXPECT_TRUE(form.Timer1.Enabled());
  EXPECT_EQ(form.Timer1.Interval(), 1000u);
  EXPECT_EQ(form.ClientHeight(), accepted ? 129 : 43);
  EXPECT_EQ(Writes(), accepted ? 1 : 0);
  // Before any FeedbackFile the CAD's sizes are all 0.
  EXPECT_EQ(form.ComboBox1.Text(),
            accepted ? Sjis("[3],W=0,H=0,D=0,(0),\"ＭＳ ゴシック\",斜,-") : kType3);
  EXPECT_EQ(form.Selection.SelCharType, kType3);
}

INSTANTIATE_TEST_SUITE_P(OkOrCancel, SettingsButtonTest, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "Ok" : "Cancel");
});

RECT WorkArea() {
  RECT work{};
  EXPECT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  return work;
}

// Where the dialog stood while it was open: the timer's callback runs inside the modal
// loop, reads the dialog's rectangle and cancels it.
RECT OpenedDialogRect(TForm1& form, TForm2& dialog) {
  static TForm2* opened = nullptr;
  static RECT seen{};
  opened = &dialog;
  seen = RECT{-1, -1, -1, -1};
  SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) CALLBACK {
    KillTimer(nullptr, id);
    if (IsWindowVisible(opened->Handle())) GetWindowRect(opened->Handle(), &seen);
    SendMessageW(opened->Button2.Handle(), BM_CLICK, 0, 0);
  });
  form.Button1.Click();
  return seen;
}

// The dialog's window is made at its first opening; the PresetFile's position waits for
// it, and a palette closed before then keeps that position (or the design one).
TEST_F(PaletteTest, TheDialogMadeOnFirstOpeningStandsWhereThePresetFileSaid) {
  struct Case {
    bool presetFile;
    bool open;
    int left, top;
  };
  const Case cases[] = {{false, false, 190, 106}, {true, false, 300, 250}, {true, true, 300, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "preset file " << c.presetFile << ", open " << c.open);
    DeleteFileW(Wide(folder_.Path("k208z.dat")).c_str());
    if (c.presetFile) WritePresets(SettingsStore{}, {196, 102, 300, 250});
    TForm1& form = Start(false);
    TForm2 dialog(store_);
    dialog.FontFamilies = [] { return std::vector<std::string>{std::string(text::kDefaultFont)}; };
    form.UseSettingsDialog(dialog);
    EXPECT_EQ(dialog.Handle(), nullptr);
    if (c.open) {
      OpenedDialogRect(form, dialog);
      ASSERT_NE(dialog.Handle(), nullptr);
      EXPECT_EQ(GetWindow(dialog.Handle(), GW_OWNER), form.Handle());
      EXPECT_EQ(dialog.Left(), c.left);
      EXPECT_EQ(dialog.Top(), c.top);
    }
    form.FormClose();
    ReadPositions read{};
    SettingsStore scratch;
    ASSERT_EQ(LoadPresetFile(WinFiles(), folder_.Path("k208z.dat"), scratch, read),
              PresetLoad::Read);
    EXPECT_EQ(read[2], c.left);
    EXPECT_EQ(read[3], c.top);
    form_.reset();
  }
}

// A PresetFile written on a larger or a second monitor, or a monitor gone since the last
// opening: the dialog opens on the screen, size kept, and the close saves that place.
TEST_F(PaletteTest, TheDialogOpensOnTheScreenWhereverItsPositionWas) {
  const RECT work = WorkArea();
  WritePresets(SettingsStore{}, {196, 102, 5000, 5000});
  TForm1& form = Start(false);
  TForm2 dialog(store_);
  dialog.FontFamilies = [] { return std::vector<std::string>{std::string(text::kDefaultFont)}; };
  form.UseSettingsDialog(dialog);

  const RECT first = OpenedDialogRect(form, dialog);
  const LONG width = first.right - first.left, height = first.bottom - first.top;
  EXPECT_EQ(width, dialog.OuterWidth());
  EXPECT_EQ(first.left, work.right - width);
  EXPECT_EQ(first.top, work.bottom - height);

  dialog.SetPosition(work.left - 3000, work.top + 100);
  const RECT second = OpenedDialogRect(form, dialog);
  EXPECT_EQ(second.left, work.left);
  EXPECT_EQ(second.top, work.top + 100);

  // Partly off the screen with its title bar to grab: it opens exactly there.
  dialog.SetPosition(work.left - 20, work.top + 50);
  const RECT third = OpenedDialogRect(form, dialog);
  EXPECT_EQ(third.left, work.left - 20);
  EXPECT_EQ(third.top, work.top + 50);

  form.FormClose();
  ReadPositions read{};
  SettingsStore scratch;
  ASSERT_EQ(LoadPresetFile(WinFiles(), folder_.Path("k208z.dat"), scratch, read),
            PresetLoad::Read);
  EXPECT_EQ(read[2], work.left - 20);
  EXPECT_EQ(read[3], work.top + 50);
}

// The system has no window to give while the dialog is made at its first opening: the
// click ends in the error (the error box, through the button's event), polling goes on,
// and the next opening makes the dialog whole rather than showing what was made of it.
TEST_F(PaletteTest, ADialogThatCouldNotBeMadeIsMadeWholeAtTheNextOpening) {
  TForm1& form = Start(false);
  TForm2 dialog(store_);
  dialog.FontFamilies = [] { return std::vector<std::string>{std::string(text::kDefaultFont)}; };
  form.UseSettingsDialog(dialog);
  {
    test::RefusedWindows refused([](const std::wstring&, const std::wstring& caption) {
      return caption == L"キャンセル(&N)";
    });
    // Closes a dialog that opens all the same, so that the click returns.
    static TForm2* opened = nullptr;
    opened = &dialog;
    const UINT_PTR closer = SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) CALLBACK {
      KillTimer(nullptr, id);
      if (opened->Handle()) PostMessageW(opened->Handle(), WM_CLOSE, 0, 0);
    });
    EXPECT_THROW(form.Button1Click(), std::runtime_error);
    KillTimer(nullptr, closer);
    EXPECT_EQ(refused.Refused(), 1);
  }
  // A dialog that opened half made could not be closed by its キャンセル below.
  ASSERT_EQ(dialog.Handle(), nullptr);
  EXPECT_TRUE(form.Timer1.Enabled());
  EXPECT_EQ(form.Timer1.Interval(), 1000u);

  const RECT shown = OpenedDialogRect(form, dialog);
  EXPECT_EQ(shown.right - shown.left, dialog.OuterWidth());
  EXPECT_EQ(GetWindow(dialog.Handle(), GW_OWNER), form.Handle());
  EXPECT_EQ(dialog.PageControl1.PageCount(), 6);
  EXPECT_EQ(dialog.RadioGroup1.ItemCount(), 2);
  EXPECT_EQ(dialog.ComboBox1.ItemCount(), 11);
  EXPECT_NE(dialog.Button2.Handle(), nullptr);
  EXPECT_FALSE(dialog.Accepted);
}

// After ＯＫ the column is narrower than the row: a palette that stood mostly off the
// left edge would have no title bar left on the screen.
TEST_F(PaletteTest, ANarrowerLayoutAfterOkKeepsThePaletteWhereTheUserCanReachIt) {
  const RECT work = WorkArea();
  struct Case {
    int left;
    int expected;
  };
  const Case cases[] = {{work.left - 700, work.left}, {work.left - 100, work.left - 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    WritePresets(SettingsStore{}, {c.left, work.top + 300, 500, 400});
    TForm1& form = Start();
    ASSERT_EQ(form.Left(), c.left) << "a row shows enough of its title bar there";
    dialog_.OnOpen = [this] {
      store_.ScreenType = 1;
      return true;
    };
    form.Button1.Click();
    ASSERT_EQ(form.ClientWidth(), 417);
    EXPECT_EQ(form.Left(), c.expected);
    EXPECT_EQ(form.Top(), work.top + 300);
    form_.reset();
  }
}

// The real dialog, driven as a user would while it runs modally: the clicks and keys are
// queued before the button opens it.
TEST_F(PaletteTest, TheRealDialogSwitchesTheLayoutOnOkAndChangesNothingOnEsc) {
  SettingsStore presets;
  presets.TextList.Entries = {"abc"};
  WritePresets(presets);
  CurrentSelection loaded = Defaults();
  loaded.SelText = "typed";
  loaded.SelAngle = "30";
  WriteSettings(loaded);
  TForm1& form = Start();
  TForm2 dialog(store_);
  dialog.FontFamilies = [] { return std::vector<std::string>{std::string(text::kDefaultFont)}; };
  dialog.Create(form.Handle());
  form.UseSettingsDialog(dialog);
  const int left = form.Left(), top = form.Top();
  auto shownTexts = [&] {
    return std::array<std::string, 5>{form.ComboBox1.Text(), form.ComboBox2.Text(),
                                      form.ComboBox3.Text(), form.ComboBox4.Text(),
                                      form.ComboBox6.Text()};
  };
  const auto before = shownTexts();
  ASSERT_EQ(form.ClientWidth(), 1003);
  ASSERT_EQ(form.ClientHeight(), 43);

  PostMessageW(dialog.RadioGroup1.ItemHandle(1), BM_CLICK, 0, 0);
  PostMessageW(dialog.Button1.Handle(), BM_CLICK, 0, 0);
  form.Button1.Click();
  EXPECT_TRUE(dialog.Accepted);
  EXPECT_EQ(dialog.InitialText, "typed");
  EXPECT_EQ(store_.ScreenType, 1);
  EXPECT_EQ(form.ClientWidth(), 417);
  EXPECT_EQ(form.ClientHeight(), 129);
  EXPECT_EQ(form.Left(), left);
  EXPECT_EQ(form.Top(), top);
  EXPECT_EQ(shownTexts(), before);
  EXPECT_EQ(Saved().SelText, "typed");
  EXPECT_TRUE(form.Timer1.Enabled());
  EXPECT_EQ(form.Timer1.Interval(), 1000u);

  const int writes = Writes();
  PostMessageW(dialog.RadioGroup1.ItemHandle(0), BM_CLICK, 0, 0);
  PostMessageW(dialog.Edit12.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  form.Button1.Click();
  EXPECT_FALSE(dialog.Accepted);
  EXPECT_EQ(store_.ScreenType, 1);
  EXPECT_EQ(form.ClientHeight(), 129);
  EXPECT_EQ(Writes(), writes);
  EXPECT_TRUE(form.Timer1.Enabled());
  EXPECT_EQ(form.Timer1.Interval(), 1000u);
}

// ---- Shut-down and the guard ----

enum class CloseBy { Button2, CloseMessage, SystemMenu, EndOfSession };

std::string CloseByName(CloseBy way) {
  switch (way) {
    case CloseBy::Button2:
      return "Button2";
    case CloseBy::CloseMessage:
      return "CloseMessage";
    case CloseBy::SystemMenu:
      return "SystemMenu";
    case CloseBy::EndOfSession:
      return "EndOfSession";
  }
  return "?";
}

class CloseTest : public PaletteTest, public ::testing::WithParamInterface<CloseBy> {};

TEST_P(CloseTest, EveryWayOfClosingSavesThePresetsOnceAndClearsTheLists) {
  SettingsStore presets;
  presets.ScreenType = 1;
  presets.TextList.Entries = {"a", "", "c"};
  presets.MarginList.Entries = {"1,1,1,1"};
  WritePresets(presets, {250, 150, 40, 30});
  TForm1& form = Start();
  EXPECT_EQ(dialog_.Window.Left(), 40);
  EXPECT_EQ(dialog_.Window.Top(), 30);
  form.SetPosition(260, 160);
  files_.Calls = {};

  switch (GetParam()) {
    case CloseBy::Button2:
      form.Button2.Click();
      break;
    case CloseBy::CloseMessage:
      PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
      break;
    case CloseBy::SystemMenu:  // also the close box and Alt+F4
      PostMessageW(form.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case CloseBy::EndOfSession:
      form.IsMainForm = true;  // only a main form ends with the session
      SendMessageW(form.Handle(), WM_ENDSESSION, TRUE, 0);
      form.IsMainForm = false;  // so that destroying it later ends no message loop
      break;
  }
  vcl::ProcessPendingMessages();

  EXPECT_FALSE(form.Timer1.Enabled());
  EXPECT_EQ(Writes(), 1);
  SettingsStore read;
  ReadPositions positions{};
  ASSERT_EQ(LoadPresetFile(WinFiles(), folder_.Path("k208z.dat"), read, positions),
            PresetLoad::Read);
  EXPECT_EQ(positions, (ReadPositions{260, 160, 40, 30}));
  EXPECT_EQ(read.ScreenType, 1);
  EXPECT_EQ(read.TextList, presets.TextList);
  EXPECT_EQ(read.MarginList, presets.MarginList);
  EXPECT_EQ(store_.TextList.Count(), 0);
  EXPECT_EQ(store_.ScreenType, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
                         ::testing::Values(CloseBy::Button2, CloseBy::CloseMessage,
                                           CloseBy::SystemMenu, CloseBy::EndOfSession),
                         [](const auto& info) { return CloseByName(info.param); });

// A PresetFile that another process held all through the start was never read: the
// palette starts from the defaults, and its close keeps the file unless an ＯＫ has given
// the lists content since. Any other failure to open it is no reason to keep it.
TEST_F(PaletteTest, APresetFileNotReadAtStartIsOverwrittenOnlyByListsTheUserGave) {
  SettingsStore presets;
  presets.ScreenType = 1;
  presets.TextList.Entries = {"saved"};
  enum class Open { Held, Refused };
  struct Case {
    const char* name;
    Open open;
    std::function<void(SettingsStore&)> ok;  // what an ＯＫ copies into the store; unset: none
    bool written;
    std::vector<std::string> texts;  // TextList written
  };
  const Case cases[] = {
      {"held, closed at once", Open::Held, nullptr, false, {}},
      {"held, ＯＫ with layout and options only", Open::Held,
       [](SettingsStore& s) {
         s.ScreenType = 1;
         s.ImageWidth = 12.5;
       },
       false, {}},
      {"held, ＯＫ with a text", Open::Held, [](SettingsStore& s) { s.TextList.Entries = {"new"}; },
       true, {"new"}},
      // No access, a placeholder of a file kept online: as unread as a held one.
      {"refused otherwise, closed at once", Open::Refused, nullptr, false, {}},
      {"refused otherwise, ＯＫ with a text", Open::Refused,
       [](SettingsStore& s) { s.TextList.Entries = {"new"}; }, true, {"new"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WritePresets(presets, {250, 150, 40, 30});
    const std::string bytes = test::ReadFileBytes(folder_.Path("k208z.dat"));
    std::filesystem::remove(folder_.Path("k208.dat"));  // an ＯＫ wrote it: only one file held
    files_.HoldOpenRead = c.open == Open::Held ? 1000 : 0;
    files_.RefuseOpenRead = c.open == Open::Refused;
    dialog_.Window.SetPosition(500, 400);
    heldFor_ = {};
    TForm1& form = Start();
    files_.HoldOpenRead = 0;
    files_.RefuseOpenRead = false;
    EXPECT_EQ(heldFor_, std::chrono::milliseconds(c.open == Open::Held ? 3000 : 0));
    EXPECT_EQ(form.Left(), 196) << "the design position";
    EXPECT_EQ(store_.TextList.Count(), 0);
    if (c.ok) {
      dialog_.OnOpen = [&] {
        c.ok(store_);
        return true;
      };
      form.Button1.Click();
    }
    form.Button2.Click();
    vcl::ProcessPendingMessages();

    if (!c.written) {
      EXPECT_EQ(test::ReadFileBytes(folder_.Path("k208z.dat")), bytes);
      continue;
    }
    SettingsStore read;
    ReadPositions positions{};
    ASSERT_EQ(LoadPresetFile(WinFiles(), folder_.Path("k208z.dat"), read, positions),
              PresetLoad::Read);
    EXPECT_EQ(positions, (ReadPositions{196, 102, 500, 400})) << "where this run had them";
    EXPECT_EQ(read.TextList.Entries, c.texts);
  }
}

TEST_F(PaletteTest, ClosedWhileMinimisedItSavesWhereItWillReturnTo) {
  TForm1& form = Start();
  form.SetPosition(260, 160);
  // Shown, so under another caption: the guard of tests running beside this one counts
  // visible windows with the title.
  form.SetText("minimised palette");
  ShowWindow(form.Handle(), SW_SHOWMINNOACTIVE);
  ASSERT_TRUE(IsIconic(form.Handle()));
  PostMessageW(form.Handle(), WM_CLOSE, 0, 0);
  vcl::ProcessPendingMessages();
  SettingsStore read;
  ReadPositions positions{};
  ASSERT_EQ(LoadPresetFile(WinFiles(), folder_.Path("k208z.dat"), read, positions),
            PresetLoad::Read);
  EXPECT_EQ(positions[0], 260);
  EXPECT_EQ(positions[1], 160);
}

TEST_F(PaletteTest, ASecondInstanceClosesAtOnceTouchingNoFile) {
  WriteSettings(Defaults());
  WritePresets(SettingsStore{});
  const std::string settings = test::ReadFileBytes(folder_.Path("k208.dat"));
  const std::string presets = test::ReadFileBytes(folder_.Path("k208z.dat"));
  others_ = 1;
  TForm1& form = Start();
  EXPECT_EQ(form.TwinCount, 2);
  vcl::ProcessPendingMessages();  // the close it asked for

  EXPECT_EQ(files_.Calls, test::FileCalls{});
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"k208.dat", "k208z.dat"}));
  EXPECT_EQ(test::ReadFileBytes(folder_.Path("k208.dat")), settings);
  EXPECT_EQ(test::ReadFileBytes(folder_.Path("k208z.dat")), presets);
  EXPECT_FALSE(form.Timer1.Enabled());
  EXPECT_FALSE(form.Visible());
}

}  // namespace
}  // namespace k208
