#include "device/headless/ScriptPlayer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "core/Utf.h"
#include "device/CountsSource.h"
#include "device/Quit.h"
#include "device/Screenshot.h"
#include "device/headless/HeadlessDevice.h"

namespace platform {
namespace {

// While a script waits for a file, the program's time goes on by this many milliseconds for
// each as long on the real clock without the file: on the virtual clock the program lives on
// meanwhile (its timers, a close), no quicker than for real.
constexpr int kOutsideStepMs = 50;

}  // namespace

ScriptPlayer::ScriptPlayer(HeadlessDevice& device, std::vector<ScriptCommand> commands,
                           std::string scriptName, std::string screenshotFolder)
    : m_device(device),
      m_commands(std::move(commands)),
      m_scriptName(std::move(scriptName)),
      m_screenshotFolder(std::move(screenshotFolder)),
      m_stopEvent(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  m_thread = std::make_unique<RegisteredThread>([this] { Run(); });
}

ScriptPlayer::~ScriptPlayer() {
  Stop();
  if (m_stopEvent >= 0) close(m_stopEvent);
}

void ScriptPlayer::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    Notify(m_queue);
  }
  if (m_stopEvent >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(m_stopEvent, &one, sizeof one);
  }
  m_thread->Join();
  std::vector<std::shared_ptr<void>> windows;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    windows.swap(m_windows);
  }
}

void ScriptPlayer::Run() {
  for (const ScriptCommand& command : m_commands)
    if (!WaitIdle() || !Perform(command)) return;
  if (!IsVirtualClock() || !WaitIdle()) return;
  std::vector<std::shared_ptr<void>> windows;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    windows.swap(m_windows);
  }
  windows.clear();
  if (WaitIdle()) RequestQuitAndWait();
}

bool ScriptPlayer::Perform(const ScriptCommand& command) {
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::Wait:
      return WaitFor(command.ms);
    case Kind::WaitFor:
      return WaitForFile(command);
    case Kind::Tap:
      Inject(InputEvent::Kind::StylusDown, command.x, command.y, 0);
      Inject(InputEvent::Kind::StylusUp, command.x, command.y, 0);
      return true;
    case Kind::DoubleTap: {
      std::vector<InputEvent> taps;
      for (int tap = 0; tap < 2; ++tap)
        for (InputEvent::Kind kind : {InputEvent::Kind::StylusDown, InputEvent::Kind::StylusUp})
          taps.push_back(InputEvent{kind, command.x, command.y, 0});
      m_device.Inject(taps);
      return true;
    }
    case Kind::Down:
    case Kind::Up:
      Inject(command.kind == Kind::Down ? InputEvent::Kind::StylusDown : InputEvent::Kind::StylusUp,
             command.x, command.y, 0);
      return true;
    case Kind::Key:
      Inject(command.keyDown ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, 0,
             command.virtualKey);
      return true;
    case Kind::Hold:
      Inject(InputEvent::Kind::KeyDown, 0, 0, command.virtualKey);
      if (!WaitFor(command.ms) || !WaitIdle()) return false;
      Inject(InputEvent::Kind::KeyUp, 0, 0, command.virtualKey);
      return true;
    case Kind::Window: {
      const ForeignWindowMaker maker = m_device.ForeignWindows();
      if (!maker) {
        Report(command, "no window service to make the window");
        return true;
      }
      std::shared_ptr<void> window = maker(Utf8ToUtf16(command.text));
      std::lock_guard<std::mutex> lock(m_mutex);
      m_windows.push_back(std::move(window));
      return true;
    }
    case Kind::Screenshot: {
      const std::string path = OutputPath(command);
      if (!SaveScreenshot(m_device, path)) Report(command, "cannot write " + path);
      return true;
    }
    case Kind::Counts:
      WriteCounts(command);
      return true;
  }
  return true;
}

std::string ScriptPlayer::OutputPath(const ScriptCommand& command) const {
  std::filesystem::path path = command.text;
  if (path.is_relative() && !m_screenshotFolder.empty()) path = m_screenshotFolder / path;
  return path.string();
}

void ScriptPlayer::WriteCounts(const ScriptCommand& command) const {
  std::string line;
  if (!CurrentCounts(&line)) {
    Report(command, "the program counts nothing");
    return;
  }
  const std::string path = OutputPath(command);
  std::FILE* file = std::fopen(path.c_str(), "a");
  bool written = file != nullptr && std::fprintf(file, "%s\n", line.c_str()) >= 0;
  if (file != nullptr && std::fclose(file) != 0) written = false;
  if (!written) Report(command, "cannot write " + path);
}

bool ScriptPlayer::WaitIdle() {
  std::unique_lock<std::mutex> lock(m_mutex);
  return WaitForIdle(lock, m_queue, [this] { return m_stopping; });
}

bool ScriptPlayer::WaitFor(Millis ms) {
  std::unique_lock<std::mutex> lock(m_mutex);
  WaitUntil(lock, m_queue, Now() + ms, [this] { return m_stopping; });
  return !m_stopping;
}

bool ScriptPlayer::WaitForFile(const ScriptCommand& command) {
  const std::filesystem::path path = OutputPath(command);
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  // Watched before the first look, so that a file made in between is not missed.
  if (watch < 0 || m_stopEvent < 0 ||
      inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
    if (watch >= 0) close(watch);
    Report(command, "cannot watch " + folder.string() + " for " + path.filename().string());
    return true;
  }
  bool stopped = false;
  std::error_code error;
  while (!stopped && !std::filesystem::exists(path, error)) {
    pollfd entries[2] = {{watch, POLLIN, 0}, {m_stopEvent, POLLIN, 0}};
    const int ready = poll(entries, 2, kOutsideStepMs);
    if (ready < 0) {
      if (errno == EINTR) continue;
      Report(command, "cannot wait for " + path.string());
      break;
    }
    stopped = entries[1].revents != 0;
    // What was made does not matter, only whether the file is there now.
    alignas(inotify_event) char events[4096];
    while (read(watch, events, sizeof events) > 0) continue;
    if (ready == 0 && IsVirtualClock()) stopped = !WaitFor(kOutsideStepMs);
  }
  close(watch);
  return !stopped;
}

void ScriptPlayer::Inject(InputEvent::Kind kind, int x, int y, uint32_t virtualKey) {
  InputEvent event;
  event.kind = kind;
  event.x = x;
  event.y = y;
  event.virtualKey = virtualKey;
  m_device.Inject(event);
}

void ScriptPlayer::Report(const ScriptCommand& command, const std::string& what) const {
  std::fprintf(stderr, "VANDREL_INPUT %s:%d: %s\n", m_scriptName.c_str(), command.line,
               what.c_str());
}

}  // namespace platform
