#pragma once
// The device's real window and the window manager's model of the frame, as one window: what
// happens to either reaches the other (the mapping: device/Device.h).
#include "device/Device.h"
#include "user/WindowManager.h"

namespace platform {

// The window the device's real window stands for: the oldest top-level window without an
// owner made on the GUI thread (the thread of the shell's windows), the main frame; null
// before it exists.
const Window* DeviceFrame(const LockedManager& manager);
// Under the manager's lock, after the program showed, activated, moved or made full screen
// window: when it is the frame, the device puts its real window as the frame now is.
void ForwardToRealWindow(const LockedManager& manager, const Window& window);
// The real window changed: its frame's model follows, and the frame's notifications are
// queued for its thread. Window thread, from the device's wait.
void FollowRealWindow(const RealWindowState& state);

}  // namespace platform
