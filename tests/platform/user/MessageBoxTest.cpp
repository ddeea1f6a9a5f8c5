/*
 * Tests the modal message box. MessageBoxW blocks the test thread, so a registered thread waits
 * 100 ms, snapshots the box with Look, and then dismisses it by key or by tap; the test checks the
 * snapshot and the state after MessageBoxW returns.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/RegisteredThread.h"
#include "device/Backends.h"
#include "device/Device.h"
#include "support/Recorder.h"
#include "support/WindowTest.h"
#include "user/LiveCounts.h"

namespace {

using namespace testing_support;

// What another thread sees while the box shows.
struct BoxView {
  HWND box = NULL;
  bool ownerEnabled = true;
  bool boxInFront = false;
  std::u16string text;
  RECT okButton{};
  uint32_t panelPixel = 0;
  uint32_t captionPixel = 0;
};

// Finds the box by its class name, walks its children for the static text and the OK button's
// screen rectangle, and reads two shown pixels 5 px inside the box's top-left and bottom-left
// corners, indexing the row-major frame as y * Width + x.
BoxView Look(HWND owner) {
  BoxView view;
  view.box = FindWindowW(u"Dialog", NULL);
  view.ownerEnabled = IsWindowEnabled(owner);
  view.boxInFront = GetForegroundWindow() == view.box;
  for (HWND child = GetWindow(view.box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    WCHAR className[16];
    GetClassNameW(child, className, 16);
    WCHAR text[64];
    GetWindowTextW(child, text, 64);
    if (std::u16string(className) == u"static") view.text = text;
    if (GetDlgCtrlID(child) == IDOK) GetWindowRect(child, &view.okButton);
  }
  RECT box{};
  GetWindowRect(view.box, &box);
  platform::Device& device = platform::GetDevice();
  const std::vector<uint32_t> shown = device.ShownPixels();
  view.captionPixel = shown[static_cast<size_t>(box.top + 5) * device.Width() + box.left + 5];
  view.panelPixel = shown[static_cast<size_t>(box.bottom - 5) * device.Width() + box.left + 5];
  return view;
}

class MessageBoxes : public testing_support::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    m_owner = MakeRecorder(u"Owner", RECT{0, 0, 480, 640});
    // The child fills the owner, so a box owned by the child must still disable the top-level
    // owner.
    m_child = MakeRecorder(u"Child", RECT{0, 0, 480, 640}, WS_CHILD | WS_VISIBLE, m_owner);
    testing_support::RunUntilIdle();
  }
  void TearDown() override {
    DestroyWindow(m_owner);
    WindowTest::TearDown();
  }

  HWND m_owner = NULL;
  HWND m_child = NULL;
};

TEST_F(MessageBoxes, EnterDismissesTheBoxWhichDisablesItsOwnerMeanwhile) {
  BoxView view;
  platform::RegisteredThread user([&] {
    platform::SleepMs(100);
    view = Look(m_owner);
    testing_support::InjectKeyPress(VK_RETURN);
  });
  // Returns only after the Enter press from the other thread dismisses the box.
  EXPECT_EQ(MessageBoxW(m_child, u"Couldn't do it", u"Caption", MB_OK), IDOK);
  user.Join();
  ASSERT_TRUE(view.box);
  EXPECT_FALSE(view.ownerEnabled) << "the owner's top-level window is disabled";
  EXPECT_TRUE(view.boxInFront);
  EXPECT_EQ(view.text, u"Couldn't do it");
  EXPECT_EQ(view.captionPixel, 0x103C8Cu);
  EXPECT_EQ(view.panelPixel, 0xFFFFFFu);

  EXPECT_TRUE(IsWindowEnabled(m_owner));
  EXPECT_EQ(GetForegroundWindow(), m_owner);
  EXPECT_FALSE(IsWindow(view.box));
  // Only the owner and its child remain; the box and its controls are gone.
  EXPECT_EQ(platform::LiveWindowCount(), 2);
}

TEST_F(MessageBoxes, ATapOnOkDismissesTheBoxAndTheOwnerTakesNoTapMeanwhile) {
  BoxView view;
  platform::RegisteredThread user([&] {
    platform::SleepMs(100);
    view = Look(m_owner);
    // The first tap falls in the owner's area while the box shows; the second hits the middle of
    // OK, in screen coordinates.
    testing_support::InjectTap(5, 5);
    testing_support::InjectTap((view.okButton.left + view.okButton.right) / 2,
                        (view.okButton.top + view.okButton.bottom) / 2);
  });
  ClearReceived();
  EXPECT_EQ(MessageBoxW(m_owner, u"Tap OK", NULL, MB_OK), IDOK);
  user.Join();
  // A non-empty rectangle shows Look found the OK button, so the second tap was aimed at it.
  EXPECT_FALSE(IsRectEmpty(&view.okButton));
  EXPECT_TRUE(ReceivedBy(m_owner, {WM_LBUTTONDOWN}).empty());
  EXPECT_TRUE(ReceivedBy(m_child, {WM_LBUTTONDOWN}).empty());
  EXPECT_FALSE(IsWindow(view.box));
}

}  // namespace
