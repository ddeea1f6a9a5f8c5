#pragma once
// Locks under which a thread must neither wait for another thread nor call out into code that
// may take them again (the window manager's). The thread that holds one marks it; the places
// that wait or call out check the mark, and a debug build reports a thread that holds such a
// lock there as a failed assertion.

namespace platform {

// The calling thread has taken (Enter) or let go (Leave) of such a lock.
void EnterNoWaitLock();
void LeaveNoWaitLock();
bool HoldsNoWaitLock();

// False, after reporting a failed assertion at the caller's file and line, when a debug build
// finds the calling thread holding such a lock while it is about to do what (call a window
// procedure, wait); the caller then leaves it undone if doing it would hang. True otherwise.
// (The builtins give the caller's place; the fuzz stage's clang has no std::source_location.)
bool MayWaitOrCallOut(const char* what, const char* file = __builtin_FILE(),
                      int line = __builtin_LINE());

}  // namespace platform
