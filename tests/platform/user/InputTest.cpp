/*
 * Tests how stylus input is routed to windows. SetUp builds a parent with an enabled and a
 * disabled child, plus a screen-sized popup created without WS_VISIBLE, then settles them and
 * clears the log. Each test injects stylus events and reads through Taps which windows got button
 * messages and where.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "device/Backends.h"
#include "device/headless/HeadlessDevice.h"
#include "support/Recorder.h"
#include "support/WindowTest.h"

namespace {

using namespace testing_support;

class StylusInput : public testing_support::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    m_parent = MakeRecorder(u"Parent", RECT{0, 100, 200, 300});
    m_enabled = MakeRecorder(u"Enabled", RECT{10, 10, 60, 60}, WS_CHILD | WS_VISIBLE, m_parent);
    m_disabled = MakeRecorder(u"Disabled", RECT{100, 10, 150, 60},
                              WS_CHILD | WS_VISIBLE | WS_DISABLED, m_parent);
    // Covers the whole screen but is not visible, so taps must pass it by.
    m_hiddenAbove = MakeRecorder(u"Hidden", RECT{0, 0, 480, 640}, WS_POPUP);
    testing_support::RunUntilIdle();
    ClearReceived();
  }
  void TearDown() override {
    DestroyWindow(m_parent);
    DestroyWindow(m_hiddenAbove);
    WindowTest::TearDown();
  }

  // Who got the tap's button messages, and where in its client area.
  std::vector<Received> Taps() {
    // Gathered window by window in a fixed order rather than by arrival; within one window its
    // log's order is kept.
    std::vector<Received> taps;
    for (HWND window : {m_parent, m_enabled, m_disabled, m_hiddenAbove})
      for (const Received& r : ReceivedBy(window, {WM_LBUTTONDOWN, WM_LBUTTONUP}))
        taps.push_back(r);
    return taps;
  }

  HWND m_parent = NULL;
  HWND m_enabled = NULL;
  HWND m_disabled = NULL;
  HWND m_hiddenAbove = NULL;
};

// Screen (20, 125) minus the parent's origin (0, 100) and the child's offset (10, 10) gives the
// child's client point (10, 15).
TEST_F(StylusInput, ATapGoesToTheDeepestVisibleEnabledWindowInClientCoordinates) {
  testing_support::InjectTap(20, 125);
  testing_support::RunUntilIdle();
  const std::vector<Received> taps = Taps();
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_EQ(taps[0].window, m_enabled);
  EXPECT_EQ(taps[0].message, UINT{WM_LBUTTONDOWN});
  EXPECT_EQ(taps[0].wParam, WPARAM{MK_LBUTTON});
  EXPECT_EQ(taps[0].lParam, MAKELPARAM(10, 15));
  EXPECT_EQ(taps[1].message, UINT{WM_LBUTTONUP});
}

TEST_F(StylusInput, ADisabledChildLeavesTheTapToItsParent) {
  // (110, 120) falls on the disabled child, which spans 100 to 150 across; the parent gets it at
  // its client point (110, 20).
  testing_support::InjectStylusDown(110, 120);
  testing_support::RunUntilIdle();
  const std::vector<Received> taps = Taps();
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0].window, m_parent);
  EXPECT_EQ(taps[0].lParam, MAKELPARAM(110, 20));
}

TEST_F(StylusInput, ADisabledTopLevelWindowTakesNoTap) {
  // With the parent disabled, no window takes the tap, the hidden popup included.
  EnableWindow(m_parent, FALSE);
  testing_support::InjectTap(20, 125);
  testing_support::RunUntilIdle();
  EXPECT_TRUE(Taps().empty());
}

TEST_F(StylusInput, TheDevicesInputArrivesThroughItsSink) {
  platform::InputEvent down;
  down.kind = platform::InputEvent::Kind::StylusDown;
  down.x = 20;
  down.y = 125;
  // Goes straight to the headless device's Inject instead of the test helpers; the cast relies on
  // GetDevice returning that device.
  static_cast<platform::HeadlessDevice&>(platform::GetDevice()).Inject(down);
  testing_support::RunUntilIdle();
  ASSERT_EQ(Taps().size(), 1u);
  EXPECT_EQ(Taps()[0].window, m_enabled);
}

}  // namespace
