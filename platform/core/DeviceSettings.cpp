#include "core/DeviceSettings.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>

namespace platform {
namespace {

std::mutex s_mutex;
std::optional<DeviceSettings> s_settings;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A side of the screen: decimal digits only, 1 to kMaxScreenSide.
bool ParseSide(std::string_view text, int* side) {
  if (text.empty()) return false;
  int value = 0;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (problem != std::errc() || end != text.data() + text.size()) return false;
  if (value < 1 || value > kMaxScreenSide) return false;
  *side = value;
  return true;
}

bool ParseScreen(const std::string& text, int* width, int* height) {
  const size_t by = text.find_first_of("xX");
  if (by == std::string::npos) return false;
  const std::string_view whole(text);
  return ParseSide(whole.substr(0, by), width) && ParseSide(whole.substr(by + 1), height);
}

// Adds what was wrong with a variable's value to the error lines.
void Complain(std::string* error, const char* name, const std::string& value,
              const std::string& why) {
  if (!error->empty()) *error += '\n';
  *error += std::string(name) + "=" + value + ": " + why;
}

}  // namespace

DeviceSettings DeviceSettingsFromEnvironment(std::string* error) {
  error->clear();
  DeviceSettings settings;
  settings.backend = Variable("VANDREL_DEVICE");
  const std::string screen = Variable("VANDREL_SCREEN");
  int width = 0, height = 0;
  if (ParseScreen(screen, &width, &height)) {
    settings.width = width;
    settings.height = height;
  } else if (!screen.empty()) {
    Complain(error, "VANDREL_SCREEN", screen,
             "the screen size is WxH in pixels, each side from 1 to " +
                 std::to_string(kMaxScreenSide));
  }
  const std::string depth = Variable("VANDREL_DEPTH");
  if (depth == "16") {
    settings.bitsPerPixel = 16;
  } else if (!depth.empty() && depth != "32") {
    Complain(error, "VANDREL_DEPTH", depth, "the display has 32 or 16 bits a pixel");
  }
  const std::string caps = Variable("VANDREL_CAPS");
  if (caps == "none") {
    settings.capsBackBuffer = settings.capsFlip = settings.capsOverlay = false;
  } else if (!caps.empty()) {
    settings.capsBackBuffer = settings.capsFlip = settings.capsOverlay = false;
    std::istringstream capsStream(caps);
    std::string cap;
    bool wellFormed = caps.back() != ',';
    while (std::getline(capsStream, cap, ',')) {
      if (cap == "backbuffer") {
        settings.capsBackBuffer = true;
      } else if (cap == "flip") {
        settings.capsFlip = true;
      } else if (cap == "overlay") {
        settings.capsOverlay = true;
      } else {
        wellFormed = false;
      }
    }
    if (!wellFormed) {
      const DeviceSettings defaults;
      settings.capsBackBuffer = defaults.capsBackBuffer;
      settings.capsFlip = defaults.capsFlip;
      settings.capsOverlay = defaults.capsOverlay;
      Complain(error, "VANDREL_CAPS", caps,
               "the capabilities are backbuffer, flip and overlay, comma-separated, or none");
    }
  }
  settings.fullScreen = Variable("VANDREL_FULLSCREEN") == "1";
  settings.inputScript = Variable("VANDREL_INPUT");
  settings.screenshotFolder = Variable("VANDREL_SCREENSHOTS");
  const std::string clock = Variable("VANDREL_CLOCK");
  settings.realClock = clock == "real";
  if (!clock.empty() && !settings.realClock)
    Complain(error, "VANDREL_CLOCK", clock,
             "the one clock to choose is real (without it, the virtual one)");
  settings.soundLog = Variable("VANDREL_SOUND_LOG");
  return settings;
}

DeviceSettings GetDeviceSettings() {
  std::lock_guard<std::mutex> lock(s_mutex);
  if (!s_settings) {
    std::string error;
    s_settings = DeviceSettingsFromEnvironment(&error);
    if (!error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::fflush(stderr);
      std::_Exit(2);
    }
  }
  return *s_settings;
}

void SetDeviceSettings(const DeviceSettings& settings) {
  std::lock_guard<std::mutex> lock(s_mutex);
  s_settings = settings;
}

}  // namespace platform
