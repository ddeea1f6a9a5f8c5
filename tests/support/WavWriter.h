#pragma once
// .wav files for tests.
#include <string>

namespace testing_support {

enum class WavEncoding { Pcm8, Pcm16, Float32, ImaAdpcm };

// A file of the given length holding a quiet tone (IMA ADPCM: silence, in whole blocks of
// 505 samples a channel, so its length is rounded up to them).
std::string MakeWav(WavEncoding encoding, int sampleRate, int channels, int milliseconds);

}  // namespace testing_support
