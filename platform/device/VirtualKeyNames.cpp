#include "device/VirtualKeyNames.h"

#include <cctype>
#include <charconv>
#include <string>

#include "winuser.h"

namespace platform {
namespace {

struct KeyName {
  const char* name;
  uint32_t virtualKey;
};

// Letters and the numbered keys (F1 ..., NUMPAD0 ...) are not listed: their letter or number
// makes them.
const KeyName s_names[] = {
    {"BACK", VK_BACK},         {"TAB", VK_TAB},           {"RETURN", VK_RETURN},
    {"SHIFT", VK_SHIFT},       {"CONTROL", VK_CONTROL},   {"MENU", VK_MENU},
    {"PAUSE", VK_PAUSE},       {"CAPITAL", VK_CAPITAL},   {"ESCAPE", VK_ESCAPE},
    {"SPACE", VK_SPACE},       {"PRIOR", VK_PRIOR},       {"NEXT", VK_NEXT},
    {"END", VK_END},           {"HOME", VK_HOME},         {"LEFT", VK_LEFT},
    {"UP", VK_UP},             {"RIGHT", VK_RIGHT},       {"DOWN", VK_DOWN},
    {"SNAPSHOT", VK_SNAPSHOT}, {"INSERT", VK_INSERT},     {"DELETE", VK_DELETE},
    {"LWIN", VK_LWIN},         {"RWIN", VK_RWIN},         {"APPS", VK_APPS},
    {"MULTIPLY", VK_MULTIPLY}, {"ADD", VK_ADD},           {"SUBTRACT", VK_SUBTRACT},
    {"DECIMAL", VK_DECIMAL},   {"DIVIDE", VK_DIVIDE},     {"NUMLOCK", VK_NUMLOCK},
    {"SCROLL", VK_SCROLL},
};

// The key numbered by what follows prefix in name ("F12": 12), the keys first ... last being
// numbered from lowest on; 0 when there is no such key.
uint32_t Numbered(std::string_view name, std::string_view prefix, uint32_t lowest, uint32_t first,
                  uint32_t last) {
  if (!name.starts_with(prefix)) return 0;
  const std::string_view digits = name.substr(prefix.size());
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return 0;
  uint32_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || number < lowest) return 0;
  return number - lowest <= last - first ? first + (number - lowest) : 0;
}

}  // namespace

uint32_t VirtualKeyFromName(std::string_view name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.compare(0, 3, "VK_") == 0) upper.erase(0, 3);
  if (upper.size() == 1 && upper[0] >= 'A' && upper[0] <= 'Z')
    return static_cast<uint32_t>(upper[0]);
  for (const KeyName& key : s_names)
    if (upper == key.name) return key.virtualKey;
  if (uint32_t key = Numbered(upper, "NUMPAD", 0, VK_NUMPAD0, VK_NUMPAD9)) return key;
  return Numbered(upper, "F", 1, VK_F1, VK_F24);
}

}  // namespace platform
