#pragma once
// Thread ids (GetCurrentThreadId): small numbers, stable for a thread's life.
#include "wintypes.h"

namespace platform {

// A starter picks the id of a thread it is about to start, so that the id is known before
// the thread runs; the thread adopts it as its first step.
DWORD NewThreadId();
void AdoptThreadId(DWORD id);

}  // namespace platform
