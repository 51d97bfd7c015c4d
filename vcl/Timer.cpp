#include "vcl/Timer.h"

#include "vcl/Form.h"

namespace k208::vcl {
namespace {
UINT_PTR nextTimerId = 1;
}

Timer::Timer(Form& owner) : owner_(owner), id_(nextTimerId++) { owner_.AddTimer(*this); }

Timer::~Timer() {
  if (owner_.Handle()) KillTimer(owner_.Handle(), id_);
  owner_.RemoveTimer(*this);
}

void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Apply();
}

void Timer::SetInterval(UINT milliseconds) {
  interval_ = milliseconds;
  Apply();
}

void Timer::Apply() {
  HWND hwnd = owner_.Handle();
  if (!hwnd) return;
  // SetTimer with 0 would tick at once.
  if (enabled_ && interval_ > 0)
    SetTimer(hwnd, id_, interval_, nullptr);
  else
    KillTimer(hwnd, id_);
}

}  // namespace k208::vcl
