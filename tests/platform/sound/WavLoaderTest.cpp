#include <gtest/gtest.h>

#include "platform/sound/WavWriter.h"
#include "sound/WavLoader.h"
#include "support/TempFolder.h"

namespace {

using testing_support::FindChunk;
using testing_support::MakeWav;
using testing_support::RiffWave;
using testing_support::WavChunks;
using testing_support::WavEncoding;

class WavLoaderTest : public ::testing::Test {
 protected:
  std::shared_ptr<const platform::AudioClip> Load(const std::string& bytes) {
    m_folder.Write("x.wav", bytes);
    return platform::LoadWavFile(m_folder.DevicePath("x.wav"));
  }

  testing_support::TempFolder m_folder;
};

TEST_F(WavLoaderTest, LoadsEveryEncodingAtItsOwnRateAndChannels) {
  struct Case {
    WavEncoding encoding;
    int rate;
    int channels;
    int milliseconds;
    platform::Millis expected;
  };
  for (const Case& c : {
           Case{WavEncoding::Pcm8, 8000, 1, 250, 250},
           Case{WavEncoding::Pcm16, 48000, 2, 100, 100},
           Case{WavEncoding::Pcm24, 44100, 1, 200, 200},
           Case{WavEncoding::Pcm32, 22050, 2, 100, 100},
           Case{WavEncoding::Float32, 11025, 1, 1000, 1000},
           Case{WavEncoding::MuLaw, 8000, 1, 500, 500},
           Case{WavEncoding::Extensible16, 48000, 2, 50, 50},
           // 2 blocks of 505 frames at 11025 Hz.
           Case{WavEncoding::ImaAdpcm, 11025, 1, 60, 92},
           Case{WavEncoding::ImaAdpcm, 22050, 2, 20, 23},
           // 2 blocks of 500 frames at 22050 Hz.
           Case{WavEncoding::MsAdpcm, 22050, 1, 30, 46},
           Case{WavEncoding::MsAdpcm, 44100, 2, 10, 12},
       }) {
    SCOPED_TRACE(static_cast<int>(c.encoding));
    auto clip = Load(MakeWav(c.encoding, c.rate, c.channels, c.milliseconds));
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(c.rate, clip->sampleRate);
    EXPECT_EQ(c.channels, clip->channels);
    EXPECT_EQ(c.expected, clip->Duration());
  }
}

TEST_F(WavLoaderTest, ADataChunkTooShortForOneFrameIsASoundOfNoLength) {
  struct Case {
    WavEncoding encoding;
    int channels;
    size_t dataBytes;
  };
  for (const Case& c : {Case{WavEncoding::Pcm16, 1, 0}, Case{WavEncoding::Pcm16, 1, 1},
                        Case{WavEncoding::Pcm8, 1, 0}, Case{WavEncoding::Pcm16, 2, 3},
                        Case{WavEncoding::Float32, 1, 2}, Case{WavEncoding::ImaAdpcm, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.encoding) << ", " << c.dataBytes);
    auto chunks = WavChunks(c.encoding, 22050, c.channels, 100);
    FindChunk(chunks, "data")->payload.resize(c.dataBytes);
    auto clip = Load(RiffWave(chunks));
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(22050, clip->sampleRate);
    EXPECT_EQ(c.channels, clip->channels);
    EXPECT_TRUE(clip->samples.empty());
  }
}

}  // namespace
