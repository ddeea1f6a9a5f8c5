#pragma once
// The calling thread's message loop, as GetMessage and PeekMessage run it.
#include "core/Clock.h"
#include "winuser.h"

namespace platform {

// Takes the next message for the calling thread, waiting on the clock until deadline (0:
// not at all). Sent messages, hooks and WM_TIMER bookkeeping are handled on the way. False
// when the deadline came with nothing.
bool NextMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, bool remove,
                 Millis deadline);

}  // namespace platform
