#pragma once
#include <memory>

#include "device/Device.h"

namespace platform {

// What plays in place of a sound file that cannot be played: a short tone.
std::shared_ptr<const AudioClip> DefaultSound();

}  // namespace platform
