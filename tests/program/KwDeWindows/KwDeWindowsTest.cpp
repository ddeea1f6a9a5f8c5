// The kiosk controller: construction, statics, window placement, debug overlay, hot key.
#include <unistd.h>

#include <climits>
#include <vector>

#include "core/Paths.h"
#include "gdi/MemoryDC.h"
#include "support/KioskFixture.h"

namespace {

using namespace testing_support;

class KioskController : public KioskTest {};

// Changes only the screen size, keeping the other device settings as read.
void SetScreen(int width, int height) {
  platform::DeviceSettings settings = platform::GetDeviceSettings();
  settings.width = width;
  settings.height = height;
  platform::SetDeviceSettings(settings);
}

TEST_F(KioskController, TakesTheDeviceOverAndGivesItBack) {
  Start();
  // The trace shows the screen size read at start.
  EXPECT_TRUE(Traced(m_traces, "W,H = 480 640\n"));
  EXPECT_EQ(CKwDeWindows::s_pInstance, m_controller);
  EXPECT_FALSE(CKwDeWindows::GetDefaultFontFace().IsEmpty()) << "the face of the view's font";
  EXPECT_NE(m_controller->m_nTimerId, 0u);
  EXPECT_EQ(platform::LiveHookCount(), 1);
  EXPECT_EQ(platform::LiveTimerCount(), 1);
  RunUntilTime(100);
  ASSERT_FALSE(TaskBarVisible());
  Stop();
  EXPECT_FALSE(TaskBarVisible()) << "the controller does not show the taskbar again";
  EXPECT_EQ(platform::LiveHookCount(), 0);
  EXPECT_EQ(platform::LiveTimerCount(), 0);
}

TEST_F(KioskController, TheScreenSizeIsInitsAndWithoutAControllerTheScreensNow) {
  SetScreen(320, 240);
  // With no controller, the size comes from the device at each call.
  EXPECT_EQ(CKwDeWindows::GetScreenWidth(), 320);
  EXPECT_EQ(CKwDeWindows::GetScreenHeight(), 240);
  SetScreen(480, 640);
  Start();
  RunUntilTime(100);
  SetScreen(640, 480);
  // With a controller, the size read at start is kept although the device now reports 640 by 480.
  EXPECT_EQ(CKwDeWindows::GetScreenWidth(), 480);
  EXPECT_EQ(CKwDeWindows::GetScreenHeight(), 640);
  // Placement reads the device anew, so the full screen is 640 by 480, and the half screen halves
  // both sides to 320 by 240.
  m_controller->MoveFullScreen(1);
  EXPECT_EQ(FrameRect(), CRect(0, 0, 640, 480)) << "placement reads the screen anew";
  m_controller->MoveHalfScreen();
  EXPECT_EQ(FrameRect(), CRect(0, 0, 320, 240));
  Stop();
  // After the stop, the size again comes from the device.
  EXPECT_EQ(CKwDeWindows::GetScreenWidth(), 640);
}

// Between the watcher's passes at 0 and 500.
TEST_F(KioskController, ActivateShowsOrHidesTheFrame) {
  Start();
  RunUntilTime(100);
  platform::ForeignWindow companion(u"Tovimar");
  m_frame->MoveWindow(0, 26, 200, 200, FALSE);
  m_frame->ShowWindow(SW_HIDE);
  // With 2 the hidden frame stays hidden and the taskbar stays shown; the checks below show 1
  // bringing the frame to the front full screen and 0 hiding it.
  m_controller->Activate(2);
  EXPECT_FALSE(m_frame->IsWindowVisible());
  EXPECT_TRUE(TaskBarVisible());

  m_controller->Activate(1);
  EXPECT_TRUE(m_frame->IsWindowVisible());
  EXPECT_EQ(GetForegroundWindow(), m_frame->m_hWnd);
  EXPECT_FALSE(TaskBarVisible());
  EXPECT_EQ(FrameRect(), CRect(0, 0, 480, 640));

  m_controller->Activate(0);
  EXPECT_FALSE(m_frame->IsWindowVisible());
  EXPECT_EQ(FrameRect(), CRect(0, 0, 480, 640)) << "hiding keeps the place";
  m_frame->ShowWindow(SW_SHOW);
  EXPECT_FALSE(TaskBarVisible()) << "and the frame's request to hide the taskbar";
}

TEST_F(KioskController, TheAppFolderIsTheExecutablesWithItsBackslash) {
  char host[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", host, sizeof host);
  ASSERT_GT(length, 0);
  std::u16string path = platform::DevicePathFromHost(std::string(host, length));
  // Erasing from one past the last backslash keeps the backslash itself.
  path.erase(path.rfind(u'\\') + 1);
  EXPECT_EQ(CKwDeWindows::GetAppFolder(), CString(path.c_str()));
}

// Draws the controller's overlay into a memory buffer instead of the screen, so tests can read
// exact pixels.
class DebugOverlay : public KioskTest {
 protected:
  static constexpr int kWidth = 1200;
  static constexpr int kHeight = 200;

  // Draws the overlay on a white buffer and gives its pixels.
  std::vector<uint32_t> Draw() {
    // White background so drawn pixels stand out; each pixel is one uint32_t in XRGB order, with a
    // stride of 1200*4 bytes.
    std::vector<uint32_t> pixels(kWidth * kHeight, 0xFFFFFF);
    const platform::PixelBuffer buffer{reinterpret_cast<uint8_t*>(pixels.data()), kWidth, kHeight,
                                       kWidth * 4, platform::GdiPixelFormat::XRGB8888};
    const HDC dc = platform::CreateMemoryDC(buffer, POINT{0, 0}, RECT{0, 0, kWidth, kHeight});
    m_controller->DrawDebugLines(dc);
    platform::DeleteMemoryDC(dc);
    return pixels;
  }
  // Counts a pixel as blue when its low byte is above 0x80 and its bits from 16 up are below 0x80;
  // 0x0000FF passes, while white 0xFFFFFF fails on the red byte.
  static bool AnyBlueInRows(const std::vector<uint32_t>& pixels, int top, int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t pixel = pixels[y * kWidth + x];
        if ((pixel & 0xFF) > 0x80 && (pixel >> 16) < 0x80) return true;
      }
    return false;
  }
};

TEST_F(DebugOverlay, DrawsTheRedSquareAndTheFirstLinesUpToAnEmptyOne) {
  Start();
  m_controller->SetDebugLine(_T("Line 0"), 0);
  m_controller->SetDebugLine(_T("Line 2"), 2);
  const std::vector<uint32_t> pixels = Draw();
  // The red square covers 20 to 69 on both axes and ends before 70.
  EXPECT_EQ(pixels[20 * kWidth + 20], 0xFF0000u);
  EXPECT_EQ(pixels[69 * kWidth + 69], 0xFF0000u);
  EXPECT_NE(pixels[70 * kWidth + 70], 0xFF0000u);
  EXPECT_TRUE(AnyBlueInRows(pixels, 50, 80));
  EXPECT_FALSE(AnyBlueInRows(pixels, 80, kHeight)) << "line 1 is empty: line 2 is not drawn";
}

TEST_F(DebugOverlay, ALongLineIsCutTo38CharactersAndAStrayLineNumberIsIgnored) {
  Start();
  RunUntilTime(100);
  // Lines of 38 and of 60 W's draw the same, so characters past 38 are dropped.
  m_controller->SetDebugLine(CString(u'W', 38), 0);
  const std::vector<uint32_t> whole = Draw();
  m_controller->SetDebugLine(CString(u'W', 60), 0);
  EXPECT_EQ(Draw(), whole);

  // Clears pending paints so the update checks see only what SetDebugLine invalidates.
  testing_support::RunUntilIdle();
  // 10 and -1 are out of range and invalidate nothing, while 9 is accepted; with 0 and 2 used
  // above, this puts the valid lines from 0 to 9.
  m_controller->SetDebugLine(_T("stray"), 10);
  m_controller->SetDebugLine(_T("stray"), -1);
  EXPECT_FALSE(::GetUpdateRect(m_view->m_hWnd, NULL, FALSE)) << "nothing to repaint";
  m_controller->SetDebugLine(_T("Line 9"), 9);
  EXPECT_TRUE(::GetUpdateRect(m_view->m_hWnd, NULL, FALSE));
}

TEST_F(KioskController, CaptureHotKeyTakesKey5CForTheTaskbar) {
  Start();
  m_controller->CaptureHotKey();
  EXPECT_TRUE(Traced(m_traces, "Tjoff\n"));
  EXPECT_EQ(platform::LiveHotKeyCount(), 1);
  EXPECT_FALSE(RegisterHotKey(m_frame->m_hWnd, 1, 0, 0x5C)) << "the taskbar holds it";
  EXPECT_EQ(m_traces.AssertionCount(), 0);

  // Withholding UnregisterFunc1 makes the capture assert in KwDeWindows.cpp; the export is
  // restored at once so later calls are unaffected.
  platform::WithholdModuleExport(u"coredll.dll", "UnregisterFunc1", true);
  m_controller->CaptureHotKey();
  platform::WithholdModuleExport(u"coredll.dll", "UnregisterFunc1", false);
  EXPECT_EQ(m_traces.AssertionFiles(), std::vector<std::string>{"KwDeWindows.cpp"});
}

}  // namespace
