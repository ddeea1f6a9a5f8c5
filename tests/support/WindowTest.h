#pragma once
// A test with windows: the virtual clock, a fresh headless device of 480 x 640 pixels and an
// empty window manager. Tests that use it link platform_user.
#include "core/DeviceSettings.h"
#include "device/Device.h"
#include "support/VirtualClock.h"
#include "user/testing/TestInput.h"

namespace testing_support {

class WindowTest : public VirtualClockTest {
 protected:
  void SetUp() override {
    VirtualClockTest::SetUp();
    platform::DeviceSettings settings;
    settings.backend = "headless";
    platform::SetDeviceSettings(settings);
    platform::SetDevice(platform::CreateHeadlessDevice(settings));
    platform::ResetWindowManager();
  }
  void TearDown() override {
    platform::ResetWindowManager();
    VirtualClockTest::TearDown();
  }
};

}  // namespace testing_support
