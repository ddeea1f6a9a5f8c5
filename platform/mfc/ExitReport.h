#pragma once
// What the program left alive when it ended: traced in debug builds once the message loop has
// ended and the device has closed, so that a run's trace shows every leak. Counted are the
// program's windows (the shell's own taskbar and input-panel button are named apart, as the
// layer's), GDI objects, DirectDraw objects and surfaces, COM objects, timers, hooks, hot keys
// and threads.

namespace platform {

// Traces one line per kind of object with its count, one per window left with its class and
// title, and a last line that says whether anything of the program is left. Nothing in
// release builds.
void ReportWhatIsLeft();

}  // namespace platform
