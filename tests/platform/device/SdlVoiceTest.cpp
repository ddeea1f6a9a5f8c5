// The sdl backend's voice on SDL's dummy audio driver, which plays into nothing at the pace of
// real sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "device/sdl/SdlVoice.h"
#include "support/TraceCapture.h"
#include "support/VirtualClock.h"

namespace {

using platform::AudioClip;
using platform::SdlVoice;

std::shared_ptr<AudioClip> Clip(int rate, int channels, int ms, int16_t value = 1000) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = u"clip";
  clip->sampleRate = rate;
  clip->channels = channels;
  clip->samples.assign(static_cast<size_t>(rate) * channels * ms / 1000, value);
  return clip;
}

SDL_AudioSpec Spec(int rate, int channels) {
  SDL_AudioSpec spec{};
  spec.freq = rate;
  spec.format = AUDIO_S16SYS;
  spec.channels = static_cast<Uint8>(channels);
  return spec;
}

std::vector<int16_t> Samples(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

TEST(ConvertClip, AClipBecomesTheAudioDevicesFormatAsAWhole) {
  auto clip = Clip(22050, 1, 100);
  for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = static_cast<int16_t>(i * 7);
  EXPECT_EQ(Samples(platform::ConvertClip(*clip, Spec(22050, 1))), clip->samples) << "as it is";

  const std::vector<int16_t> stereo = Samples(platform::ConvertClip(*clip, Spec(22050, 2)));
  ASSERT_EQ(stereo.size(), clip->samples.size() * 2);
  for (size_t i = 0; i < clip->samples.size(); i += 97) {
    EXPECT_NEAR(stereo[2 * i], clip->samples[i], 1) << i;
    EXPECT_NEAR(stereo[2 * i + 1], clip->samples[i], 1) << i;
  }

  const size_t resampled = Samples(platform::ConvertClip(*clip, Spec(44100, 2))).size();
  EXPECT_NEAR(static_cast<double>(resampled), clip->samples.size() * 4.0, 64.0) << "twice the rate";

  EXPECT_TRUE(platform::ConvertClip(AudioClip{}, Spec(44100, 2)).empty());
}

class SdlVoiceTest : public testing_support::VirtualClockTest {
 protected:
  void SetUp() override {
    VirtualClockTest::SetUp();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    VirtualClockTest::TearDown();
  }
  static uint32_t Bytes(int ms) { return static_cast<uint32_t>(44100ull * 4 * ms / 1000); }
};

TEST_F(SdlVoiceTest, ASoundIsQueuedWholeAndTheNextCutsIt) {
  SdlVoice voice;
  ASSERT_NE(voice.AudioDevice(), 0u);
  // Long enough that the driver has played little of it when it is looked at.
  voice.Play(Clip(44100, 2, 20000));
  EXPECT_GT(voice.QueuedBytes(), Bytes(10000));
  EXPECT_LE(voice.QueuedBytes(), Bytes(20000));
  voice.Play(Clip(22050, 1, 1000));
  EXPECT_LE(voice.QueuedBytes(), Bytes(1000) + 64) << "the first sound is cut";
  EXPECT_GT(voice.QueuedBytes(), 0u);
  voice.Stop();
  EXPECT_EQ(voice.QueuedBytes(), 0u);
  voice.Play(nullptr);
  EXPECT_EQ(voice.QueuedBytes(), 0u);
}

// An open audio device wakes its thread for every buffer, sound or not: the idle voice closes
// it.
TEST_F(SdlVoiceTest, TheAudioDeviceIsOpenWhileASoundPlaysAndAWhileAfter) {
  SdlVoice voice;
  EXPECT_NE(voice.AudioDevice(), 0u) << "opened once to learn that there is one";
  platform::SleepMs(platform::kIdleCloseMs + 1);
  EXPECT_EQ(voice.AudioDevice(), 0u) << "and closed while nothing plays";
  voice.Play(Clip(22050, 1, 1000));
  EXPECT_NE(voice.AudioDevice(), 0u) << "the next sound opens it at once";
  EXPECT_GT(voice.QueuedBytes(), 0u);
  platform::SleepMs(1000 + platform::kIdleCloseMs - 1);
  EXPECT_NE(voice.AudioDevice(), 0u) << "open to the sound's end and a while after";
  voice.Play(Clip(22050, 1, 1000));
  platform::SleepMs(1000 + platform::kIdleCloseMs - 1);
  EXPECT_NE(voice.AudioDevice(), 0u) << "each sound keeps it open from its own start";
  platform::SleepMs(2);
  EXPECT_EQ(voice.AudioDevice(), 0u);

  SDL_AudioDeviceEvent added{};
  added.type = SDL_AUDIODEVICEADDED;
  voice.OnAudioDeviceEvent(added);
  EXPECT_EQ(voice.AudioDevice(), 0u) << "a device that comes opens nothing while the voice idles";
}

TEST_F(SdlVoiceTest, ItsLogIsKeptOnlyWhenAskedFor) {
  SdlVoice voice;
  voice.Play(Clip(22050, 1, 100));
  EXPECT_TRUE(voice.History().Entries().empty());
  voice.History().Reset();
  voice.Play(Clip(22050, 1, 100));
  platform::SleepMs(200);
  EXPECT_EQ(voice.History().Entries().size(), 2u) << "started and finished";
}

TEST_F(SdlVoiceTest, WithoutAudioTheVoiceIsSilentAndSaysSoOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing_support::TraceCapture trace;
  SdlVoice voice;
  EXPECT_EQ(voice.AudioDevice(), 0u);
  voice.History().Reset();
  voice.Play(Clip(22050, 1, 100));
  platform::AdvanceVirtualClock(10000);
  voice.Play(Clip(22050, 1, 100));
  voice.Stop();
  ASSERT_EQ(trace.Lines().size(), 1u);
  EXPECT_NE(trace.Lines()[0].find("sounds are silent"), std::string::npos) << trace.Lines()[0];
  EXPECT_EQ(voice.History().Entries().size(), 4u) << "the log goes on";
}

TEST_F(SdlVoiceTest, AnAudioDeviceThatGoesAwayIsOpenedAgainWhenOneComes) {
  testing_support::TraceCapture trace;
  SdlVoice voice;
  SDL_AudioDeviceEvent event{};
  event.type = SDL_AUDIODEVICEREMOVED;
  event.which = voice.AudioDevice();
  event.iscapture = 1;
  voice.OnAudioDeviceEvent(event);
  EXPECT_NE(voice.AudioDevice(), 0u) << "a microphone's going is none of the voice's";
  event.iscapture = 0;
  voice.OnAudioDeviceEvent(event);
  EXPECT_EQ(voice.AudioDevice(), 0u);
  ASSERT_EQ(trace.Lines().size(), 1u);
  voice.Play(Clip(22050, 1, 100));
  EXPECT_EQ(voice.QueuedBytes(), 0u);
  event.type = SDL_AUDIODEVICEADDED;
  event.which = 0;
  voice.OnAudioDeviceEvent(event);
  ASSERT_NE(voice.AudioDevice(), 0u);
  voice.Play(Clip(22050, 1, 1000));
  EXPECT_GT(voice.QueuedBytes(), 0u);
}

TEST_F(SdlVoiceTest, ASoundStartedAWhileAfterTheLastTryTriesTheAudioDeviceAgain) {
  SdlVoice voice;
  SDL_AudioDeviceEvent gone{};
  gone.type = SDL_AUDIODEVICEREMOVED;
  gone.which = voice.AudioDevice();
  voice.OnAudioDeviceEvent(gone);
  voice.Play(Clip(22050, 1, 100));
  EXPECT_EQ(voice.AudioDevice(), 0u) << "just tried";
  platform::AdvanceVirtualClock(5000);
  voice.Play(Clip(22050, 1, 1000));
  EXPECT_NE(voice.AudioDevice(), 0u);
  EXPECT_GT(voice.QueuedBytes(), 0u);
}

}  // namespace
