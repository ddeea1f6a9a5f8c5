#pragma once
// Plays an input script on the headless device, on a thread of its own that takes part in the
// clock. Before each command it waits, without moving time, until the program is idle (every
// other registered thread waits on the clock with nothing due), so that a command sees the
// whole effect of the one before: a screenshot after a tap shows the tap's effect, and a wait
// ends after everything due by its end has run. On the virtual clock, once the last command has
// run and the program is idle again, the script's windows close and the player raises the quit
// request; on the real clock the program goes on until it is closed. On the virtual clock a
// command that reads the program's state (screenshot, counts) thus reads it while the program
// is idle, and nothing changes under it. While the player waits for a file, virtual time goes
// on no quicker than real time, so that the program lives on as it would for real meanwhile.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/RegisteredThread.h"
#include "device/Device.h"
#include "device/headless/InputScript.h"

namespace platform {

class HeadlessDevice;

class ScriptPlayer {
 public:
  // Starts playing at once. scriptName names the script in what the player reports on
  // standard error (a screenshot that cannot be written, ...).
  ScriptPlayer(HeadlessDevice& device, std::vector<ScriptCommand> commands, std::string scriptName,
               std::string screenshotFolder);
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  // Stops where it is, waits for its thread and closes the script's windows.
  void Stop();

 private:
  void Run();
  // Each false once stopped.
  bool Perform(const ScriptCommand& command);
  bool WaitIdle();
  bool WaitFor(Millis ms);
  // Until the command's file exists; a folder that cannot be watched is reported and not waited
  // for.
  bool WaitForFile(const ScriptCommand& command);
  void Inject(InputEvent::Kind kind, int x, int y, uint32_t virtualKey);
  void Report(const ScriptCommand& command, const std::string& what) const;
  // Where a screenshot or counts command writes: a relative file lies in the screenshot folder.
  std::string OutputPath(const ScriptCommand& command) const;
  // Adds the program's counts (see CountsSource.h) to the command's file; reports what fails.
  void WriteCounts(const ScriptCommand& command) const;

  HeadlessDevice& m_device;
  const std::vector<ScriptCommand> m_commands;
  const std::string m_scriptName;
  const std::string m_screenshotFolder;

  std::mutex m_mutex;
  WaitQueue m_queue;
  bool m_stopping = false;
  int m_stopEvent = -1;  // an eventfd, readable once stopping: it ends a wait for a file
  std::vector<std::shared_ptr<void>> m_windows;  // the script's foreign windows
  std::unique_ptr<RegisteredThread> m_thread;
};

}  // namespace platform
