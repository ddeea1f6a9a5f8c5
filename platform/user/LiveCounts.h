#pragma once
// What the window manager holds, for leak checks after teardown.

namespace platform {

// Windows other than the shell's own taskbar and input-panel button.
int LiveWindowCount();
int LiveTimerCount();
int LiveHookCount();
int LiveHotKeyCount();

}  // namespace platform
