#pragma once
// Runs of the real executable: a copy of it in a temporary application folder with the
// fixture activity a test writes there, started on the headless device with an input script,
// and what the run left: its exit code, its trace, its sound log and its screenshots.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/Activity.h"
#include "support/TempFolder.h"

namespace testing_support {

// The screen every run has.
inline constexpr int kScreenWidth = 480;
inline constexpr int kScreenHeight = 640;

// Where a tap lands, on that screen: the start menu's title (box 0) and its six user boxes
// (1 to 6: the upper row, then the lower one); in a running check list the step (upper two
// thirds) and the done picture (lower third).
struct Point {
  int x;
  int y;
};
inline constexpr Point kBox[7] = {{240, 140}, {80, 370},  {240, 370}, {400, 370},
                                  {80, 530},  {240, 530}, {400, 530}};
inline constexpr Point kBesideTheBoxes{240, 450};
inline constexpr Point kOnStep{240, 200};
inline constexpr Point kOnDone{240, 530};

// "tap X Y" and "doubletap X Y" for the input script.
std::string Tap(Point point);
std::string DoubleTap(Point point);

// A fresh folder holding a copy of the executable, and what a test writes beside it.
class AppFolder {
 public:
  AppFolder();

  const std::filesystem::path& Path() const { return m_folder.Path(); }
  const TempFolder& Files() const { return m_folder; }
  // A private folder for the single-instance lock of the runs in this folder.
  std::filesystem::path RuntimeFolder() const;
  // A file of the folder, "/"-separated, folders made as needed.
  void Write(const std::string& relative, const std::string& bytes) const;
  // setup.txt, its bytes as they are (Windows-1252).
  void Setup(const std::string& bytes) const;
  // The click sound, ding.wav.
  void ClickSound() const;
  // UserData/<user>/ (user in UTF-8, as the file system names it): the steps and the done
  // picture (none: no Klart.jpg), each with its sound and, when it has one, its caption.
  void Activity(const std::string& user, const std::vector<Picture>& steps,
                const Picture* done) const;

 private:
  TempFolder m_folder;
};

// The fixture most runs use: setup.txt names Anna, Märta and Olle (in Windows-1252), the click
// sound is there, and Märta's folder holds three captioned steps and the done picture (the
// first step and the done picture are those of the check list's reference pictures). Anna has
// no folder; Olle's folder has two steps and no done picture.
void WriteFamily(const AppFolder& folder);

struct RunOptions {
  // More settings for the run's environment (an empty value removes the setting).
  std::map<std::string, std::string> environment;
};

// One start of the program in its folder with a script. The run's files lie in a folder of
// its own: the script, the trace, the sound log and the screenshots.
class AppRun {
 public:
  AppRun(const AppFolder& folder, const std::string& script, const RunOptions& options = {});
  // A run still going is killed.
  ~AppRun();
  AppRun(const AppRun&) = delete;
  AppRun& operator=(const AppRun&) = delete;

  // Waits until the run has written the screenshot (on the real clock the run goes on until
  // it is ended). False when it does not come within the patience of the tests.
  bool WaitForScreenshot(const std::string& name);
  // Makes the file name in the run's screenshot folder: a script's "wait for name" goes on.
  void Release(const std::string& name) const;
  // SIGTERM: the program ends the way a close ends it.
  void Terminate();
  // The exit code once the program has ended (-1: ended by a signal). A run that does not end
  // within the patience of the tests is a failure, and is killed.
  int Wait();

  // What the run traced, each line without the source file and line that lead it.
  std::vector<std::string> Trace() const;
  // The trace lines that begin with prefix.
  std::vector<std::string> Trace(const std::string& prefix) const;
  // The sound log, each line "<event> <file>" (the file without its folder), and the same
  // with the time on the clock in front ("<ms> <event> <file>").
  std::vector<std::string> Sounds() const;
  std::vector<std::string> TimedSounds() const;
  // A screenshot's pixels, 0x00RRGGBB, row after row; empty when it was not written.
  std::vector<uint32_t> Screenshot(const std::string& name) const;
  // What the program wrote on standard error.
  std::string Errors() const;

 private:
  TempFolder m_files;
  pid_t m_pid = -1;
  int m_pidFd = -1;
  int m_screenshotWatch = -1;
  std::vector<std::string> m_screenshotsWritten;
};

// The screenshot against tests/reference/<reference>.png.
::testing::AssertionResult ShowsReference(const AppRun& run, const std::string& screenshot,
                                          const std::string& reference);

}  // namespace testing_support
