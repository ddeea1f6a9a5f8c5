// The input script played on the headless device against a program of one window, whose
// message loop the test thread runs.
#include <cairo.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "device/Backends.h"
#include "device/CountsSource.h"
#include "device/Quit.h"
#include "device/headless/HeadlessDevice.h"
#include "support/TempFolder.h"
#include "support/WindowTest.h"
#include "user/WindowManager.h"

namespace {

using platform::Millis;

// The timer id that the tests pass to SetTimer.
constexpr UINT_PTR kTimer = 1;
// The colour is compared with PngPixel's result, which keeps only the low 24 bits of a pixel.
constexpr uint32_t kTapColour = 0xFF0000;

// What the program's window saw, with the clock's time.
struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // The script clock's time at the moment the message was noted.
  Millis time;
  int ticks;             // WM_TIMER messages up to it
  bool tovimarIsThere;   // a window titled "Tovimar" existed then
  bool fileIsThere;      // the file the test names in s_file existed then
  bool downQueued;       // another stylus-down waited in the queue then
};

// Guards s_seen, s_ticks and s_noted's waits, because the counts source and the file-making thread
// read them from threads other than the program's.
std::mutex s_mutex;
std::vector<Seen> s_seen;
int s_ticks = 0;
// While it is empty, fileIsThere is false.
std::filesystem::path s_file;
// Notified after each Note, so that a thread waiting on a count of messages can check again.
std::condition_variable s_noted;

void Note(UINT message, WPARAM wParam, LPARAM lParam) {
  MSG next;
  // Looks only at stylus-down messages and leaves them queued, so the program still receives the
  // second tap of a double tap.
  const bool downQueued =
      PeekMessageW(&next, NULL, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE) != FALSE;
  std::lock_guard<std::mutex> lock(s_mutex);
  s_seen.push_back({message, wParam, lParam, platform::Now(), s_ticks,
                    FindWindowW(NULL, u"Tovimar") != NULL,
                    !s_file.empty() && std::filesystem::exists(s_file), downQueued});
  s_noted.notify_all();
}

// Paints a tapped pixel red on the screen; a close ends the program.
LRESULT CALLBACK ProgramProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      Note(message, wParam, lParam);
      platform::Device& device = platform::GetDevice();
      // The window lies right below the taskbar.
      const int x = LOWORD(lParam), y = HIWORD(lParam) + platform::kTaskBarHeight;
      std::memcpy(device.Pixels() + y * device.Pitch() + x * 4, &kTapColour, 4);
      // Presents only the one changed pixel; a screenshot taken later shows it.
      device.Present(RECT{x, y, x + 1, y + 1});
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
      Note(message, wParam, lParam);
      return 0;
    case WM_TIMER: {
      {
        std::lock_guard<std::mutex> lock(s_mutex);
        // The tick is counted before Note runs, so the first tick's Seen has ticks 1.
        ++s_ticks;
      }
      Note(message, wParam, lParam);
      return 0;
    }
    case WM_CLOSE:
      Note(message, wParam, lParam);
      // DestroyWindow leads to WM_DESTROY, whose PostQuitMessage ends the loop that RunToTheEnd
      // runs.
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

class ScriptPlayer : public testing_support::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    {
      std::lock_guard<std::mutex> lock(s_mutex);
      s_seen.clear();
      s_ticks = 0;
      s_file.clear();
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ProgramProc;
    windowClass.lpszClassName = u"ScriptedProgram";
    RegisterClassW(&windowClass);
    // Below the taskbar, so that every tap of the tests lands on it.
    m_window = CreateWindowExW(0, u"ScriptedProgram", u"Program", WS_POPUP | WS_VISIBLE, 0,
                               platform::kTaskBarHeight, 480, 640 - platform::kTaskBarHeight, NULL,
                               NULL, NULL, NULL);
    ASSERT_NE(m_window, HWND{NULL});
    SetForegroundWindow(m_window);
    const HWND window = m_window;
    // Each script's closing quit request becomes a WM_CLOSE to this window. The handle is captured
    // by value, so the lambda does not depend on the fixture.
    platform::SetQuitHandler([window] { PostMessageW(window, WM_CLOSE, 0, 0); });
    // Handles the messages from creating the window before any script starts, so their timing
    // cannot shift the script's clock.
    testing_support::RunUntilIdle();
  }
  void TearDown() override {
    // Dropping the device first stops any script still playing before the quit handler is cleared
    // and the window destroyed.
    platform::SetDevice(nullptr);
    platform::SetQuitHandler(nullptr);
    if (IsWindow(m_window)) DestroyWindow(m_window);
    WindowTest::TearDown();
  }

  void Play(const std::string& script) {
    // Scripts are parsed for a 480 by 640 screen; errorLine 0 means no line was rejected.
    const platform::ParsedScript parsed = platform::ParseInputScript(script, 480, 640);
    ASSERT_EQ(parsed.errorLine, 0) << parsed.error;
    // The name test.txt prefixes reported errors, for example "test.txt:1: cannot write". The
    // folder is where relative screenshot and counts paths lie.
    Headless().PlayScript(parsed.commands, "test.txt", m_folder.Path().string());
  }
  // Runs the program until the script's quit request has closed it.
  void RunToTheEnd() { testing_support::RunFor(1000000); }

  // The static_cast holds only while the installed device is a HeadlessDevice.
  static platform::HeadlessDevice& Headless() {
    return static_cast<platform::HeadlessDevice&>(platform::GetDevice());
  }
  // Copies the matches while holding the lock, so callers can read the result without it.
  static std::vector<Seen> SeenOf(UINT message) {
    std::lock_guard<std::mutex> lock(s_mutex);
    std::vector<Seen> selected;
    for (const Seen& seen : s_seen)
      if (seen.message == message) selected.push_back(seen);
    return selected;
  }

  testing_support::TempFolder m_folder;
  HWND m_window = NULL;
};

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

uint32_t PngPixel(const std::string& path, int x, int y) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  // If the PNG fails to load, this marker value is returned, which no test's colour equals.
  uint32_t pixel = 0xDEADBEEF;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    const unsigned char* data = cairo_image_surface_get_data(image);
    std::memcpy(&pixel, data + y * cairo_image_surface_get_stride(image) + x * 4, 4);
    // Drops the alpha byte, so only the colour is compared.
    pixel &= 0xFFFFFF;
  }
  cairo_surface_destroy(image);
  return pixel;
}

TEST_F(ScriptPlayer, AScreenshotAfterATapShowsTheTapsEffect) {
  Play("tap 100 200\nscreenshot shot.png\n");
  RunToTheEnd();
  const std::vector<Seen> downs = SeenOf(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  // The screen's y of 200 becomes a client y less the taskbar's height, because the window starts
  // right below the taskbar.
  EXPECT_EQ(downs[0].lParam, MAKELPARAM(100, 200 - platform::kTaskBarHeight));
  EXPECT_EQ(SeenOf(WM_LBUTTONUP).size(), 1u);
  EXPECT_EQ(PngPixel((m_folder.Path() / "shot.png").string(), 100, 200), kTapColour);
}

// Both taps are queued before the program takes the first, however quick the program is.
TEST_F(ScriptPlayer, ADoubleTapsSecondTapWaitsInTheQueueWhileTheProgramTakesTheFirst) {
  Play("doubletap 100 200\nscreenshot shot.png\n");
  RunToTheEnd();
  const std::vector<Seen> downs = SeenOf(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 2u);
  // When the first down was handled, the second was already queued; by the time the second was
  // handled, none was left.
  EXPECT_TRUE(downs[0].downQueued);
  EXPECT_FALSE(downs[1].downQueued);
  for (const Seen& down : downs)
    EXPECT_EQ(down.lParam, MAKELPARAM(100, 200 - platform::kTaskBarHeight));
  EXPECT_EQ(SeenOf(WM_LBUTTONUP).size(), 2u);
  EXPECT_EQ(PngPixel((m_folder.Path() / "shot.png").string(), 100, 200), kTapColour);
}

TEST_F(ScriptPlayer, AWaitForAFileThatIsThereGoesOnAtOnce) {
  // The file exists before the script starts, so the wait passes without letting the clock move:
  // the tap is at time 0.
  m_folder.Write("go", "");
  Play("wait for go\ntap 10 100\n");
  RunToTheEnd();
  const std::vector<Seen> downs = SeenOf(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].time, 0u);
}

// Another process makes the file; here another thread, once the program has seen its fifth
// tick. Meanwhile the program's time goes on, so that the tick comes.
TEST_F(ScriptPlayer, AWaitForAFileHoldsTheScriptWhileTheProgramsTimeGoesOn) {
  // The name contains a space, so the script's "wait for" takes the rest of its line as the file
  // name.
  s_file = m_folder.Path() / "second start";
  // A 100 ms timer; its ticks can only keep coming if the clock goes on while the script is held
  // at the wait.
  SetTimer(m_window, kTimer, 100, NULL);
  Play("wait 250\nwait for second start\ntap 10 100\n");
  std::thread maker([] {
    {
      std::unique_lock<std::mutex> lock(s_mutex);
      // Waits under s_mutex until five WM_TIMER entries have been noted. This is woken by Note's
      // notify_all.
      s_noted.wait(lock, [] {
        return std::count_if(s_seen.begin(), s_seen.end(),
                             [](const Seen& seen) { return seen.message == WM_TIMER; }) >= 5;
      });
    }
    std::ofstream(s_file).put('\n');
  });
  RunToTheEnd();
  maker.join();
  const std::vector<Seen> ticks = SeenOf(WM_TIMER);
  ASSERT_GE(ticks.size(), 5u);
  // The fifth tick was noted before the thread could make the file, so the file was not there yet.
  EXPECT_FALSE(ticks[4].fileIsThere);
  const std::vector<Seen> downs = SeenOf(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_TRUE(downs[0].fileIsThere);
  EXPECT_GE(downs[0].ticks, 5);
}

TEST_F(ScriptPlayer, AWaitEndsAfterEverythingDueByItsEndHasRun) {
  SetTimer(m_window, kTimer, 100, NULL);
  // The same key is named in two ways: by its letter, and by its code 0x41, which is 'A'.
  Play("wait 500\nkey A down\nkey 0x41 up\n");
  RunToTheEnd();
  const std::vector<Seen> downs = SeenOf(WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].wParam, WPARAM{'A'});
  EXPECT_EQ(downs[0].time, 500u);
  // The timer is due at 100, 200, 300, 400 and 500; everything due by 500, including the fifth
  // tick, runs before the key.
  EXPECT_EQ(downs[0].ticks, 5) << "the tick due at 500 came first";
  EXPECT_EQ(SeenOf(WM_KEYUP).size(), 1u);
}

TEST_F(ScriptPlayer, AHoldTakesItsTimeOnTheVirtualClock) {
  // The key goes down at 20 and comes up 5100 ms later, at 5120, without real waiting.
  Play("wait 20\nhold RETURN 5100\n");
  RunToTheEnd();
  const std::vector<Seen> downs = SeenOf(WM_KEYDOWN), ups = SeenOf(WM_KEYUP);
  ASSERT_EQ(downs.size(), 1u);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(downs[0].wParam, WPARAM{VK_RETURN});
  EXPECT_EQ(downs[0].time, 20u);
  EXPECT_EQ(ups[0].time, 5120u);
}

TEST_F(ScriptPlayer, TheRunEndsWithAQuitRequestOnceTheLastCommandHasRunAndAllIsIdle) {
  SetTimer(m_window, kTimer, 100, NULL);
  // With ticks due at 100, 200 and 300, the quit request comes at 300, after three ticks.
  Play("wait 300\n");
  RunToTheEnd();
  const std::vector<Seen> closes = SeenOf(WM_CLOSE);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].time, 300u);
  EXPECT_EQ(closes[0].ticks, 3);
  // The WM_CLOSE handler's DestroyWindow ran, so the handle is no longer a window.
  EXPECT_FALSE(IsWindow(m_window)) << "the program's own teardown ran";
}

TEST_F(ScriptPlayer, AScriptsWindowComesInFrontAndClosesWithTheRun) {
  SetTimer(m_window, kTimer, 100, NULL);
  // The Tovimar window appears at 50, and the first tick at 100 finds it. After the wait that ends
  // at 150, the run ends and the window is gone.
  Play("wait 50\nwindow Tovimar\nwait 100\n");
  RunToTheEnd();
  const std::vector<Seen> ticks = SeenOf(WM_TIMER);
  ASSERT_GE(ticks.size(), 1u);
  EXPECT_TRUE(ticks[0].tovimarIsThere);
  const HWND tovimar = FindWindowW(NULL, u"Tovimar");
  EXPECT_EQ(tovimar, HWND{NULL});
}

TEST_F(ScriptPlayer, CountsAreTheSourcesLinesAddedToTheFileWhereTheScriptAsks) {
  // The source reads what the taps did: the program is idle whenever it is asked.
  platform::SetCountsSource(
      [] { return "taps=" + std::to_string(SeenOf(WM_LBUTTONDOWN).size()); });
  const std::string absolute = (m_folder.Path() / "absolute.txt").string();
  m_folder.Write("counts.txt", "earlier=1\n");
  // Two counts lines go to one relative file that already has a line, and a third goes to an
  // absolute path.
  Play("counts counts.txt\ntap 10 100\ncounts counts.txt\ntap 10 100\ncounts " + absolute +
       "\n");
  RunToTheEnd();
  // Cleared so that later tests start with no counts source, as the CountsNoSource case needs.
  platform::SetCountsSource(nullptr);
  EXPECT_EQ(ReadText(m_folder.Path() / "counts.txt"), "earlier=1\ntaps=0\ntaps=1\n")
      << "a relative file lies in the screenshot folder, its lines kept";
  EXPECT_EQ(ReadText(absolute), "taps=2\n");
}

// A command whose file cannot be written or watched: whether the program has counts, the
// command, what is reported.
struct UnusableFile {
  // Also the suffix of the test's name.
  const char* what;
  // Whether a counts source is installed before the script runs.
  bool source;
  const char* command;
  // A fragment that must appear in the captured standard error.
  const char* error;
};

class ScriptPlayerUnusableFile : public ScriptPlayer,
                                 public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(ScriptPlayerUnusableFile, IsReportedAndTheRunGoesOn) {
  const UnusableFile& c = GetParam();
  // Only the case that writes counts to a missing folder needs a source; CountsNoSource needs its
  // absence.
  if (c.source) platform::SetCountsSource([] { return std::string("taps=0"); });
  ::testing::internal::CaptureStderr();
  Play(std::string(c.command) + "\ntap 10 100\n");
  RunToTheEnd();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  platform::SetCountsSource(nullptr);
  EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
  EXPECT_EQ(SeenOf(WM_LBUTTONDOWN).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptPlayerUnusableFile,
    ::testing::Values(
        UnusableFile{"ScreenshotNoFolder", false, "screenshot no/such/folder/shot.png",
                     "test.txt:1: cannot write"},
        UnusableFile{"CountsNoSource", false, "counts counts.txt",
                     "test.txt:1: the program counts nothing"},
        UnusableFile{"CountsNoFolder", true, "counts no/such/folder/counts.txt",
                     "test.txt:1: cannot write"},
        UnusableFile{"WaitForNoFolder", false, "wait for no/such/folder/go",
                     "test.txt:1: cannot watch"}),
    [](const ::testing::TestParamInfo<UnusableFile>& info) { return info.param.what; });

TEST_F(ScriptPlayer, ClosingTheDeviceStopsTheScriptWhereItIs) {
  // The long wait still holds the script when the device is dropped at 1000.
  Play("wait 100000\ntap 10 100\n");
  testing_support::RunFor(1000);
  platform::SetDevice(nullptr);
  EXPECT_EQ(platform::Now(), 1000u) << "the long wait was cut";
  // Even after much more running, neither the tap nor the closing quit request comes, because the
  // script ended with the device.
  testing_support::RunFor(200000);
  EXPECT_TRUE(SeenOf(WM_LBUTTONDOWN).empty());
  EXPECT_TRUE(SeenOf(WM_CLOSE).empty());
}

TEST_F(ScriptPlayer, OnTheRealClockTheProgramGoesOnAfterTheScript) {
  // On the real clock, the end of the script sends no quit request: the program keeps running
  // until the device is dropped, and WM_CLOSE never comes.
  platform::UseRealClock();
  Play("key A down\n");
  EXPECT_TRUE(testing_support::RunUntil([] { return !SeenOf(WM_KEYDOWN).empty(); }, 10000));
  platform::SetDevice(nullptr);
  testing_support::RunUntilIdle();
  EXPECT_TRUE(SeenOf(WM_CLOSE).empty());
}

}  // namespace
