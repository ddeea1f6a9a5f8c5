#pragma once
// The headless device: the framebuffer and the shown image live in memory; input comes from
// Inject (tests) and from the input script, which the device plays when one is given.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/BufferedDevice.h"
#include "device/headless/InputScript.h"

namespace platform {

class ScriptPlayer;

// The headless device, whatever the table says; with settings.inputScript it plays the script
// (see headless/ScriptPlayer.h) and ends the process with exit code 2 when the script is bad.
std::unique_ptr<Device> CreateHeadlessDevice(const DeviceSettings& settings);
// The backend table's entry: CreateHeadlessDevice when the settings choose headless or give an
// input script, else null with the reason in whyNot, so that a kiosk never runs invisibly.
std::unique_ptr<Device> OpenHeadlessDevice(const DeviceSettings& settings, std::string* whyNot);

class HeadlessDevice : public BufferedDevice {
 public:
  // VANDREL_PRESENT_TIMES, when set, names the file that every present writes its time to
  // (below); the device makes it anew.
  explicit HeadlessDevice(const DeviceSettings& settings);
  ~HeadlessDevice() override;

  const char* Name() const override { return "headless"; }
  // Shows rect of the framebuffer. With VANDREL_PRESENT_TIMES each present then appends the
  // time it finished, in seconds of the monotonic clock (which every process of the machine
  // shares), as one line: the last line of a run that ends when it is idle is the moment its
  // screen was complete, as a start-up benchmark needs it.
  void Present(const RECT& rect) override;
  void SetInputSink(InputSink* sink) override;
  void SetForeignWindowMaker(ForeignWindowMaker maker) override;
  void Close() override;

  // Hands an event to the input sink, as a real device's input would arrive.
  void Inject(const InputEvent& event);
  // Hands events that arrive together to the input sink as one (InputSink::OnInputs).
  void Inject(const std::vector<InputEvent>& events);
  // Starts playing a parsed script (see ScriptPlayer); one script a device.
  void PlayScript(std::vector<ScriptCommand> commands, const std::string& scriptName,
                  const std::string& screenshotFolder);
  // Writes the voice's log to path until the device closes.
  void WriteSoundLog(const std::string& path);
  ForeignWindowMaker ForeignWindows() const;

 private:
  mutable std::mutex m_mutex;
  InputSink* m_sink = nullptr;
  ForeignWindowMaker m_foreignWindows;
  std::unique_ptr<ScriptPlayer> m_player;
  bool m_writesSoundLog = false;
  int m_presentTimes = -1;  // the file of VANDREL_PRESENT_TIMES, open for appending
};

}  // namespace platform
