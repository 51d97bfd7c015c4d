#include "platform/StartLock.h"

#include "platform/MessageWait.h"

namespace k208 {

StartLock::StartLock() : mutex_(CreateMutexW(nullptr, FALSE, kStartLockName)) {
  if (!mutex_) return;
  // The palette's window exists already and must answer while it waits.
  const DWORD waited = WaitAnswering(mutex_, kStartLockWaitMs);
  held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

StartLock::~StartLock() {
  if (held_) ReleaseMutex(mutex_);
  if (mutex_) CloseHandle(mutex_);
}

}  // namespace k208
