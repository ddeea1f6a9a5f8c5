#pragma once
// The one small interface between the layer and where pixels, taps, keys and sound really
// go. Backends: headless (memory framebuffer, for tests and scripted runs) and sdl (a real
// window). Optional methods have default bodies, so a backend implements only what it has.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/DeviceSettings.h"
#include "wintypes.h"

namespace platform {

// Display formats: 32-bit XRGB8888 (a pixel is the word 0x00RRGGBB, bytes B, G, R, X in
// memory) or 16-bit RGB565.
enum class PixelFormat { XRGB8888, RGB565 };

int BytesPerPixel(PixelFormat format);

struct DeviceCaps {
  bool backBuffer = false;
  bool flip = false;
  bool overlay = false;
};

struct InputEvent {
  enum class Kind { StylusDown, StylusMove, StylusUp, KeyDown, KeyUp };
  Kind kind = Kind::StylusDown;
  int x = 0;  // stylus events: screen pixels
  int y = 0;
  uint32_t virtualKey = 0;  // key events: the handheld's virtual key code
};

// Receives the device's input; called from any thread.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void OnInput(const InputEvent& event) = 0;
};

// A decoded sound: interleaved signed 16-bit samples.
struct AudioClip {
  std::u16string name;  // the file it came from, for logs
  int sampleRate = 22050;
  int channels = 1;
  std::vector<int16_t> samples;
  Millis Duration() const;
};

// The device's one voice. Play cuts the sound that plays; both return at once.
class AudioVoice {
 public:
  virtual ~AudioVoice() = default;
  virtual void Play(std::shared_ptr<const AudioClip> clip) = 0;
  virtual void Stop() = 0;
};

class Device {
 public:
  virtual ~Device() = default;
  virtual const char* Name() const = 0;

  // The screen's framebuffer: Width() x Height() pixels in Format(), rows Pitch() bytes
  // apart. It is the memory of the primary surface and stays put for the device's life.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual PixelFormat Format() const = 0;
  virtual int Pitch() const = 0;
  virtual uint8_t* Pixels() = 0;
  virtual DeviceCaps Caps() const = 0;

  // Shows the framebuffer's pixels in rect (clipped to the screen) on the real screen, through
  // the present filter. Callable from any thread.
  virtual void Present(const RECT& rect) = 0;
  // What the screen shows now, as XRGB8888 words, row after row (for screenshots and checks).
  virtual std::vector<uint32_t> ShownPixels() const = 0;

  // Where the device's input goes (nullptr: nowhere).
  virtual void SetInputSink(InputSink* sink) { (void)sink; }
  // The device's one voice; the default voice is silent and keeps a log.
  virtual AudioVoice& Voice();

  // Runs on the pixels of rect on their way to the screen, after they have been taken from
  // the framebuffer: overlays are composited here. The pixels are in Format(), rows pitch
  // bytes apart; pixels is the screen's (0, 0) of a screen-sized copy, of which only the
  // pixels inside rect (screen coordinates, within the screen) are shown.
  using PresentFilter = std::function<void(uint8_t* pixels, int pitch, const RECT& rect)>;
  void SetPresentFilter(PresentFilter filter) {
    std::lock_guard<std::mutex> lock(m_presentFilterMutex);
    m_presentFilter = std::move(filter);
  }

 protected:
  // The filter in place now, for a backend's Present on any thread.
  PresentFilter CurrentPresentFilter() const {
    std::lock_guard<std::mutex> lock(m_presentFilterMutex);
    return m_presentFilter;
  }

 private:
  mutable std::mutex m_presentFilterMutex;
  PresentFilter m_presentFilter;
};

// The device the layer uses: made on first use from the backend table (the backend named by
// VANDREL_DEVICE, else sdl, then headless), or put in place by a test.
Device& GetDevice();
bool HasDevice();
// Replaces the device (tests); nullptr removes it, so that the next GetDevice makes one again.
void SetDevice(std::unique_ptr<Device> device);
std::unique_ptr<Device> CreateHeadlessDevice(const DeviceSettings& settings);
// Writes what the screen shows as a PNG file.
bool SaveScreenshot(const Device& device, const std::string& path);

}  // namespace platform
