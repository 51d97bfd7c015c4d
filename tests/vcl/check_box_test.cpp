// What notifies: a check box's setters, the silent one and the one named for running
// OnClick, beside the user's click.
#include <gtest/gtest.h>
#include <windows.h>

#include "vcl/CheckBox.h"
#include "vcl/Form.h"

namespace k208::vcl {
namespace {

// Puts a real check box on a form and counts the runs of OnClick, to tell the ways of changing its
// state that notify from the one that does not.
class CheckBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.CreateForm(L"check box", 0, 0, 200, 100, {});
    box.Create(form.Handle(), {0, 0, 80, 17}, L"box");
    box.OnClick = [this] { ++clicks; };
  }
  Form form;
  CheckBox box;
  int clicks = 0;
};

TEST_F(CheckBoxTest, SetCheckedRunsNothing) {
  box.SetChecked(true);
  EXPECT_TRUE(box.Checked());
  box.SetChecked(false);
  EXPECT_FALSE(box.Checked());
  EXPECT_EQ(clicks, 0);
}

TEST_F(CheckBoxTest, SetCheckedAndNotifyRunsOnClickAtEachChangeOnly) {
  struct Step {
    bool set;
    int clicksAfter;
  };
  // The box starts unchecked, so the first false changes nothing; the count rises only where a
  // value differs from the one before it.
  const Step steps[] = {{false, 0}, {true, 1}, {true, 1}, {false, 2}, {false, 2}};
  for (const Step& step : steps) {
    box.SetCheckedAndNotify(step.set);
    EXPECT_EQ(box.Checked(), step.set);
    EXPECT_EQ(clicks, step.clicksAfter);
  }
}

TEST_F(CheckBoxTest, TheUsersClickRunsOnClickWithTheNewState) {
  bool seen = false;
  // Replaces the fixture's handler, so it must count for itself. Checked() is read inside the call
  // to prove that the state changes before OnClick runs.
  box.OnClick = [&] {
    ++clicks;
    seen = box.Checked();
  };
  SendMessageW(box.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace k208::vcl
