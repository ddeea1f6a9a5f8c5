#pragma once
// The names of the handheld's virtual keys, as input scripts write them: the name of the key's
// VK_ constant with or without the prefix ("RETURN", "VK_ESCAPE", "F5", "NUMPAD0"), or a letter
// ("A" ... "Z"); letters of either case.
#include <cstdint>
#include <string_view>

namespace platform {

// 0 for a name that is no key's.
uint32_t VirtualKeyFromName(std::string_view name);

}  // namespace platform
