#pragma once
// The one small interface between the layer and where pixels, taps, keys and sound really
// go. Backends: sdl (a real window, or the whole display) and headless (memory framebuffer, for
// tests and scripted runs). A backend is written against this header alone; optional methods
// have default bodies, so a backend implements only what it has.
//
// Threads. The GUI thread opens the device (the first GetDevice; the framework calls it first
// thing, before it starts other threads) and is from then on the device's window thread: it
// alone calls WaitEvents, and a backend with a window makes that window and every call of its
// window system on it. Every other method may be called from any thread. What needs the window
// thread (Present, SetTitle, SetIcon) is done at once when called there, and queued for it
// when called elsewhere: the window thread carries it out in its next WaitEvents, which such a
// call wakes. Raise and ApplyFrame always wait for that next WaitEvents, also on the window
// thread: the window manager calls ApplyFrame under its lock, which the window sink takes.
//
// Events. The window thread pumps the device's events in WaitEvents(deadline): it sleeps until
// the device has input, until Wake is called, or until the deadline comes on the layer's clock,
// and it hands the input to the input sink before it returns. Wake may come from any thread and
// at any time: a wake-up that comes while no one waits makes the next wait return at once, so
// none is lost. The GUI thread's message wait sleeps in WaitEvents, and a message posted to the
// GUI thread from another thread calls Wake, so that the idle program wakes only for its own
// timers and for input: no polling, no busy waits. A backend whose input arrives on other
// threads (headless: tests and the input script) hands it to the sink there, at once.
//
// Clock. The headless device runs on either clock (the virtual one in tests and scripted runs);
// the sdl device on the real clock.
//
// Close requests. When the window system asks to close the window (the window manager's close
// button, the last window's close), the device traces it and does nothing else: the program
// leaves only by its own ways (the held Enter key) and by the quit request (device/Quit.h).
//
// Full screen and the display's size. DeviceSettings::fullScreen asks for the whole display: the
// device then takes the display's own size as the screen size (Width() x Height()) and puts it
// into the device settings, so that the screen metrics report it. Without it the screen is the
// settings' size; a window larger than that shows the screen scaled, with its aspect kept, and
// maps taps back to framebuffer pixels.
//
// One window, seen from both sides. A backend with a real window has it stand for one window
// of the window manager: the frame (the program's main window). What happens to the real
// window reaches the frame's model through the window sink, on the window thread, as it would
// happen on the handheld:
//   minimised or hidden          -> the frame hidden (and another window, or none, in front)
//   restored or shown            -> the frame shown
//   the focus lost to another    -> no window of the program in front (the foreground none);
//     program's window              covering alone is not told: X and Wayland tell SDL
//                                   nothing of it, and a window that comes over the program
//                                   takes the focus
//   the focus back               -> the frame in front, at the top of the Z order
//   moved, resized, out of full  -> in full screen (the screen is the display): the frame's
//     screen                        rectangle becomes the part of the display the real window
//                                   covers. In a window the real window shows the whole screen
//                                   at any size, so the frame keeps its rectangle.
// What the program does to its frame reaches the real window through ApplyFrame, from any
// thread (the window thread carries it out, woken as for Present), each time the program shows
// (ShowWindow), brings to the front (SetForegroundWindow), moves (MoveWindow) or makes full
// screen (SHFullScreen) its frame, whether its model changed or not, so that a real window
// that went its own way comes back:
//   hidden                       -> minimised
//   shown                        -> restored (out of the minimised state) and shown
//   in front                     -> raised and given the focus, unless it has the focus
//   moved, full screen           -> in full screen: over the whole display again, when it no
//                                   longer covers it exactly (in a window: nothing)
// Only what differs from the real window's state is done, so a program that repeats its calls
// costs nothing. The keyboard in full screen: held by an active grab of its own that does not
// depend on the focus (on X), so that no key reaches another window even in the moment another
// window takes the focus; on Wayland no key reaches a window without the focus anyway, and the
// device asks the compositor to keep its shortcuts off.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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
  // Events that arrive together, in order, queued as one: the reader takes none of them before
  // the last is there. The default hands them on one by one, which is the same for a sink that
  // nothing reads meanwhile.
  virtual void OnInputs(const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) OnInput(event);
  }
};

// The real window as the window system shows it now (see "One window, seen from both sides").
struct RealWindowState {
  bool shown = true;        // mapped and not minimised
  bool focused = false;     // has the window system's keyboard focus
  bool fullScreen = false;   // the device is full screen: the screen is the display
  bool coversScreen = true;  // full screen: covers the whole display exactly
  RECT area{};               // full screen: its place on the display, in screen pixels
};

// Receives the real window's changes; called on the window thread, from its WaitEvents.
class WindowSink {
 public:
  virtual ~WindowSink() = default;
  virtual void OnRealWindow(const RealWindowState& state) = 0;
};

// What the program asks of its frame.
struct FrameRequest {
  bool shown = true;
  bool foreground = false;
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

// Makes another program's top-level window, titled title, in front of the others (the input
// script's "window" command). The window stays until the returned object is released. Set by
// the window service, so that the device needs nothing of it.
using ForeignWindowMaker = std::function<std::shared_ptr<void>(const std::u16string& title)>;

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
  // Whether the screen covers the whole display.
  virtual bool IsFullScreen() const { return false; }

  // Shows the framebuffer's pixels in rect (clipped to the screen) on the real screen, through
  // the present filter. The pixels are taken at once; on another thread than the window
  // thread they reach the window in its next WaitEvents.
  virtual void Present(const RECT& rect) = 0;
  // What the screen shows now, as XRGB8888 words, row after row (for screenshots and checks).
  virtual std::vector<uint32_t> ShownPixels() const = 0;

  // Where the device's input goes (nullptr: nowhere).
  virtual void SetInputSink(InputSink* sink) { (void)sink; }
  // The device's one voice; the default voice is silent.
  virtual AudioVoice& Voice();

  // Whether the calling thread is the device's window thread: the one that opened it.
  bool IsWindowThread() const { return std::this_thread::get_id() == m_windowThread; }
  // Window thread only: pumps the device's events until there is input (handed to the input
  // sink), a Wake, or the deadline on the layer's clock (kForever: none), and returns. May
  // return early; the caller looks at what it waits for and calls again. The default body
  // waits on the clock for Wake, for backends whose input comes from other threads.
  virtual void WaitEvents(Millis deadline);
  // Any thread: ends the window thread's WaitEvents, or the next one when none runs.
  virtual void Wake();

  // The window's title and icon (the main frame's); icon pixels are 32-bit ARGB words, row
  // after row, width x height. Nothing for a backend without a window.
  virtual void SetTitle(const std::u16string& title) { (void)title; }
  virtual void SetIcon(int width, int height, const std::vector<uint32_t>& argb) {
    (void)width, (void)height, (void)argb;
  }
  // Brings the window in front of the desktop's other windows, restored when it was
  // minimised (a second start of the program).
  virtual void Raise() {}
  // Where the real window's changes go (nullptr: nowhere); nothing for a device without one.
  virtual void SetWindowSink(WindowSink* sink) { (void)sink; }
  // Puts the real window as the program asks for its frame, in the window thread's next
  // WaitEvents; the latest request counts.
  virtual void ApplyFrame(const FrameRequest& request) { (void)request; }
  // How the input script's "window" command makes its window; nothing for a device without
  // a script.
  virtual void SetForeignWindowMaker(ForeignWindowMaker maker) { (void)maker; }
  // Called by SetDevice while the device is still the layer's, before it is replaced: stops
  // what the device runs on threads of its own (the input script), which may still use it.
  virtual void Close() {}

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
  const std::thread::id m_windowThread = std::this_thread::get_id();
  mutable std::mutex m_presentFilterMutex;
  PresentFilter m_presentFilter;

  std::mutex m_wakeMutex;
  WaitQueue m_wakeQueue;
  bool m_woken = false;
};

}  // namespace platform
