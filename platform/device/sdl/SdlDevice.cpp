#include "device/sdl/SdlDevice.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/Trace.h"
#include "core/Utf.h"
#include "device/sdl/SdlKeys.h"
#include "device/sdl/XPlace.h"

namespace platform {
namespace {

// The codes of the device's own SDL events.
constexpr Sint32 kWakeCode = 1;  // Wake: ends a WaitEvents
constexpr Sint32 kRunCode = 2;   // work queued for the window thread
// A full-screen window on Wayland starts at this fraction of the display's size.
constexpr int kWaylandFirstSizeDivisor = 2;

// The video drivers that show a window on a real screen. SDL falls back to others (offscreen,
// dummy) that show nothing: those count only when SDL_VIDEODRIVER names them.
constexpr const char* kDisplayDrivers[] = {"x11", "wayland", "kmsdrm"};

bool ChosenDriver(const char* driver) {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (!chosen) return false;
  const std::string list = std::string(",") + chosen + ",";
  return list.find(std::string(",") + driver + ",") != std::string::npos;
}

bool ShowsOnAScreen(const char* driver) {
  if (!driver) return false;
  for (const char* display : kDisplayDrivers)
    if (std::strcmp(driver, display) == 0) return true;
  return ChosenDriver(driver);
}

Uint32 DeviceEventType() {
  static const Uint32 s_type = SDL_RegisterEvents(1);
  return s_type;
}

// Before SDL starts. Hints set here give way to the same names in the environment.
void SetHints(bool fullScreen) {
  // SIGINT and SIGTERM are the layer's (they raise the quit request); closing the last window
  // quits nothing.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A touch makes a mouse event too, which the device leaves out; the mouse makes no touches.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The tap that brings the window to the front is a tap too, as on the handheld.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, program_invocation_short_name);
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, fullScreen ? "0" : "1");
  SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, fullScreen ? "1" : "0");
  SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
}

// A trace line that names the caller's line (the default argument is taken where it is called).
void Trace(const char16_t* what, int line = __builtin_LINE()) {
  TraceFormat(__FILE__, line, u"%s\n", what);
}

}  // namespace

std::unique_ptr<Device> OpenSdlDevice(const DeviceSettings& settings, std::string* whyNot) {
  return SdlDevice::Open(settings, whyNot);
}

std::unique_ptr<SdlDevice> SdlDevice::Open(const DeviceSettings& settings, std::string* whyNot) {
  SetHints(settings.fullScreen);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *whyNot = std::string("no display (") + SDL_GetError() + ")";
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!ShowsOnAScreen(driver)) {
    *whyNot = std::string("no display (SDL's video driver '") + (driver ? driver : "") +
              "' shows nothing on a screen; DISPLAY and WAYLAND_DISPLAY are unset)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  int width = settings.width, height = settings.height;
  SDL_DisplayMode mode{};
  if (settings.fullScreen && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  }
  std::unique_ptr<SdlDevice> device(new SdlDevice(settings, width, height));
  if (!device->OpenWindow(settings, whyNot)) return nullptr;
  if (settings.fullScreen) {
    DeviceSettings screen = settings;
    screen.width = device->Width();
    screen.height = device->Height();
    SetDeviceSettings(screen);
  }
  return device;
}

SdlDevice::SdlDevice(const DeviceSettings& settings, int width, int height)
    : BufferedDevice(width, height, settings), m_fullScreen(settings.fullScreen) {}

SdlDevice::~SdlDevice() {
  m_voice.reset();
  m_hold.reset();
  if (m_texture) SDL_DestroyTexture(m_texture);
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_window) SDL_DestroyWindow(m_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlDevice::OpenWindow(const DeviceSettings& settings, std::string* whyNot) {
  const Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI |
                       (m_fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE);
  // On Wayland SDL takes in the compositor's full-screen configure, and the window shows
  // anything, only when that configure changes the window's size: the window starts smaller.
  const bool onWayland = std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0;
  const int divisor = m_fullScreen && onWayland ? kWaylandFirstSizeDivisor : 1;
  m_window = SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, std::max(1, Width() / divisor),
                              std::max(1, Height() / divisor), flags);
  if (m_window) m_renderer = SDL_CreateRenderer(m_window, -1, 0);
  if (!m_window || !m_renderer || !MakeTexture()) {
    *whyNot = std::string("cannot show a window (") + SDL_GetError() + ")";
    return false;
  }
  if (m_fullScreen) {
    // On X the hold takes the whole keyboard; elsewhere SDL asks the compositor to keep its
    // shortcuts off while the window has the focus.
    m_hold = std::make_unique<KeyboardHold>(m_window);
    if (!m_hold->OnX()) SDL_SetWindowKeyboardGrab(m_window, SDL_TRUE);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_DisableScreenSaver();
  }
  // Keys are keys here, not text: no input method gets between them and the hook.
  SDL_StopTextInput();
  m_voice = std::make_unique<SdlVoice>();
  if (!settings.soundLog.empty()) OpenSoundLog(m_voice->History(), settings.soundLog);
  Relayout();
  Render();
  m_reported = ReadWindowState();
  return true;
}

bool SdlDevice::MakeTexture() {
  if (m_texture) SDL_DestroyTexture(m_texture);
  const Uint32 format =
      Format() == PixelFormat::RGB565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
  m_texture = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_STREAMING, Width(), Height());
  if (m_texture) Upload(RECT{0, 0, Width(), Height()});
  return m_texture != nullptr;
}

void SdlDevice::Present(const RECT& rect) {
  const RECT shown = m_screen.Present(rect, CurrentPresentFilter());
  if (shown.left == shown.right || shown.top == shown.bottom) return;
  if (IsWindowThread()) {
    Upload(shown);
    Render();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_presentPending) {
      m_pendingRect = RECT{std::min(m_pendingRect.left, shown.left),
                           std::min(m_pendingRect.top, shown.top),
                           std::max(m_pendingRect.right, shown.right),
                           std::max(m_pendingRect.bottom, shown.bottom)};
    } else {
      m_pendingRect = shown;
      m_presentPending = true;
    }
  }
  PushEvent(kRunCode);
}

void SdlDevice::SetInputSink(InputSink* sink) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_sink = sink;
}

void SdlDevice::WaitEvents(Millis deadline) {
  RunQueued();
  SDL_Event event;
  const Millis now = Now();
  int got = 0;
  if (deadline == kForever)
    got = SDL_WaitEvent(&event);
  else if (deadline > now)
    got = SDL_WaitEventTimeout(&event, static_cast<int>(std::min<Millis>(deadline - now, INT_MAX)));
  else
    got = SDL_PollEvent(&event);
  // What came meanwhile is handled too, so that one wait takes a whole burst of events.
  while (got) {
    Handle(event);
    got = SDL_PollEvent(&event);
  }
}

void SdlDevice::Wake() {
  // One wake-up event in the queue at a time: posting in a burst does not fill SDL's queue.
  if (!m_wakePending.exchange(true)) PushEvent(kWakeCode);
}

void SdlDevice::SetTitle(const std::u16string& title) {
  OnWindow([this, title = Utf16ToUtf8(title)] { SDL_SetWindowTitle(m_window, title.c_str()); });
}

void SdlDevice::SetIcon(int width, int height, const std::vector<uint32_t>& argb) {
  if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * height) return;
  OnWindow([this, width, height, argb] {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(argb.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(m_window, icon);
    SDL_FreeSurface(icon);
  });
}

void SdlDevice::Raise() { ApplyFrame(FrameRequest{true, true}); }

void SdlDevice::SetWindowSink(WindowSink* sink) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_windowSink = sink;
}

void SdlDevice::ApplyFrame(const FrameRequest& request) {
  // Always in the window thread's next wait, also when called there: the window manager calls
  // it under its lock, which the window sink takes.
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_request = request;
    m_requestPending = true;
  }
  PushEvent(kRunCode);
}

void SdlDevice::PutWindow(const FrameRequest& request) {
  // What the window system did meanwhile without a word to SDL reaches the frame first.
  ReportWindowState();
  const Uint32 flags = SDL_GetWindowFlags(m_window);
  if (!request.shown) {
    if (!(flags & SDL_WINDOW_MINIMIZED)) SDL_MinimizeWindow(m_window);
    return;
  }
  if (flags & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(m_window);
  if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_HIDDEN) SDL_ShowWindow(m_window);
  if (m_fullScreen && !ReadWindowState().coversScreen) {
    // SDL may still count the window as full screen when the window manager took it out or
    // another client resized it, and without a window manager full screen is only the
    // window's place: out of full screen, over the display, and in again.
    SDL_Rect display{0, 0, Width(), Height()};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &display);
    SDL_SetWindowFullscreen(m_window, 0);
    SDL_SetWindowPosition(m_window, display.x, display.y);
    SDL_SetWindowSize(m_window, display.w, display.h);
    SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  if (request.foreground && !(SDL_GetWindowFlags(m_window) & SDL_WINDOW_INPUT_FOCUS)) {
    SDL_RaiseWindow(m_window);
    SDL_SetWindowInputFocus(m_window);
  }
}

RealWindowState SdlDevice::ReadWindowState() const {
  const Uint32 flags = SDL_GetWindowFlags(m_window);
  RealWindowState state;
  state.shown = (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
  state.focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
  state.fullScreen = m_fullScreen;
  if (!m_fullScreen) return state;
  SDL_Rect place{};
  if (!XWindowPlace(m_window, &place)) {
    SDL_GetWindowPosition(m_window, &place.x, &place.y);
    SDL_GetWindowSize(m_window, &place.w, &place.h);
  }
  const int x = place.x, y = place.y, width = place.w, height = place.h;
  SDL_Rect display{0, 0, Width(), Height()};
  SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m_window)), &display);
  state.area = RECT{x - display.x, y - display.y, x - display.x + width, y - display.y + height};
  state.coversScreen = state.area.left == 0 && state.area.top == 0 && width == display.w &&
                       height == display.h;
  return state;
}

void SdlDevice::ReportWindowState() {
  const RealWindowState state = ReadWindowState();
  if (state.shown == m_reported.shown && state.focused == m_reported.focused &&
      state.coversScreen == m_reported.coversScreen && state.area.left == m_reported.area.left &&
      state.area.top == m_reported.area.top && state.area.right == m_reported.area.right &&
      state.area.bottom == m_reported.area.bottom)
    return;
  m_reported = state;
  WindowSink* sink = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    sink = m_windowSink;
  }
  if (sink) sink->OnRealWindow(state);
}

void SdlDevice::OnWindow(std::function<void()> call) {
  if (IsWindowThread()) {
    call();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queued.push_back(std::move(call));
  }
  PushEvent(kRunCode);
}

void SdlDevice::PushEvent(int code) {
  SDL_Event event{};
  event.type = DeviceEventType();
  event.user.code = code;
  if (SDL_PushEvent(&event) <= 0 && code == kWakeCode) m_wakePending = false;
}

void SdlDevice::Handle(const SDL_Event& event) {
  if (event.type == DeviceEventType()) {
    if (event.user.code == kWakeCode) m_wakePending = false;
    if (event.user.code == kRunCode) RunQueued();
    return;
  }
  using Pointer = Stylus::Pointer;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      Deliver(event.type == SDL_MOUSEBUTTONDOWN
                  ? m_stylus.Down(Pointer::Mouse, 0, m_box, OutputX(event.button.x),
                                  OutputY(event.button.y))
                  : m_stylus.Up(Pointer::Mouse, 0, m_box, OutputX(event.button.x),
                                OutputY(event.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      Deliver(m_stylus.Move(Pointer::Mouse, 0, m_box, OutputX(event.motion.x),
                            OutputY(event.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const double x = event.tfinger.x * m_outputWidth, y = event.tfinger.y * m_outputHeight;
      const int64_t finger = event.tfinger.fingerId;
      if (event.type == SDL_FINGERDOWN)
        Deliver(m_stylus.Down(Pointer::Finger, finger, m_box, x, y));
      else if (event.type == SDL_FINGERMOTION)
        Deliver(m_stylus.Move(Pointer::Finger, finger, m_box, x, y));
      else
        Deliver(m_stylus.Up(Pointer::Finger, finger, m_box, x, y));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key's repeats arrive as further key-downs, as the keyboard hook expects.
      InputEvent key;
      key.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      key.virtualKey = VirtualKeyForSdlKey(event.key.keysym.sym);
      if (key.virtualKey) Deliver(key);
      break;
    }
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_QUIT:
      Trace(u"The window system asked the program to quit; ignored");
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The renderer lost its textures.
      if (MakeTexture()) Render();
      break;
    case SDL_RENDER_TARGETS_RESET:
      Render();
      break;
    case SDL_AUDIODEVICEADDED:
    case SDL_AUDIODEVICEREMOVED:
      m_voice->OnAudioDeviceEvent(event.adevice);
      break;
    default:
      break;
  }
}

void SdlDevice::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Relayout();
      Render();
      break;
    // A compositor may drop what was shown before it showed the window, or before it gave
    // the window its full-screen size: every expose, show and change of place presents again.
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MOVED:
      Render();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      Trace(u"The window's close request is ignored");
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // SDL holds the keyboard's grab only while the window has the focus: a kiosk takes the
      // focus back from a window that took it, so that no key reaches another program.
      if (m_fullScreen) SDL_SetWindowInputFocus(m_window);
      break;
    default:
      break;
  }
  ReportWindowState();
}

void SdlDevice::RunQueued() {
  std::vector<std::function<void()>> calls;
  bool present = false;
  RECT rect{};
  std::optional<FrameRequest> request;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    calls.swap(m_queued);
    if (m_requestPending) request = m_request;
    m_requestPending = false;
    present = m_presentPending;
    rect = m_pendingRect;
    m_presentPending = false;
  }
  for (const std::function<void()>& call : calls) call();
  if (request) PutWindow(*request);
  if (present) {
    Upload(rect);
    Render();
  }
}

void SdlDevice::Relayout() {
  SDL_GetWindowSize(m_window, &m_windowWidth, &m_windowHeight);
  if (SDL_GetRendererOutputSize(m_renderer, &m_outputWidth, &m_outputHeight) != 0) {
    m_outputWidth = m_windowWidth;
    m_outputHeight = m_windowHeight;
  }
  m_windowWidth = std::max(1, m_windowWidth);
  m_windowHeight = std::max(1, m_windowHeight);
  m_box = Letterbox(Width(), Height(), m_outputWidth, m_outputHeight);
}

void SdlDevice::Upload(const RECT& rect) {
  const SDL_Rect area{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  const int bytes = BytesPerPixel(Format());
  m_screen.ReadShown([&](const uint8_t* pixels, int pitch) {
    SDL_UpdateTexture(m_texture, &area, pixels + static_cast<size_t>(rect.top) * pitch + rect.left * bytes,
                      pitch);
  });
}

void SdlDevice::Render() {
  const RECT& picture = m_box.Picture();
  const SDL_Rect target{picture.left, picture.top, picture.right - picture.left,
                        picture.bottom - picture.top};
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  SDL_RenderCopy(m_renderer, m_texture, nullptr, &target);
  SDL_RenderPresent(m_renderer);
}

void SdlDevice::Deliver(const std::optional<InputEvent>& event) {
  if (!event) return;
  InputSink* sink = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    sink = m_sink;
  }
  if (sink) sink->OnInput(*event);
}

double SdlDevice::OutputX(int x) const {
  return (x + 0.5) * m_outputWidth / m_windowWidth;
}

double SdlDevice::OutputY(int y) const {
  return (y + 0.5) * m_outputHeight / m_windowHeight;
}

}  // namespace platform
