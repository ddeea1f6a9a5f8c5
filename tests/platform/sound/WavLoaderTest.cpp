/*
 * Tests LoadWavFile, which reads a WAV file from a temporary folder into a shared AudioClip
 * holding rate, channels, samples and Duration, or returns null. Files are built with the
 * WavWriter helpers. MakeWav writes whole files, while WavChunks, FindChunk and RiffWave let
 * single chunks be emptied, resized, inserted or given false declared sizes. While a size case
 * loads, SdlAllocationWatch wraps SDL's allocator, so the test can check that no declared size
 * makes the loader ask SDL for more than about twice the file's bytes.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "support/WavWriter.h"
#include "sound/WavLoader.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"

namespace {

using testing_support::FindChunk;
using testing_support::MakeWav;
using testing_support::RiffWave;
using testing_support::WavChunks;
using testing_support::WavEncoding;

// The largest block that SDL is asked for while the object lives: SDL's memory functions are
// replaced by ones that note the size and hand on to them.
class SdlAllocationWatch {
 public:
  SdlAllocationWatch() {
    // The current functions are saved first, so the wrappers can hand calls on to them and the
    // destructor can restore them. free is passed through unwrapped because it carries no size.
    SDL_GetMemoryFunctions(&s_malloc, &s_calloc, &s_realloc, &s_free);
    s_largest = 0;
    SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, s_free);
  }
  ~SdlAllocationWatch() { SDL_SetMemoryFunctions(s_malloc, s_calloc, s_realloc, s_free); }
  size_t Largest() const { return s_largest; }

 private:
  // All state is static because SDL's hooks are plain function pointers with no context argument.
  static void Note(size_t size) { s_largest = std::max(s_largest, size); }
  static void* Malloc(size_t size) {
    Note(size);
    return s_malloc(size);
  }
  static void* Calloc(size_t count, size_t size) {
    // A calloc is noted as the product of its arguments, the block it would yield.
    Note(count * size);
    return s_calloc(count, size);
  }
  static void* Realloc(void* memory, size_t size) {
    Note(size);
    return s_realloc(memory, size);
  }

  static inline SDL_malloc_func s_malloc;
  static inline SDL_calloc_func s_calloc;
  static inline SDL_realloc_func s_realloc;
  static inline SDL_free_func s_free;
  static inline size_t s_largest = 0;
};

class WavLoaderTest : public ::testing::Test {
 protected:
  // Each call overwrites x.wav, so all cases in a test reuse one file.
  std::shared_ptr<const platform::AudioClip> Load(const std::string& bytes) {
    m_folder.Write("x.wav", bytes);
    return platform::LoadWavFile(m_folder.DevicePath("x.wav"));
  }

  testing_support::TempFolder m_folder;
};

TEST_F(WavLoaderTest, WhatIsNoFileIsNoSound) {
  for (const testing_support::SpecialFile kind : testing_support::EverySpecialFile()) {
    SCOPED_TRACE(testing_support::NameOf(kind));
    testing_support::MakeSpecialFile(kind, m_folder.Path() / "B00001.wav");
    // No special file kind at that path yields a clip.
    EXPECT_EQ(nullptr, platform::LoadWavFile(m_folder.DevicePath("B00001.wav")));
  }
}

TEST_F(WavLoaderTest, LoadsEveryEncodingAtItsOwnRateAndChannels) {
  struct Case {
    WavEncoding encoding;
    int rate;
    int channels;
    int milliseconds;
    platform::Millis expected;
  };
  // PCM cases last exactly as asked. ADPCM fills whole blocks, and the expectations round up. For
  // MsAdpcm, 30 ms at 22050 Hz is 662 frames, which fill 2 blocks of 500 frames: 1000 frames make
  // 45.4 ms, reported as 46.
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
  // Each case is shorter than one frame; for example, 3 bytes against the 4-byte frame of 16-bit
  // stereo. The clip still loads, with the header's rate and channels but no samples.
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

TEST_F(WavLoaderTest, SizesAreCheckedAgainstTheFileAndWhatIsThereIsPlayed) {
  // 100 ms of 16-bit mono: 2205 frames, 4410 bytes of data.
  const auto tone = [] { return WavChunks(WavEncoding::Pcm16, 22050, 1, 100); };
  // The 4410 real data bytes are kept, but another size is declared. Only the bytes present are
  // played, so even a declared 4 GiB gives 100 ms.
  const auto withData = [&](uint32_t declared) {
    auto chunks = tone();
    FindChunk(chunks, "data")->declaredSize = declared;
    return RiffWave(chunks);
  };
  // Inserts an extra chunk at index where: 0 puts it before the format chunk and 1 between format
  // and data, as tone() holds format first and data last.
  const auto before = [&](testing_support::WavChunk chunk, size_t where) {
    auto chunks = tone();
    chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(where), chunk);
    return RiffWave(chunks);
  };
  const std::string whole = RiffWave(tone());
  const std::string ima = MakeWav(WavEncoding::ImaAdpcm, 22050, 1, 60);  // 3 blocks of 256 bytes
  // An INFO list of 15 bytes: an artist of three bytes.
  const std::string kArtist("INFOIART\x03\0\0\0Me\0", 15);
  auto hugeFormat = tone();
  FindChunk(hugeFormat, "fmt ")->declaredSize = 0xC0000000u;

  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
    platform::Millis length;
  };
  for (const Case& c : {
           Case{"data of 3 GiB", withData(0xC0000000u), true, 100},
           Case{"data of 4 GiB", withData(0xFFFFFFFFu), true, 100},
           Case{"data of 2 GiB", withData(0x80000000u), true, 100},
           Case{"data of 4411 bytes", withData(4411), true, 100},
           // 1102 whole frames; the byte of the next one is dropped.
           Case{"half copied", whole.substr(0, whole.size() - 2205), true, 50},
           // One whole block of 505 frames.
           Case{"half-copied ADPCM", ima.substr(0, ima.size() - 384), true, 23},
           Case{"RIFF of 4 GiB", RiffWave(tone(), 0xFFFFFFFFu), true, 100},
           Case{"RIFF of nothing", RiffWave(tone(), 4), true, 100},
           Case{"odd LIST chunk and its pad byte", before({"LIST", kArtist, {}}, 1), true, 100},
           Case{"LIST chunk first", before({"LIST", "INFO", {}}, 0), true, 100},
           Case{"LIST of 3 GiB before the data", before({"LIST", "INFO", 0xC0000000u}, 1), false,
                0},
           Case{"format of 3 GiB", RiffWave(hugeFormat), false, 0},
           Case{"no format", RiffWave({tone().back()}), false, 0},
           Case{"no data", RiffWave({tone().front()}), false, 0},
           Case{"cut in the format", whole.substr(0, 30), false, 0},
           Case{"not RIFF", "RIFX" + whole.substr(4), false, 0},
       }) {
    SCOPED_TRACE(c.name);
    const SdlAllocationWatch watch;
    auto clip = Load(c.bytes);
    // Whatever the header declares, no single SDL allocation may reach twice the file's size plus
    // 1024 bytes.
    EXPECT_LT(watch.Largest(), 2 * c.bytes.size() + 1024);
    ASSERT_EQ(c.loads, clip != nullptr);
    if (clip) {
      EXPECT_EQ(c.length, clip->Duration());
    }
  }
}

TEST_F(WavLoaderTest, ALongerSoundPlaysItsFirstFiveMinutes) {
  struct Case {
    WavEncoding encoding;
    int rate;
    int seconds;
    platform::Millis length;
  };
  // Low rates keep the files small.
  for (const Case& c : {Case{WavEncoding::Pcm8, 100, 299, 299000},
                        Case{WavEncoding::Pcm8, 100, 301, 300000},
                        Case{WavEncoding::Pcm16, 200, 400, 300000},
                        // 505 frames a block: the last block is cut.
                        Case{WavEncoding::ImaAdpcm, 100, 400, 300000}}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.encoding) << ", " << c.seconds << " s");
    auto clip = Load(MakeWav(c.encoding, c.rate, 1, 1000 * c.seconds));
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(c.length, clip->Duration());
  }
}

}  // namespace
