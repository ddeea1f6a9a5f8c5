#pragma once
// A headless screen with a frame window and its full-screen view, COM initialised, a silent
// voice with an empty log, and the leak checks of the drawing objects at the end: no surface,
// DirectDraw or COM object, pen, brush, font or DC of the test may be left. Tests that use it
// link KwDirectDraw.
#include <afxwin.h>
#include <aygshell.h>
#include <gtest/gtest.h>
#include <objbase.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "KwDirectDrawGraphics.h"
#include "ddraw/DirectDrawCounts.h"
#include "device/Backends.h"
#include "device/Device.h"
#include "core/Utf.h"
#include "device/HeadlessVoice.h"
#include "device/headless/HeadlessDevice.h"
#include "gdi/GdiAccounting.h"
#include "imaging/ComObject.h"
#include "support/GdiLeakCheck.h"
#include "support/ReferencePicture.h"
#include "support/SurfacePixels.h"
#include "support/TraceCapture.h"
#include "support/VirtualClock.h"

namespace testing_support {

struct Screen {
  int width = 480;
  int height = 640;
  int bitsPerPixel = 32;
  bool backBuffer = true;
  bool flip = true;
  bool overlay = false;
};

class ScreenFixture : public VirtualClockTest, protected SurfacePixels {
 protected:
  void SetUp() override {
    VirtualClockTest::SetUp();
    Open(Screen{});
  }
  void TearDown() override {
    Close();
    VirtualClockTest::TearDown();
  }

  void Open(const Screen& screen) {
    platform::DeviceSettings settings;
    settings.backend = "headless";
    settings.width = screen.width;
    settings.height = screen.height;
    settings.bitsPerPixel = screen.bitsPerPixel;
    settings.capsBackBuffer = screen.backBuffer;
    settings.capsFlip = screen.flip;
    settings.capsOverlay = screen.overlay;
    platform::SetDeviceSettings(settings);
    platform::SetDevice(platform::CreateHeadlessDevice(settings));
    platform::DefaultVoice().Reset();
    m_gdiBefore = platform::GetGdiCounts();
    ASSERT_EQ(S_OK, CoInitializeEx(NULL, COINIT_MULTITHREADED));
    CKwScreenSurface::s_bFirstOverlayUpdate = true;

    WNDCLASSW windowClass;
    memset(&windowClass, 0, sizeof(windowClass));
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"KwTestWindow";
    RegisterClassW(&windowClass);
    m_frameWindow = CreateWindowExW(0, u"KwTestWindow", u"Frame", WS_POPUP | WS_VISIBLE, 0, 0,
                                    screen.width, screen.height, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, m_frameWindow);
    SHFullScreen(m_frameWindow, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON);
    m_viewWindow = CreateWindowExW(0, u"KwTestWindow", u"View", WS_CHILD | WS_VISIBLE, 0, 0,
                                   screen.width, screen.height, m_frameWindow, NULL, NULL, NULL);
    ASSERT_NE(nullptr, m_viewWindow);
    m_frame.Attach(m_frameWindow);
    m_view.Attach(m_viewWindow);
    m_screen = screen;
  }

  void Close() {
    for (HWND popup : m_popups) DestroyWindow(popup);
    m_popups.clear();
    m_view.Detach();
    m_frame.Detach();
    if (m_frameWindow != NULL) DestroyWindow(m_frameWindow);
    m_frameWindow = m_viewWindow = NULL;
    CoUninitialize();
    EXPECT_EQ(0, CKwDirectDraw::s_nInstanceCount);
    EXPECT_EQ(0, platform::LiveSurfaceCount());
    EXPECT_EQ(0, platform::LiveDirectDrawCount());
    EXPECT_EQ(0, platform::LiveComObjectCount());
    EXPECT_EQ(nullptr, CKwSurface::s_pFrontSurface);
    EXPECT_EQ(nullptr, CKwSurface::s_pBackSurface);
    ExpectGdiObjectsBack(m_gdiBefore);
    platform::GetDevice().Voice().Stop();
    platform::SetDevice(nullptr);
  }

  void Reopen(const Screen& screen) {
    Close();
    Open(screen);
  }

  // A top-level window above the frame.
  HWND Popup(RECT rect, bool visible = true, bool enabled = true) {
    HWND popup = CreateWindowExW(
        0, u"KwTestWindow", u"Popup",
        WS_POPUP | (visible ? WS_VISIBLE : 0) | (enabled ? 0 : WS_DISABLED), rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, NULL, NULL, NULL, NULL);
    m_popups.push_back(popup);
    // The taskbar and the input-panel button stay hidden while the popup is in front.
    SHFullScreen(popup, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON);
    return popup;
  }

  // The screen surface over the view, made successfully.
  std::unique_ptr<CKwScreenSurface> MakeScreen(CSize size = CSize(480, 640),
                                               int kind = KindPrimaryBlit) {
    bool ok = false;
    auto screen = std::make_unique<CKwScreenSurface>(kind, size, &m_view, &ok);
    EXPECT_TRUE(ok);
    return screen;
  }

  // What the screen shows, against the reference picture tests/reference/<name>.png.
  static ::testing::AssertionResult ScreenMatchesReference(const std::string& name) {
    const auto& device = platform::GetDevice();
    std::vector<uint32_t> shown = device.ShownPixels();
    for (uint32_t& pixel : shown) pixel &= 0xFFFFFF;
    return MatchesReference(name, device.Width(), device.Height(), shown);
  }

  // The sounds of the voice's log since the test began, each as "<event> <file> @<ms>":
  // "start B00001.wav @0", "cut B00001.wav @0", "end Klart.wav @700".
  static std::vector<std::string> SoundLog() {
    std::vector<std::string> lines;
    for (const platform::VoiceLogEntry& entry : platform::DefaultVoice().Log()) {
      using Event = platform::VoiceLogEntry::Event;
      const char* event = entry.event == Event::Started ? "start"
                          : entry.event == Event::Cut   ? "cut"
                                                        : "end";
      const std::u16string file = entry.name.substr(entry.name.find_last_of(u'\\') + 1);
      lines.push_back(std::string(event) + " " + platform::Utf16ToUtf8(file) + " @" +
                      std::to_string(entry.time));
    }
    return lines;
  }

  Screen m_screen;
  HWND m_frameWindow = NULL;
  HWND m_viewWindow = NULL;
  CWnd m_frame;
  CWnd m_view;
  std::vector<HWND> m_popups;
  platform::GdiCounts m_gdiBefore;
};

}  // namespace testing_support
