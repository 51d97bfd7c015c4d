// The loops' part in what the windows do: a form's filter chain sees its messages before
// the dialog keys, timers keep their rules with one system call per restart, nothing a
// handler throws crosses a window procedure, and a paste reads no further than the
// clipboard's block.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/CountedTimers.h"
#include "vcl/ComboBox.h"
#include "vcl/Form.h"
#include "vcl/Timer.h"

namespace k208::vcl {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Runs the loop, waiting for messages, until done() or the time is up; false then.
bool PumpUntil(const std::function<bool()>& done, milliseconds most = milliseconds(5000)) {
  const auto end = Clock::now() + most;
  while (!done()) {
    if (Clock::now() >= end) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    ProcessPendingMessages();
  }
  return true;
}

// Runs the loop for a while, whatever comes.
void PumpFor(milliseconds time) {
  PumpUntil([] { return false; }, time);
}

// ---- Filters ----

class Recorder : public MessageFilter {
 public:
  explicit Recorder(UINT taken) : taken_(taken) {}
  std::vector<UINT> Seen;
  bool PreTranslateMessage(const MSG& msg) override {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
    Seen.push_back(msg.message);
    return msg.message == taken_;
  }

 private:
  UINT taken_;
};

TEST(MessageFilter, SeesItsOwnFormsMessagesFirstAndWhatItTakesGoesNoFurther) {
  Form form, other;
  form.CreateForm(L"filtered", 0, 0, 200, 100, {});
  other.CreateForm(L"other", 0, 0, 200, 100, {});
  ComboBox box;
  box.Create(form.Handle(), {10, 10, 120, 21});
  Recorder takesChars(WM_CHAR), after(0), ofOther(0);
  form.AddMessageFilter(takesChars);
  form.AddMessageFilter(after);
  other.AddMessageFilter(ofOther);
  {
    Recorder gone(0);
    form.AddMessageFilter(gone);
  }  // a filter destroyed leaves the chain

  PostMessageW(box.EditHandle(), WM_KEYDOWN, VK_F5, 0);  // a key that makes no character
  PostMessageW(box.EditHandle(), WM_CHAR, L'a', 0);
  ProcessPendingMessages();
  EXPECT_EQ(takesChars.Seen, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
  EXPECT_EQ(after.Seen, (std::vector<UINT>{WM_KEYDOWN}));
  EXPECT_TRUE(ofOther.Seen.empty());
  EXPECT_EQ(box.Text(), "") << "the character taken never reached the field";

  form.RemoveMessageFilter(takesChars);
  PostMessageW(box.EditHandle(), WM_CHAR, L'a', 0);
  ProcessPendingMessages();
  EXPECT_EQ(box.Text(), "a");
}

// ---- Timers ----

class TimerTest : public ::testing::Test {
 protected:
  TimerTest() {
    form_.CreateForm(L"timed", 0, 0, 200, 100, {});
    timer_.OnTimer = [this] { ticks_.push_back(Clock::now()); };
  }

  bool NextTick() {
    const size_t seen = ticks_.size();
    return PumpUntil([&] { return ticks_.size() > seen; });
  }

  static size_t Sets() { return test::CountedTimers::Set.size(); }
  static size_t Kills() { return test::CountedTimers::Killed.size(); }

  std::optional<test::CountedTimers> counted_{std::in_place};
  Form form_;
  Timer timer_{form_};
  std::vector<Clock::time_point> ticks_;
};

constexpr milliseconds kInterval(200);
// Timers are counted in the system's ticks: a tick may come this much before its time.
constexpr milliseconds kSlack(20);

TEST_F(TimerTest, AChangePushesTheNextTickBackAFullIntervalAndNoTickRunsBesideIt) {
  timer_.SetInterval(static_cast<UINT>(kInterval.count()));
  timer_.SetEnabled(true);
  ASSERT_TRUE(NextTick());

  // Half an interval on, a change: the tick that was due half an interval later waits.
  PumpFor(kInterval / 2);
  const size_t before = ticks_.size();
  Clock::time_point changed;
  {
    Timer::Held held(timer_);
    // A loop inside the change (an error box's) sees the due ticks, which do not run.
    PumpFor(kInterval * 3 / 2);
    EXPECT_EQ(ticks_.size(), before);
    changed = Clock::now();
  }
  ASSERT_TRUE(NextTick());
  EXPECT_GE(ticks_.back() - changed, kInterval - kSlack);
}

TEST_F(TimerTest, RestartsWithOneCallAndCallsNothingForWhatIsSoAlready) {
  timer_.SetInterval(1000);
  timer_.SetEnabled(true);
  EXPECT_EQ(Sets(), 1u);
  { Timer::Held held(timer_); }
  EXPECT_EQ(Sets(), 2u);
  timer_.SetEnabled(true);
  timer_.SetInterval(1000);
  EXPECT_EQ(Sets(), 2u);
  EXPECT_EQ(Kills(), 0u);
  timer_.SetEnabled(false);
  timer_.SetEnabled(false);
  timer_.SetInterval(500);  // remembered for the next enabling
  EXPECT_EQ(Kills(), 1u);
  EXPECT_EQ(Sets(), 2u);
}

TEST_F(TimerTest, ATimerTheSystemRefusedIsSetAgainAfterTheNextMessage) {
  counted_.reset();
  counted_.emplace(1);  // the first SetTimer refused
  timer_.SetInterval(50);
  timer_.SetEnabled(true);
  EXPECT_EQ(Sets(), 1u);
  PostMessageW(form_.Handle(), WM_NULL, 0, 0);
  ProcessPendingMessages();
  EXPECT_EQ(Sets(), 2u);
  EXPECT_TRUE(NextTick()) << "polling goes on";
  EXPECT_EQ(Sets(), 2u);
}

// ---- What a handler throws ----

// Closes each message box as soon as it is shown, counting them.
struct BoxCloser {
  static inline int Shown = 0;
  static inline HHOOK hook = nullptr;
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
      wchar_t name[16] = L"";
      GetClassNameW(reinterpret_cast<HWND>(wParam), name, 16);
      if (std::wstring(name) == L"#32770") {
        ++Shown;
        PostMessageW(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDOK, 0);
      }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
  }
  BoxCloser() {
    Shown = 0;
    hook = SetWindowsHookExW(WH_CBT, &Hook, nullptr, GetCurrentThreadId());
  }
  ~BoxCloser() { UnhookWindowsHookEx(hook); }
};

class Throwing : public Form {
 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_APP) throw std::runtime_error("thrown in a window procedure");
    return Form::WndProc(msg, wParam, lParam);
  }
};

class ThrowingFilter : public MessageFilter {
 public:
  bool PreTranslateMessage(const MSG& msg) override {
    if (msg.message == WM_APP + 1) throw std::runtime_error("thrown in a filter");
    return false;
  }
};

TEST(Uncaught, WhatAWindowProcedureOrAFilterThrowsIsShownAndTheLoopGoesOn) {
  BoxCloser closer;
  ASSERT_NE(BoxCloser::hook, nullptr);
  Throwing form;
  form.CreateForm(L"throwing", 0, 0, 200, 100, {});
  ThrowingFilter filter;
  form.AddMessageFilter(filter);
  SendMessageW(form.Handle(), WM_APP, 0, 0);
  EXPECT_EQ(BoxCloser::Shown, 1);
  PostMessageW(form.Handle(), WM_APP + 1, 0, 0);
  ProcessPendingMessages();
  EXPECT_EQ(BoxCloser::Shown, 2);
  EXPECT_TRUE(IsWindow(form.Handle()));
}

// ---- The clipboard ----

TEST(Paste, ReadsNoFurtherThanTheClipboardBlockWithoutItsNul) {
  Form form;
  form.CreateForm(L"paste", 0, 0, 200, 100, {});
  ComboBox box;
  box.Create(form.Handle(), {10, 10, 150, 21});
  // Another program's text with no NUL in its block, followed in memory by whatever.
  const std::wstring text(37, L'p');
  ASSERT_TRUE(OpenClipboard(form.Handle()));
  EmptyClipboard();
  HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, text.size() * sizeof(wchar_t));
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(GlobalSize(data), text.size() * sizeof(wchar_t));
  text.copy(static_cast<wchar_t*>(GlobalLock(data)), text.size());
  GlobalUnlock(data);
  SetClipboardData(CF_UNICODETEXT, data);
  CloseClipboard();
  SendMessageW(box.EditHandle(), WM_PASTE, 0, 0);
  // Wine's clipboard ends such a text in its last unit; Windows hands the block over.
  const std::string pasted = box.Text();
  EXPECT_GE(pasted.size(), text.size() - 1);
  EXPECT_EQ(pasted, std::string(std::min(pasted.size(), text.size()), 'p'));
}

}  // namespace
}  // namespace k208::vcl
