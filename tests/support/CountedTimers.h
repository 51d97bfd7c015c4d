#pragma once
// While one is alive, the widget layer's SetTimer and KillTimer calls are counted, each
// with the window it names; a given number of SetTimer calls may be refused, as when the
// system has no timer to give. Windows tree only.
#include <windows.h>

#include <vector>

#include "vcl/Timer.h"

namespace k208::test {

class CountedTimers {
 public:
  explicit CountedTimers(int refusals = 0) : saved_(vcl::SystemTimerCalls()) {
    Set.clear();
    Killed.clear();
    refusals_ = refusals;
    vcl::SystemTimerCalls() = {&SetOne, &KillOne};
  }
  ~CountedTimers() { vcl::SystemTimerCalls() = saved_; }
  CountedTimers(const CountedTimers&) = delete;
  CountedTimers& operator=(const CountedTimers&) = delete;

  // The windows named by each call, refused ones too.
  static inline std::vector<HWND> Set, Killed;

 private:
  static UINT_PTR WINAPI SetOne(HWND hwnd, UINT_PTR id, UINT ms, TIMERPROC proc) {
    Set.push_back(hwnd);
    if (refusals_ > 0) {
      --refusals_;
      return 0;
    }
    return SetTimer(hwnd, id, ms, proc);
  }
  static BOOL WINAPI KillOne(HWND hwnd, UINT_PTR id) {
    Killed.push_back(hwnd);
    return KillTimer(hwnd, id);
  }
  static inline int refusals_ = 0;
  vcl::TimerCalls saved_;
};

}  // namespace k208::test
