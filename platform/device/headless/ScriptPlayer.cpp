#include "device/headless/ScriptPlayer.h"

#include <cstdio>
#include <filesystem>

#include "core/Utf.h"
#include "device/CountsSource.h"
#include "device/headless/HeadlessDevice.h"

namespace platform {

ScriptPlayer::ScriptPlayer(HeadlessDevice& device, std::vector<ScriptCommand> commands,
                           std::string scriptName, std::string screenshotFolder)
    : m_device(device),
      m_commands(std::move(commands)),
      m_scriptName(std::move(scriptName)),
      m_screenshotFolder(std::move(screenshotFolder)) {
  m_thread = std::make_unique<RegisteredThread>([this] { Run(); });
}

ScriptPlayer::~ScriptPlayer() { Stop(); }

void ScriptPlayer::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    Notify(m_queue);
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
    case Kind::Tap:
      Inject(InputEvent::Kind::StylusDown, command.x, command.y, 0);
      Inject(InputEvent::Kind::StylusUp, command.x, command.y, 0);
      return true;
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
