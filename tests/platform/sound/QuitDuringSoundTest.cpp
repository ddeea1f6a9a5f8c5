#include <gtest/gtest.h>
#include <mmsystem.h>

#include "core/RegisteredThread.h"
#include "device/Backends.h"
#include "device/Quit.h"
#include "device/headless/HeadlessDevice.h"
#include "support/TempFolder.h"
#include "support/VirtualClock.h"
#include "support/WavWriter.h"

namespace {

using testing_support::MakeWav;
using testing_support::WavEncoding;

constexpr platform::Millis kSoundMs = 20000;

// A synchronous sound on the virtual clock, with a quit handler set as the framework sets one.
class QuitDuringSound : public testing_support::VirtualClockTest {
 protected:
  void SetUp() override {
    VirtualClockTest::SetUp();
    platform::SetDevice(platform::CreateHeadlessDevice(platform::DeviceSettings{}));
    m_folder.Write("long.wav", MakeWav(WavEncoding::Pcm8, 8000, 1, kSoundMs));
    platform::SetQuitHandler([] {});
  }
  void TearDown() override {
    platform::SetQuitHandler(nullptr);
    PlaySoundW(nullptr, nullptr, 0);
    platform::SetDevice(nullptr);
    VirtualClockTest::TearDown();
  }

  // Plays the long sound to its end (or until the wait is ended); the time it returned.
  platform::Millis PlayLong() {
    EXPECT_TRUE(PlaySoundW(m_folder.DevicePath("long.wav").c_str(), nullptr, SND_FILENAME));
    return platform::Now();
  }

  testing_support::TempFolder m_folder;
};

TEST_F(QuitDuringSound, AQuitEndsTheWaitWhenItComes) {
  // Time moves on to the quit only while the player waits.
  platform::RegisteredThread quitter([] {
    platform::SleepMs(300);
    platform::RequestQuitAndWait();
  });
  EXPECT_EQ(PlayLong(), 300u);
  quitter.Join();
}

TEST_F(QuitDuringSound, AfterAQuitNoSoundIsWaitedForUntilTheNextHandler) {
  platform::RequestQuitAndWait();
  EXPECT_EQ(PlayLong(), 0u);
  platform::SetQuitHandler([] {});
  EXPECT_EQ(PlayLong(), kSoundMs) << "the program goes on: its sounds are waited for again";
}

}  // namespace
