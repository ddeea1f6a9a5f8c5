#pragma once
// The device's stylus and key events, on their way to the hooks and the windows.
#include <vector>

#include "device/Device.h"

namespace platform {

// Called from any thread: a key goes to the newest hook's thread first, or to the window
// that takes keys; a stylus event goes to the deepest visible, enabled window under it.
void QueueDeviceInput(const InputEvent& event);
// The same for events that arrive together: all are queued before any thread can take one.
void QueueDeviceInputs(const std::vector<InputEvent>& events);
// Has the current device deliver its input here, report its real window to the frame, and
// make its input script's windows.
void ConnectDeviceInput();

}  // namespace platform
