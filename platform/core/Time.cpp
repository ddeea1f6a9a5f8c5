#include "core/Clock.h"
#include "winbase.h"

void Sleep(DWORD milliseconds) {
  platform::SleepMs(milliseconds == INFINITE ? platform::kForever : milliseconds);
}

// Wraps after 49.7 days, as on the handheld.
DWORD GetTickCount() { return static_cast<DWORD>(platform::Now()); }
