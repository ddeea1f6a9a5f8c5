#pragma once
// The calling thread's message loop, as GetMessage and PeekMessage run it.
#include "core/Clock.h"
#include "user/WindowManager.h"
#include "winuser.h"

namespace platform {

// Serves one call that waits for the calling thread, whose queue it is: a message sent to one
// of its windows, else a call of one of its hooks. False when none waits. The manager's lock
// is let go while the procedure runs.
bool ServeCall(LockedManager& manager, ThreadQueue& queue);
// The hook call of ServeCall: the first of queue.hookCalls.
void ServeHookCall(LockedManager& manager, ThreadQueue& queue);
// Waits until done (written under the manager's lock) holds or the clock reaches deadline,
// and says whether it holds. It serves the calls that wait for the calling thread (own)
// meanwhile, so that two threads that call each other cannot wait for each other for ever.
bool WaitServing(LockedManager& manager, ThreadQueue& own, const bool& done, Millis deadline);

// Takes the next message for the calling thread, waiting on the clock until deadline (0:
// not at all). Sent messages, hooks and WM_TIMER bookkeeping are handled on the way. False
// when the deadline came with nothing.
bool NextMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove,
                 Millis deadline);

}  // namespace platform
