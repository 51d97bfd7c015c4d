// The builder over a small layout of the test's own: every row in its parent with what it
// holds, the handlers connected, and a build that fails undone whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Cp932.h"
#include "resources/Layout.h"
#include "tests/support/RefusedWindows.h"
#include "vcl/Builder.h"

namespace k208::vcl {
namespace {

using layout::Kind;

// Builds a real window from constant tables and checks the result through window calls and the
// form's members. The layout gives the rows to create, and the bindings tie a row's name to a
// member of this form and, where there is one, to its handler. Handlers pass through a wrap
// supplied by the fixture, which counts them before they run. The same tables serve for the
// failing build, where one window is refused and a second build must succeed on the same form and
// builder.
struct SmallForm : Form {
  Panel Panel1;
  Button Button1;
  DropDownList List1;
  RadioGroup Radio1;
  ListBox ListBox1;
  CheckBox Check1;

  std::vector<const Control*> senders;
  int checks = 0;
  // One handler takes the sender and the other takes nothing, so both forms a binding accepts are
  // used.
  void Button1Click(const Control& sender) { senders.push_back(&sender); }
  void Check1Click() { ++checks; }
};

constexpr std::wstring_view kItems[] = {L"一", L"二", L"三"};

// The colour is a COLORREF, with red in the lowest byte: red 0xFF, green 0xC0, blue 0.
constexpr layout::FormSpec kSmallForm{10, 20, 320, 200, false, 0x00C0FF};

// Panel1 stands before the rows that name it as parent, and their positions count from the panel's
// corner. Check1 must stay last: the failure test refuses it by its caption, so that all other
// rows exist by then.
constexpr layout::ControlSpec kSmallLayout[] = {
    {"Panel1", Kind::Panel, "", 0, 0, 200, 100, L""},
    {"Label1", Kind::Label, "Panel1", 4, 4, 50, 13, L"見出し"},
    {"Button1", Kind::Button, "Panel1", 4, 20, 60, 25, L"押す", 7},
    {"List1", Kind::DropDownList, "Panel1", 70, 20, 80, 21, L"", 0, {kItems}},
    {"Radio1", Kind::RadioGroup, "", 0, 100, 200, 40, L"選ぶ", 0, {kItems, 3}},
    {"ListBox1", Kind::ListBox, "", 200, 0, 100, 80, L"", 0, {.ScrollWidth = 300}},
    {"Check1", Kind::CheckBox, "", 200, 90, 80, 17, L"最後"},
};

#define BIND(...) K208_BIND(SmallForm, __VA_ARGS__)
// Label1 has no binding, so the form has no member for it and it is reached only through
// builder.Find.
constexpr Binding<SmallForm> kSmallBindings[] = {
    BIND(Panel1), BIND(Button1, Button1Click), BIND(List1),
    BIND(Radio1), BIND(ListBox1),              BIND(Check1, Check1Click),
};
#undef BIND

class BuilderTest : public ::testing::Test {
 protected:
  void Build() {
    // The tables are template arguments and therefore have to be constexpr. The wrap moves each
    // handler into the lambda it returns, because that lambda runs long after Build has ended.
    builder.Build<kSmallLayout, kSmallBindings>(form, kSmallForm, "small", nullptr,
                                                [this](Event handler) {
                                                  return [this, handler = std::move(handler)] {
                                                    ++wrapped;
                                                    handler();
                                                  };
                                                });
  }
  SmallForm form;
  Builder builder;
  int wrapped = 0;
};

TEST_F(BuilderTest, EveryRowStandsInItsParentWithWhatItHolds) {
  Build();
  EXPECT_EQ(form.Text(), "small");
  EXPECT_EQ(form.ClientWidth(), 320);
  EXPECT_EQ(form.ClientHeight(), 200);
  // The panel's row gives no colour; the one expected is the form's.
  EXPECT_EQ(form.Panel1.Color(), static_cast<COLORREF>(0x00C0FF));
  for (const layout::ControlSpec& row : kSmallLayout) {
    SCOPED_TRACE(std::string(row.Name));
    Control* control = builder.Find(row.Name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Name, row.Name);
    EXPECT_EQ(control->Tag, row.Tag);
    const HWND parent = row.Parent.empty() ? form.Handle() : builder.Find(row.Parent)->Handle();
    EXPECT_EQ(GetParent(control->Handle()), parent);
    EXPECT_EQ(control->GetBounds(), (Bounds{row.Left, row.Top, row.Width, row.Height}));
  }
  EXPECT_EQ(builder.Find("Button1"), &form.Button1);
  EXPECT_EQ(builder.Find("Label1")->Text(), Narrow(L"見出し"));  // the builder's own label
  EXPECT_EQ(builder.Find("Nothing"), nullptr);

  ASSERT_EQ(form.List1.ItemCount(), 3);
  EXPECT_EQ(form.List1.Item(2), Narrow(L"三"));
  EXPECT_EQ(form.List1.ItemIndex(), 0);
  ASSERT_EQ(form.Radio1.ItemCount(), 3);
  EXPECT_EQ(form.Radio1.ItemIndex(), 0);
  EXPECT_TRUE(GetWindowLongW(form.ListBox1.Handle(), GWL_STYLE) & WS_HSCROLL);
  form.ListBox1.SetItems({"a", "b"});
  // Read after SetItems, so filling the list must leave the scroll width of 300 from the row in
  // place.
  EXPECT_EQ(SendMessageW(form.ListBox1.Handle(), LB_GETHORIZONTALEXTENT, 0, 0), 300);
}

TEST_F(BuilderTest, HandlersRunThroughTheWrapWithTheirSender) {
  Build();
  form.Button1.Click();
  SendMessageW(form.Check1.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(form.senders, std::vector<const Control*>{&form.Button1});
  EXPECT_EQ(form.checks, 1);
  // One run for the button and one for the check box; a handler connected past the wrap would
  // leave this lower.
  EXPECT_EQ(wrapped, 2);
}

// As when the system runs out of windows half way: nothing of the window stays, and the
// next build makes it whole, not twice over.
TEST_F(BuilderTest, ABuildThatFailsLeavesNoWindowAndTheNextIsWhole) {
  // Counting the thread's windows also catches those that no member of the form holds, such as the
  // label.
  const int before = test::ThreadWindowCount();
  {
    // The refusal lasts only for this block, so the second Build below can create Check1.
    test::RefusedWindows refused(
        [](const std::wstring&, const std::wstring& caption) { return caption == L"最後"; });
    EXPECT_THROW(Build(), std::runtime_error);
  }
  EXPECT_EQ(test::ThreadWindowCount(), before);
  EXPECT_EQ(form.Handle(), nullptr);
  for (const Control* control :
       std::initializer_list<const Control*>{&form.Panel1, &form.Button1, &form.List1,
                                             &form.Radio1, &form.ListBox1, &form.Check1})
    EXPECT_EQ(control->Handle(), nullptr) << control->Name;
  EXPECT_EQ(builder.Find("Label1"), nullptr);

  Build();
  EXPECT_NE(form.Check1.Handle(), nullptr);
  // Items left over from the failed build would make this 6 instead of 3.
  EXPECT_EQ(form.List1.ItemCount(), 3);
  EXPECT_EQ(form.Radio1.ItemCount(), 3);
  form.Button1.Click();
  // A handler connected twice would have recorded two senders for the one click.
  EXPECT_EQ(form.senders.size(), 1u);
}

}  // namespace
}  // namespace k208::vcl
