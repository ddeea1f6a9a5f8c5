#pragma once
#include <memory>

#include "core/Clock.h"
#include "device/Device.h"

namespace platform {

// How long the default sound lasts.
constexpr Millis kDefaultSoundMilliseconds = 150;

// What plays in place of a sound file that cannot be played: a tone of
// kDefaultSoundMilliseconds.
std::shared_ptr<const AudioClip> DefaultSound();

}  // namespace platform
