#include "core/DeviceSettings.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <sstream>

namespace platform {
namespace {

std::mutex s_mutex;
std::optional<DeviceSettings> s_settings;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

DeviceSettings DeviceSettingsFromEnvironment() {
  DeviceSettings settings;
  settings.backend = Variable("VANDREL_DEVICE");
  const std::string screen = Variable("VANDREL_SCREEN");
  int width = 0, height = 0;
  char separator = 0;
  std::istringstream sizeStream(screen);
  if (sizeStream >> width >> separator >> height && (separator == 'x' || separator == 'X') &&
      width > 0 && height > 0 && width <= 8192 && height <= 8192) {
    settings.width = width;
    settings.height = height;
  }
  const std::string depth = Variable("VANDREL_DEPTH");
  if (depth == "16") settings.bitsPerPixel = 16;
  const std::string caps = Variable("VANDREL_CAPS");
  if (!caps.empty()) {
    settings.capsBackBuffer = settings.capsFlip = settings.capsOverlay = false;
    std::istringstream capsStream(caps);
    std::string cap;
    while (std::getline(capsStream, cap, ',')) {
      if (cap == "backbuffer") settings.capsBackBuffer = true;
      if (cap == "flip") settings.capsFlip = true;
      if (cap == "overlay") settings.capsOverlay = true;
    }
  }
  settings.fullScreen = Variable("VANDREL_FULLSCREEN") == "1";
  settings.inputScript = Variable("VANDREL_INPUT");
  settings.screenshotFolder = Variable("VANDREL_SCREENSHOTS");
  settings.realClock = Variable("VANDREL_CLOCK") == "real";
  settings.soundLog = Variable("VANDREL_SOUND_LOG");
  return settings;
}

DeviceSettings GetDeviceSettings() {
  std::lock_guard<std::mutex> lock(s_mutex);
  if (!s_settings) s_settings = DeviceSettingsFromEnvironment();
  return *s_settings;
}

void SetDeviceSettings(const DeviceSettings& settings) {
  std::lock_guard<std::mutex> lock(s_mutex);
  s_settings = settings;
}

}  // namespace platform
