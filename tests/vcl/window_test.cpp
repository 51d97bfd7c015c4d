// A window of the layer's own class is its object's from its first message, and a window
// that cannot be made is an error, not a control without a handle.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/RefusedWindows.h"
#include "tests/vcl/TestTraits.h"
#include "vcl/Button.h"
#include "vcl/Form.h"
#include "vcl/RadioGroup.h"

namespace k208::vcl {
namespace {

// What a window's own procedure saw, and whether the object knew its window by then.
struct Seen {
  std::vector<UINT> Messages;
  bool BoundAtCreate = false;
};

// Base must be a Control with a virtual WndProc. Each message is noted before Base handles it, so
// the list keeps the order of arrival even if handling one message sends another.
template <typename Base>
class Recording : public Base {
 public:
  Seen seen;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    seen.Messages.push_back(msg);
    // Checked before Base sees WM_CREATE, so the handle and the lookup from window to object must
    // already have been set up by an earlier message.
    if (msg == WM_CREATE)
      seen.BoundAtCreate = this->Handle() && Control::FromHandle(this->Handle()) == this;
    return Base::WndProc(msg, wParam, lParam);
  }
};

bool Saw(const Seen& seen, UINT msg) {
  return std::find(seen.Messages.begin(), seen.Messages.end(), msg) != seen.Messages.end();
}

TEST(Window, AFormAndAPanelSeeTheirCreationMessagesBoundToTheirObject) {
  Recording<Form> form;
  form.CreateForm(L"created", 0, 0, 200, 100, {});
  Recording<Panel> panel;
  panel.Create(form.Handle(), {0, 0, 50, 50});
  for (const Seen* seen : {&form.seen, &panel.seen}) {
    ASSERT_FALSE(seen->Messages.empty());
    // Windows can send a top-level window WM_GETMINMAXINFO ahead of WM_NCCREATE. The object must
    // not be handed it: WM_NCCREATE is the first message it may see.
    EXPECT_EQ(seen->Messages.front(), static_cast<UINT>(WM_NCCREATE));
    EXPECT_TRUE(Saw(*seen, WM_CREATE));
    EXPECT_TRUE(seen->BoundAtCreate);
  }
}

TEST(Window, AWindowThatCannotBeMadeThrowsAndLeavesNoHandle) {
  Form parent;
  parent.CreateForm(L"parent", 0, 0, 300, 200, {});
  Form form;
  Panel panel;
  Button button;
  RadioGroup group;
  struct Case {
    const char* name;
    std::wstring refusedClass, refusedCaption;
    std::function<void()> make;
    const Control* made;
  };
  // The parent is made before any refusal is in force. A null `made` skips the handle check: in
  // the radio group only the item captioned "second" is refused, after "first" has been let
  // through.
  const Case cases[] = {
      {"form", test::kWindowClass, L"refused form",
       [&] { form.CreateForm(L"refused form", 0, 0, 100, 100, {}); }, &form},
      {"panel of the layer's class", test::kWindowClass, L"",
       [&] { panel.Create(parent.Handle(), {0, 0, 10, 10}); }, &panel},
      {"button", L"Button", L"refused",
       [&] { button.Create(parent.Handle(), {0, 0, 10, 10}, L"refused"); }, &button},
      {"a radio group's item", L"Button", L"second",
       [&] {
         group.Create(parent.Handle(), {0, 0, 100, 40}, L"group", {L"first", L"second"}, 2);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Window class names ignore case, so they are compared that way. The caption must match
    // exactly, which singles out one window among several of the same class.
    test::RefusedWindows refused([&](const std::wstring& class_, const std::wstring& caption) {
      return _wcsicmp(class_.c_str(), c.refusedClass.c_str()) == 0 && caption == c.refusedCaption;
    });
    EXPECT_THROW(c.make(), std::runtime_error);
    // A count of 0 would mean the exception had another cause, and 2 that creation was tried again
    // after the refusal.
    EXPECT_EQ(refused.Refused(), 1);
    if (c.made) {
      EXPECT_EQ(c.made->Handle(), nullptr);
    }
  }
}

}  // namespace
}  // namespace k208::vcl
