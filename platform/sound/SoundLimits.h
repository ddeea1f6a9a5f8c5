#pragma once
// Bounds that keep a hostile or broken sound file from exhausting memory. Every size a file
// declares is checked against the bytes the file really holds before anything is read, so a
// lying header costs nothing; what is really there plays.
#include <cstdint>

#include "core/Clock.h"

namespace platform {

// A sound plays for at most five minutes: a longer one plays its first five minutes.
constexpr Millis kMaxSoundMilliseconds = 5 * 60 * 1000;
// ... and holds at most the 16-bit samples of five minutes of 48 kHz stereo (28.8 million,
// 57.6 MB), which shortens the sounds of higher rates and more channels in proportion.
constexpr uint64_t kMaxSoundSamples = 5ull * 60 * 48000 * 2;
// What is read of the data: at most those samples at 32 bits, the widest there are (115.2 MB).
constexpr uint64_t kMaxWavDataBytes = 4 * kMaxSoundSamples;
// A file has at most this many chunks up to its data chunk (there are a handful: format,
// fact, lists of tags, cue points, padding); after them it is taken for a broken one.
constexpr int kMaxWavChunks = 1000;
// The format chunk is read whole; its largest usual forms (WAVE_FORMAT_EXTENSIBLE, MS ADPCM
// with its coefficients) take 40 and 50 bytes.
constexpr uint32_t kMaxWavFormatBytes = 1024;

}  // namespace platform
