#pragma once
// Two instances started at the same moment would each count the other's windows before
// either palette is visible, and both would run. A starting instance therefore holds
// this lock from before it counts until its palette is visible or it has decided to
// close; the next start waits for it and then sees that palette.
#include <windows.h>

#include <memory>

namespace k208 {

// One name for every copy of the program, wherever it lies and whatever it is called:
// the guard refuses a copy in another folder too.
inline constexpr wchar_t kStartLockName[] = L"Kelvo.k208.StartUp";

// How long a start waits for another one that holds the lock. A start holds it for well
// under a second, a few seconds at worst (a k208.dat held by another program); one that
// hangs longer must not keep every later start from running.
inline constexpr DWORD kStartLockWaitMs = 20000;

class StartLock {
 public:
  // Waits for the lock; an instance that ended while holding it hands it on. After
  // kStartLockWaitMs, or when the lock cannot be made, the start goes on without it.
  StartLock();
  ~StartLock();
  StartLock(const StartLock&) = delete;
  StartLock& operator=(const StartLock&) = delete;

  bool Held() const { return held_; }

 private:
  HANDLE mutex_ = nullptr;
  bool held_ = false;
};

}  // namespace k208
