#pragma once
// A test that runs on the virtual clock, from time 0, with the test thread registered.
#include <gtest/gtest.h>

#include "core/Clock.h"

namespace testing_support {

class VirtualClockTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::UseVirtualClock(); }
  void TearDown() override { platform::UseRealClock(); }
};

}  // namespace testing_support
