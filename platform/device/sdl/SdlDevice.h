#pragma once
// The sdl device: an SDL2 window of the screen's size, or the whole display; the framebuffer
// is shown through a streaming texture, scaled with its aspect kept when the window is larger.
// The mouse's left button and the first finger are the stylus, keys become the handheld's
// virtual keys, and sound goes to one SDL audio device. In full screen it is a kiosk: the
// keyboard held (so that the desktop's shortcuts reach the program's hook, and no key another
// window), the cursor hidden, the screen saver and blanking off. SDL's video calls stay on the
// window thread. Only a video driver that shows on a real screen (x11, wayland, kmsdrm) counts
// as a display; offscreen and dummy only when SDL_VIDEODRIVER names them.
#include <SDL.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/BufferedDevice.h"
#include "device/sdl/KeyboardHold.h"
#include "device/sdl/Letterbox.h"
#include "device/sdl/SdlVoice.h"
#include "device/sdl/Stylus.h"

namespace platform {

// The backend table's entry: the device, made on the calling thread (which becomes its window
// thread), or null with the reason in whyNot when there is no display.
std::unique_ptr<Device> OpenSdlDevice(const DeviceSettings& settings, std::string* whyNot);

class SdlDevice : public BufferedDevice {
 public:
  // See OpenSdlDevice.
  static std::unique_ptr<SdlDevice> Open(const DeviceSettings& settings, std::string* whyNot);
  ~SdlDevice() override;

  const char* Name() const override { return "sdl"; }
  bool IsFullScreen() const override { return m_fullScreen; }

  void Present(const RECT& rect) override;
  void SetInputSink(InputSink* sink) override;
  AudioVoice& Voice() override { return *m_voice; }
  void WaitEvents(Millis deadline) override;
  void Wake() override;
  void SetTitle(const std::u16string& title) override;
  void SetIcon(int width, int height, const std::vector<uint32_t>& argb) override;
  void Raise() override;
  void SetWindowSink(WindowSink* sink) override;
  void ApplyFrame(const FrameRequest& request) override;

  SDL_Window* Window() const { return m_window; }

 private:
  SdlDevice(const DeviceSettings& settings, int width, int height);
  bool OpenWindow(const DeviceSettings& settings, std::string* whyNot);
  // Runs call on the window thread: now when this is it, else in its next WaitEvents.
  void OnWindow(std::function<void()> call);
  void PushEvent(int code);

  // Window thread only.
  void Handle(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void PutWindow(const FrameRequest& request);
  RealWindowState ReadWindowState() const;
  // Hands the real window's state to the window sink when it changed.
  void ReportWindowState();
  void RunQueued();
  void Relayout();
  void Upload(const RECT& rect);
  void Render();
  bool MakeTexture();
  void Deliver(const std::optional<InputEvent>& event);
  // Output pixels under the mouse's window point.
  double OutputX(int x) const;
  double OutputY(int y) const;

  bool m_fullScreen = false;
  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  std::unique_ptr<SdlVoice> m_voice;
  std::unique_ptr<KeyboardHold> m_hold;  // full screen only

  std::atomic<bool> m_wakePending{false};
  std::mutex m_mutex;  // guards what follows
  InputSink* m_sink = nullptr;
  WindowSink* m_windowSink = nullptr;
  FrameRequest m_request;
  bool m_requestPending = false;
  std::vector<std::function<void()>> m_queued;
  bool m_presentPending = false;
  RECT m_pendingRect{};

  // The window thread's.
  Letterbox m_box;
  int m_windowWidth = 1;
  int m_windowHeight = 1;
  int m_outputWidth = 1;
  int m_outputHeight = 1;
  Stylus m_stylus;
  RealWindowState m_reported;
};

}  // namespace platform
