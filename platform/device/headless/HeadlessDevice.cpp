#include "device/headless/HeadlessDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "device/HeadlessVoice.h"
#include "device/headless/ScriptPlayer.h"

namespace platform {
namespace {

// Ends the process as a bad script does. Nothing has started yet that would need to end.
[[noreturn]] void Refuse(const std::string& why) {
  std::fprintf(stderr, "VANDREL_INPUT %s\n", why.c_str());
  std::fflush(stderr);
  std::_Exit(2);
}

// The script's commands; a script that cannot be read or has a bad line ends the process with
// exit code 2, before the program starts.
std::vector<ScriptCommand> LoadScript(const std::string& path, int width, int height) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  if (file.is_open()) text << file.rdbuf();
  if (!file.is_open() || file.bad()) Refuse(path + ": cannot read the input script");
  ParsedScript parsed = ParseInputScript(text.str(), width, height);
  if (parsed.errorLine) Refuse(path + ":" + std::to_string(parsed.errorLine) + ": " + parsed.error);
  return std::move(parsed.commands);
}

}  // namespace

HeadlessDevice::HeadlessDevice(const DeviceSettings& settings)
    : BufferedDevice(settings.width, settings.height, settings) {
  const char* presentTimes = std::getenv("VANDREL_PRESENT_TIMES");
  if (presentTimes == nullptr || *presentTimes == '\0') return;
  m_presentTimes = open(presentTimes, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  if (m_presentTimes < 0) {
    std::fprintf(stderr, "VANDREL_PRESENT_TIMES: cannot write %s\n", presentTimes);
  }
}

HeadlessDevice::~HeadlessDevice() {
  Close();
  if (m_presentTimes >= 0) close(m_presentTimes);
}

void HeadlessDevice::Present(const RECT& rect) {
  m_screen.Present(rect, CurrentPresentFilter());
  if (m_presentTimes < 0) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[48];
  const int length = std::snprintf(line, sizeof(line), "%lld.%09ld\n",
                                   static_cast<long long>(now.tv_sec), now.tv_nsec);
  // One write of one short line: presents from different threads never mix their lines.
  if (write(m_presentTimes, line, static_cast<size_t>(length)) != length) {
    std::fprintf(stderr, "VANDREL_PRESENT_TIMES: a present went unwritten\n");
  }
}

void HeadlessDevice::SetInputSink(InputSink* sink) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_sink = sink;
}

void HeadlessDevice::SetForeignWindowMaker(ForeignWindowMaker maker) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_foreignWindows = std::move(maker);
}

ForeignWindowMaker HeadlessDevice::ForeignWindows() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_foreignWindows;
}

void HeadlessDevice::Close() {
  std::unique_ptr<ScriptPlayer> player;
  bool writesSoundLog = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    player = std::move(m_player);
    writesSoundLog = m_writesSoundLog;
    m_writesSoundLog = false;
  }
  // Outside the lock: the player's last steps reach the device.
  player.reset();
  if (writesSoundLog) DefaultVoice().History().WriteTo("");
}

void HeadlessDevice::Inject(const InputEvent& event) { Inject(std::vector<InputEvent>{event}); }

void HeadlessDevice::Inject(const std::vector<InputEvent>& events) {
  InputSink* sink = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    sink = m_sink;
  }
  if (sink) sink->OnInputs(events);
}

void HeadlessDevice::PlayScript(std::vector<ScriptCommand> commands, const std::string& scriptName,
                                const std::string& screenshotFolder) {
  auto player = std::make_unique<ScriptPlayer>(*this, std::move(commands), scriptName,
                                               screenshotFolder);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_player = std::move(player);
}

void HeadlessDevice::WriteSoundLog(const std::string& path) {
  if (!OpenSoundLog(DefaultVoice().History(), path)) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_writesSoundLog = true;
}

std::unique_ptr<Device> CreateHeadlessDevice(const DeviceSettings& settings) {
  auto device = std::make_unique<HeadlessDevice>(settings);
  if (!settings.soundLog.empty()) device->WriteSoundLog(settings.soundLog);
  if (settings.inputScript.empty()) return device;
  std::vector<ScriptCommand> commands =
      LoadScript(settings.inputScript, device->Width(), device->Height());
  if (!settings.realClock) UseVirtualClock();
  device->PlayScript(std::move(commands), settings.inputScript, settings.screenshotFolder);
  return device;
}

std::unique_ptr<Device> OpenHeadlessDevice(const DeviceSettings& settings, std::string* whyNot) {
  if (settings.backend != "headless" && settings.inputScript.empty()) {
    *whyNot = "opens only when chosen (VANDREL_DEVICE=headless) or for an input script (VANDREL_INPUT)";
    return nullptr;
  }
  return CreateHeadlessDevice(settings);
}

}  // namespace platform
