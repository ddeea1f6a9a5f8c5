#pragma once
// SDL's key codes as the handheld's virtual keys. The key code (not the scan code) decides, so
// that letters follow the keyboard's layout as the handheld's keys do.
#include <SDL_keycode.h>

#include <cstdint>

namespace platform {

// 0 for a key the handheld has no virtual key for: the device drops it.
uint32_t VirtualKeyForSdlKey(SDL_Keycode key);

}  // namespace platform
