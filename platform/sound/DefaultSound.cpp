#include "sound/DefaultSound.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int kRate = 22050;
constexpr double kFrequency = 880.0;
constexpr double kAmplitude = 0.3 * 32767.0;
constexpr int kFadeSamples = kRate / 200;  // 5 ms in and out, so that it starts without a click

std::shared_ptr<const AudioClip> MakeTone() {
  auto clip = std::make_shared<AudioClip>();
  clip->name = u"(default sound)";
  clip->sampleRate = kRate;
  clip->channels = 1;
  const int count = static_cast<int>(kRate * kDefaultSoundMilliseconds / 1000);
  clip->samples.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int edge = std::min(i, count - 1 - i);
    const double fade = edge < kFadeSamples ? static_cast<double>(edge) / kFadeSamples : 1.0;
    const double phase = 2.0 * M_PI * kFrequency * i / kRate;
    clip->samples[static_cast<size_t>(i)] =
        static_cast<int16_t>(std::lround(kAmplitude * fade * std::sin(phase)));
  }
  return clip;
}

}  // namespace

std::shared_ptr<const AudioClip> DefaultSound() {
  static const std::shared_ptr<const AudioClip> tone = MakeTone();
  return tone;
}

}  // namespace platform
