#pragma once
// Settings of the device the layer runs on, read once from the environment:
//   VANDREL_DEVICE      backend name: "sdl" or "headless" (default: sdl, then headless)
//   VANDREL_SCREEN      screen size WxH in pixels (default 480x640)
//   VANDREL_DEPTH       bits per pixel of the display: 32 (XRGB8888, default) or 16 (RGB565)
//   VANDREL_CAPS        display capabilities, comma-separated: backbuffer, flip, overlay, or
//                       none (default backbuffer,flip)
//   VANDREL_FULLSCREEN  1: the SDL window covers the display at the display's size
//   VANDREL_INPUT       headless: input script to play
//   VANDREL_SCREENSHOTS headless: folder the screenshots of the input script go to
//   VANDREL_CLOCK       real: an input script runs on the real clock (default: the virtual one)
//   VANDREL_SOUND_LOG   file the voice writes its log to (sounds started, cut, finished)
#include <string>

namespace platform {

struct DeviceSettings {
  std::string backend;
  int width = 480;
  int height = 640;
  int bitsPerPixel = 32;
  bool capsBackBuffer = true;
  bool capsFlip = true;
  bool capsOverlay = false;
  bool fullScreen = false;
  std::string inputScript;
  std::string screenshotFolder;
  bool realClock = false;
  std::string soundLog;
};

DeviceSettings GetDeviceSettings();
// Replaces the settings (tests, or a backend that found another screen size).
void SetDeviceSettings(const DeviceSettings& settings);
// Parses the environment's settings; malformed values keep their defaults.
DeviceSettings DeviceSettingsFromEnvironment();

}  // namespace platform
