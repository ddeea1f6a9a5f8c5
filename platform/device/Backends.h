#pragma once
// The device in place, and the one table that names the backends: the rest of the layer opens,
// replaces and reaches the device only through here, and includes no backend's header.
#include <memory>

#include "device/Device.h"

namespace platform {

// The device the layer uses: made on first use from the backend table, or put in place by a
// test. The table tries sdl, then headless; VANDREL_DEVICE names the one to try first, and an
// input script (VANDREL_INPUT) chooses headless. The headless device opens only when chosen so
// or for a script, and sdl only on a video driver that shows on a real screen (x11, wayland,
// kmsdrm; SDL's offscreen and dummy drivers only when SDL_VIDEODRIVER names them), so that a
// kiosk never runs invisibly: when no backend opens, GetDevice says why on standard error and
// ends the process with exit code 1. A bad input script ends it with exit code 2, its line
// named.
Device& GetDevice();
bool HasDevice();
// Replaces the device; nullptr closes it, so that the next GetDevice opens one again. The
// framework closes the device this way on the GUI thread when the message loop has ended, so
// that the input script stops and the script's windows close before the last checks.
void SetDevice(std::unique_ptr<Device> device);
// For the GUI thread's message wait: the device in place when the calling thread is its window
// thread, else null. Opens none. A device is replaced only on its window thread (or while it
// waits for nothing), so the pointer holds while that thread waits in it.
Device* DeviceOfThisWindowThread();
// Wakes the window thread of the device in place (Device::Wake) unless that is the calling
// thread, which looks at its messages before it sleeps anyway. Any thread, also while SetDevice
// replaces the device.
void WakeWindowThread();
// ApplyFrame on the device in place, if any; opens none. Any thread.
void ApplyFrameToDevice(const FrameRequest& request);

}  // namespace platform
