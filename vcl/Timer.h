#pragma once
// Enabled and Interval over SetTimer/KillTimer. Enabling, or a new interval while
// enabled, starts a full interval anew; an interval of 0 never ticks.
#include "vcl/Control.h"

namespace k208::vcl {

class Form;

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

  Event OnTimer;

 private:
  void Apply();
  Form& owner_;
  UINT_PTR id_;
  bool enabled_ = false;
  UINT interval_ = 0;
};

}  // namespace k208::vcl
