#pragma once
// A test with windows: the virtual clock, a fresh headless device of 480 x 640 pixels and an
// empty window manager. Tests that use it link vandrel_test_input.
#include "core/DeviceSettings.h"
#include "device/Backends.h"
#include "device/headless/HeadlessDevice.h"
#include "support/TestInput.h"
#include "support/VirtualClock.h"

namespace testing_support {

class WindowTest : public VirtualClockTest {
 protected:
  void SetUp() override {
    VirtualClockTest::SetUp();
    platform::DeviceSettings settings;
    settings.backend = "headless";
    platform::SetDeviceSettings(settings);
    platform::SetDevice(platform::CreateHeadlessDevice(settings));
    ResetWindowManager();
  }
  void TearDown() override {
    ResetWindowManager();
    VirtualClockTest::TearDown();
  }
};

}  // namespace testing_support
