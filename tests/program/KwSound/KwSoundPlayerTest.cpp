#include <gtest/gtest.h>

#include "KwSoundPlayer.h"
#include "device/Backends.h"
#include "device/HeadlessVoice.h"
#include "device/headless/HeadlessDevice.h"
#include "support/TempFolder.h"
#include "support/VirtualClock.h"
#include "support/WavWriter.h"

namespace {

using platform::VoiceLogEntry;
using testing_support::MakeWav;
using testing_support::WavEncoding;
using Event = VoiceLogEntry::Event;

class KwSoundPlayerTest : public testing_support::VirtualClockTest {
 protected:
  void SetUp() override {
    VirtualClockTest::SetUp();
    platform::SetDevice(platform::CreateHeadlessDevice(platform::DeviceSettings{}));
    platform::DefaultVoice().Reset();
    m_folder.Write("ding.wav", MakeWav(WavEncoding::Pcm16, 22050, 1, 300));
    m_folder.Write("step.wav", MakeWav(WavEncoding::Pcm16, 22050, 1, 2000));
    m_folder.Write("done.wav", MakeWav(WavEncoding::Pcm16, 11025, 2, 700));
  }
  void TearDown() override {
    platform::GetDevice().Voice().Stop();
    platform::SetDevice(nullptr);
    VirtualClockTest::TearDown();
  }
  CString Path(const char* name) { return CString(m_folder.DevicePath(name).c_str()); }
  // (event, file name, time) of the voice's log.
  std::vector<std::tuple<Event, std::u16string, platform::Millis>> Log() {
    std::vector<std::tuple<Event, std::u16string, platform::Millis>> log;
    for (const VoiceLogEntry& entry : platform::DefaultVoice().Log()) {
      log.emplace_back(entry.event, entry.name.substr(entry.name.find_last_of(u'\\') + 1),
                       entry.time);
    }
    return log;
  }

  CKwSoundPlayer m_player;
  testing_support::TempFolder m_folder;
};

TEST_F(KwSoundPlayerTest, AStepSoundCutsTheClickShort) {
  m_player.PlayAsync(Path("ding.wav"));
  EXPECT_EQ(0u, platform::Now());
  platform::AdvanceVirtualClock(100);
  m_player.PlayAsync(Path("step.wav"));
  EXPECT_EQ(100u, platform::Now());
  const auto log = Log();
  ASSERT_EQ(3u, log.size());
  EXPECT_EQ(std::make_tuple(Event::Cut, std::u16string(u"ding.wav"), platform::Millis{100}),
            log[1]);
  EXPECT_EQ(std::make_tuple(Event::Started, std::u16string(u"step.wav"), platform::Millis{100}),
            log[2]);
}

TEST_F(KwSoundPlayerTest, PlayWaitsForTheDoneSoundToEnd) {
  m_player.PlayAsync(Path("step.wav"));
  platform::AdvanceVirtualClock(500);
  m_player.Play(Path("done.wav"));
  EXPECT_EQ(1200u, platform::Now());
  const auto log = Log();
  ASSERT_EQ(4u, log.size());
  EXPECT_EQ(std::make_tuple(Event::Cut, std::u16string(u"step.wav"), platform::Millis{500}),
            log[1]);
  EXPECT_EQ(std::make_tuple(Event::Finished, std::u16string(u"done.wav"), platform::Millis{1200}),
            log[3]);
}

TEST_F(KwSoundPlayerTest, MissingOrEmptyPathsReturnNormally) {
  m_player.PlayAsync(Path("missing.wav"));
  m_player.Play(CString());
  for (const auto& [event, name, time] : Log()) {
    (void)event;
    (void)time;
    EXPECT_EQ(u"(default sound)", name);
  }
}

TEST_F(KwSoundPlayerTest, PlayOfAMissingFileWaitsForTheDefaultSound) {
  // The platform's default sound lasts 150 ms.
  m_player.Play(Path("missing.wav"));
  EXPECT_EQ(150u, platform::Now());
  const auto log = Log();
  ASSERT_EQ(2u, log.size());
  EXPECT_EQ(std::make_tuple(Event::Finished, std::u16string(u"(default sound)"),
                            platform::Millis{150}),
            log[1]);
}

}  // namespace
