#pragma once
#include <memory>
#include <string>

#include "device/Device.h"

namespace platform {

// The .wav file at a device path as interleaved signed 16-bit samples at the file's own
// rate and channel count (PCM of any width, float, IMA and MS ADPCM); nullptr when the file
// is missing or cannot be decoded.
std::shared_ptr<const AudioClip> LoadWavFile(const std::u16string& devicePath);

}  // namespace platform
