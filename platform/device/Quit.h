#pragma once
// The process-wide quit request and its handler.
#include <functional>

namespace platform {

// The process-wide quit request: SIGTERM, SIGINT and SIGHUP raise it, and so does the end of an
// input script on the virtual clock. It is handed to the quit handler on a thread of the layer's
// own; the framework's handler posts WM_CLOSE to the main window, so that a quit runs the same
// teardown as a close. Async-signal-safe.
void RequestQuit();
// RequestQuit for ordinary code: returns once the request has been handed to the handler and
// the handler has returned (or kept, when no handler is set), so that a thread on the virtual
// clock knows that what the handler posts is queued before time moves on.
void RequestQuitAndWait();
// Sets the handler (nullptr: none), once the handler before it has returned from a request it
// was handed (unless called from that handler). The first handler set also takes over SIGTERM,
// SIGINT and SIGHUP (unless the starter ignores SIGHUP, as nohup does) and unblocks them on the
// calling thread, so that one the starter left blocked and pending is raised then; until that
// they keep their default action and end the process at once. A request raised while no
// handler is set is kept for the next handler set. Every request raised before a handler is set
// (a kept one, a pending signal) has been handed to it, and it has returned, when
// SetQuitHandler returns.
void SetQuitHandler(std::function<void()> handler);
// True once a request has been handed to the handler set last: the program is quitting, and a
// wait that a quit ends (a synchronous sound) neither goes on nor begins. False again when the
// next handler is set.
bool Quitting();
// Adds, for the rest of the process, a wake-up that runs on the layer's thread after the
// handler each time a request has been handed on, with no lock of the layer held: a wait that
// a quit ends takes its own lock there and wakes its waiters, who then find Quitting().
void AddQuitWaker(std::function<void()> wake);

}  // namespace platform
