#pragma once
// Screenshots of a device's screen.
#include <string>

#include "device/Device.h"

namespace platform {

// Writes what the screen shows as a PNG file; false, leaving no file at path, when it cannot.
bool SaveScreenshot(const Device& device, const std::string& path);

}  // namespace platform
