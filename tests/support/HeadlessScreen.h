#pragma once
// The headless screen that tests, benchmarks and fuzz targets draw on when only its size
// matters.
#include "core/DeviceSettings.h"
#include "device/Backends.h"
#include "device/headless/HeadlessDevice.h"

namespace testing_support {

// Makes a headless device of width x height, every other setting at its default, the device,
// and its settings the device settings, so that code reading either sees the same screen.
inline void UseHeadlessScreen(int width, int height) {
  platform::DeviceSettings settings;
  settings.backend = "headless";
  settings.width = width;
  settings.height = height;
  platform::SetDeviceSettings(settings);
  platform::SetDevice(platform::CreateHeadlessDevice(settings));
}

}  // namespace testing_support
