#pragma once
// Waits of the thread that owns the windows. Other programs send messages to every
// top-level window (a broadcast of a setting's change, a check whether the program
// hangs) and stand still until each answers; a thread that only sleeps would hold them
// all and look hung itself.
#include <windows.h>

#include <chrono>

namespace k208 {

// Waits up to ms for object (nullptr: for the time alone), answering meanwhile what
// other threads and programs send to this thread's windows. Posted messages and input
// stay queued for the message loop. The result is WaitForSingleObject's (WAIT_TIMEOUT
// for the time alone).
DWORD WaitAnswering(HANDLE object, DWORD ms);
// The same for the time alone.
void PauseAnswering(std::chrono::milliseconds pause);

// A WaitAnswering of this thread is under way: the handlers of its windows are in the
// middle of their work and must not run again inside it, so the windows answer with
// the system's default (WindowDefaultWhileWaiting).
bool WaitingAnswering();

// The answer of a window while WaitingAnswering: the system's default, except that a
// request to close is queued again for the message loop, which runs the window's own
// close step once the wait is over.
LRESULT WindowDefaultWhileWaiting(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace k208
