#include "platform/MessageWait.h"

namespace k208 {
namespace {

thread_local int waiting = 0;

class Waiting {
 public:
  Waiting() { ++waiting; }
  ~Waiting() { --waiting; }
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;
};

// Runs the messages sent to this thread's windows; PeekMessage dispatches them itself.
// Nothing is taken off the queue.
void AnswerSent() {
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

}  // namespace

DWORD WaitAnswering(HANDLE object, DWORD ms) {
  // Free at once: nothing to answer, and the program does not look idle yet to those who
  // wait for its start (WaitForInputIdle counts every wait for messages).
  if (object) {
    const DWORD now = WaitForSingleObject(object, 0);
    if (now != WAIT_TIMEOUT) return now;
  }
  const Waiting inWait;
  const DWORD objects = object ? 1 : 0;
  const ULONGLONG deadline = GetTickCount64() + ms;
  for (;;) {
    AnswerSent();
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    const DWORD woke =
        MsgWaitForMultipleObjectsEx(objects, &object, left, QS_SENDMESSAGE, 0);
    if (woke != WAIT_OBJECT_0 + objects) return woke;  // else a message was sent

  }
}

void PauseAnswering(std::chrono::milliseconds pause) {
  WaitAnswering(nullptr, static_cast<DWORD>(pause.count()));
}

bool WaitingAnswering() { return waiting > 0; }

LRESULT WindowDefaultWhileWaiting(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The default would destroy the window without its close step.
  if (msg == WM_CLOSE) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
  }
  return DefWindowProcW(window, msg, wParam, lParam);
}

}  // namespace k208
