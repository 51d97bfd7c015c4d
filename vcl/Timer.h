#pragma once
// Enabled and Interval over SetTimer/KillTimer. Enabling, or a new interval while
// enabled, starts a full interval anew; an interval of 0 never ticks. A timer the system
// would not set is set again after the next message of the loops, so that it is never
// left off unseen.
#include "vcl/Control.h"

namespace k208::vcl {

class Form;

// The system's timer calls, which a test may count or refuse.
struct TimerCalls {
  UINT_PTR(WINAPI* Set)(HWND, UINT_PTR, UINT, TIMERPROC) = &::SetTimer;
  BOOL(WINAPI* Kill)(HWND, UINT_PTR) = &::KillTimer;
};
TimerCalls& SystemTimerCalls();

class Timer {
 public:
  explicit Timer(Form& owner);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  UINT Interval() const { return interval_; }
  void SetInterval(UINT milliseconds);
  UINT_PTR Id() const { return id_; }
  // A tick now comes a full interval after this call (one SetTimer, if enabled).
  void Restart();
  // No tick runs while one is alive (a tick due meanwhile is dropped); at its end the
  // next comes a full interval later. What SetEnabled(false) and back would do, with one
  // timer call instead of two.
  class Held {
   public:
    explicit Held(Timer& timer) : timer_(timer) { ++timer_.held_; }
    ~Held() {
      if (--timer_.held_ == 0) timer_.Restart();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    Timer& timer_;
  };
  bool IsHeld() const { return held_ > 0; }
  // Sets again every timer the system refused; the loops call it after each message.
  static void RetryRefused();

  Event OnTimer;

 private:
  void Apply();
  void Set();
  Form& owner_;
  UINT_PTR id_;
  bool enabled_ = false;
  bool set_ = false;      // the system's timer runs
  bool refused_ = false;  // the system would not set it: tried again after a message
  int held_ = 0;
  UINT interval_ = 0;
};

}  // namespace k208::vcl
