#pragma once
// Settings of the device the layer runs on, read once from the environment:
//   VANDREL_DEVICE      backend name: "sdl" or "headless" (default: sdl, then headless)
//   VANDREL_SCREEN      screen size WxH in pixels, each side 1 to kMaxScreenSide (default 480x640)
//   VANDREL_DEPTH       bits per pixel of the display: 32 (XRGB8888, default) or 16 (RGB565)
//   VANDREL_CAPS        display capabilities, comma-separated: backbuffer, flip, overlay, or
//                       none (default backbuffer,flip)
//   VANDREL_FULLSCREEN  1: the SDL window covers the display at the display's size
//   VANDREL_INPUT       headless: input script to play
//   VANDREL_SCREENSHOTS headless: folder the screenshots of the input script go to
//   VANDREL_CLOCK       real: an input script runs on the real clock (default: the virtual one)
//   VANDREL_SOUND_LOG   file the voice writes its log to (sounds started, cut, finished)
// An empty or unset variable means its default; any other value must be one of those above.
#include <string>

namespace platform {

// The longest side a screen may have: the largest panels sold (7680 x 4320) fit, and a back
// buffer of 8192 x 8192 at 4 bytes a pixel is the most that one surface may take (256 MB).
constexpr int kMaxScreenSide = 8192;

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

// The settings: those last set, or else the environment's. A malformed setting in the
// environment ends the process with exit code 2, saying on standard error what was wrong, as
// a bad input script does: nothing has started yet that would need to end.
DeviceSettings GetDeviceSettings();
// Replaces the settings (tests, or a backend that found another screen size).
void SetDeviceSettings(const DeviceSettings& settings);
// Parses the environment's settings. A malformed value keeps its default and is described in
// *error (one line for each, without a line end after the last); error stays empty when all
// are well formed.
DeviceSettings DeviceSettingsFromEnvironment(std::string* error);

}  // namespace platform
