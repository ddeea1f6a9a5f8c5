// Feeds arbitrary bytes to the WAV loader as the contents of a .wav file and checks that a
// sound it makes is well formed and within the bounds.
#include <cstdint>

#include "FuzzFile.h"
#include "sound/SoundLimits.h"
#include "sound/WavLoader.h"

namespace {

using fuzzing::Check;

const fuzzing::FuzzFile* s_file = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const fuzzing::FuzzFile file("sound.wav");
  s_file = &file;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  s_file->Write(data, size);
  const auto clip = platform::LoadWavFile(s_file->DevicePath());
  if (clip) {
    Check(clip->sampleRate > 0 && clip->channels > 0);
    Check(clip->samples.size() % static_cast<size_t>(clip->channels) == 0);
    Check(clip->samples.size() <= platform::kMaxSoundSamples);
    Check(clip->Duration() <= platform::kMaxSoundMilliseconds);
  }
  return 0;
}
