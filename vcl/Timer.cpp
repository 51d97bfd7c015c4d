#include "vcl/Timer.h"

#include <algorithm>
#include <vector>

#include "vcl/Form.h"

namespace k208::vcl {
namespace {
UINT_PTR nextTimerId = 1;
std::vector<Timer*> refused;  // timers to set again after the next message
}  // namespace

TimerCalls& SystemTimerCalls() {
  static TimerCalls calls;
  return calls;
}

Timer::Timer(Form& owner) : owner_(owner), id_(nextTimerId++) { owner_.AddTimer(*this); }

Timer::~Timer() {
  // A window already destroyed took its timers with it.
  if (set_ && owner_.Handle()) SystemTimerCalls().Kill(owner_.Handle(), id_);
  std::erase(refused, this);
  owner_.RemoveTimer(*this);
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_ && !refused_) return;
  enabled_ = enabled;
  Apply();
}

void Timer::SetInterval(UINT milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Apply();
}

void Timer::Restart() {
  if (enabled_) Apply();
}

void Timer::Apply() {
  HWND hwnd = owner_.Handle();
  // SetTimer with 0 would tick at once.
  if (hwnd && enabled_ && interval_ > 0) {
    Set();
  } else {
    if (set_ && hwnd) SystemTimerCalls().Kill(hwnd, id_);
    set_ = false;
    refused_ = false;
    std::erase(refused, this);
  }
}

void Timer::Set() {
  // One call: SetTimer on a running timer's id starts its interval anew.
  set_ = SystemTimerCalls().Set(owner_.Handle(), id_, interval_, nullptr) != 0;
  const bool wasRefused = refused_;
  refused_ = !set_;
  if (refused_ && !wasRefused) refused.push_back(this);
  if (!refused_ && wasRefused) std::erase(refused, this);
}

void Timer::RetryRefused() {
  if (refused.empty()) return;
  const std::vector<Timer*> again = refused;
  for (Timer* timer : again)
    if (timer->refused_ && !timer->IsHeld()) timer->Apply();
}

}  // namespace k208::vcl
