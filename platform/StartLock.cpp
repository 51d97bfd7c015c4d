#include "platform/StartLock.h"

namespace k208 {

StartLock::StartLock() : mutex_(CreateMutexW(nullptr, FALSE, kStartLockName)) {
  if (!mutex_) return;
  const DWORD waited = WaitForSingleObject(mutex_, kStartLockWaitMs);
  held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

StartLock::~StartLock() {
  if (held_) ReleaseMutex(mutex_);
  if (mutex_) CloseHandle(mutex_);
}

}  // namespace k208
