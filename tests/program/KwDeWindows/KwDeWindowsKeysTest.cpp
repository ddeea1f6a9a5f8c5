// The keyboard hook and the hold-key timer of the kiosk controller.
#include <gmock/gmock.h>

#include <cstdio>
#include <thread>

#include "core/Clock.h"
#include "core/Utf.h"
#include "support/KioskFixture.h"

namespace {

using namespace testing_support;
using platform::Millis;

// Builds the message the hook posts for a key: WM_HOOKKEY with the key code, 1 for down or 0 for
// up, and the virtual time.
Posted Key(UINT key, bool down, DWORD time) { return Posted{WM_HOOKKEY, key, down ? 1 : 0, time}; }
Posted HalfQuit(DWORD time) { return Posted{WM_HALFQUIT, 0, 0, time}; }
Posted Close(DWORD time) { return Posted{WM_CLOSE, 0, 0, time}; }

// One key to inject: the virtual time to inject it at, the key code, and whether it goes down or
// up.
struct KeyEvent {
  Millis at;
  UINT key;
  bool down;
};

// The timer ticks at 1000, 2000, ... after the controller starts at 0.
struct HoldCase {
  const char* name;
  std::vector<KeyEvent> keys;
  // The virtual time to run to after the last key, so that a tick after the release would show.
  Millis until;
  std::vector<Posted> expected;
};

// Traced from the cases: after a press of key 13, the first tick posts nothing, each later tick
// while it is held posts WM_HALFQUIT, and the fifth tick also posts WM_CLOSE. A press at 500 sees
// ticks from 1000 to 5000, giving HALFQUIT at 2000, 3000, 4000 and 5000 and CLOSE at 5000.
// Repeated downs keep the count, every key is forwarded as it comes, and other keys never count.
const HoldCase kHoldCases[] = {
    {"ShortPress",
     {{100, 13, true}, {300, 13, false}},
     3000,
     {Key(13, true, 100), Key(13, false, 300)}},
    {"ShortPressAtOnce",
     {{100, 13, true}, {100, 13, false}},
     3000,
     {Key(13, true, 100), Key(13, false, 100)}},
    {"TwoTicks",
     {{500, 13, true}, {2500, 13, false}},
     4000,
     {Key(13, true, 500), HalfQuit(2000), Key(13, false, 2500)}},
    {"ThreeTicksThenRelease",
     {{500, 13, true}, {3500, 13, false}},
     6000,
     {Key(13, true, 500), HalfQuit(2000), HalfQuit(3000), Key(13, false, 3500)}},
    {"FiveTicks",
     {{500, 13, true}, {5500, 13, false}},
     7000,
     {Key(13, true, 500), HalfQuit(2000), HalfQuit(3000), HalfQuit(4000), HalfQuit(5000),
      Close(5000), Key(13, false, 5500)}},
    {"RepeatsKeepTheCount",
     {{500, 13, true}, {700, 13, true}, {900, 13, true}, {1100, 13, true}, {2500, 13, false}},
     3000,
     {Key(13, true, 500), Key(13, true, 700), Key(13, true, 900), Key(13, true, 1100),
      HalfQuit(2000), Key(13, false, 2500)}},
    {"ReleaseWithoutPress", {{1500, 13, false}}, 3000, {Key(13, false, 1500)}},
    {"AnotherKeyHeldIsOnlyForwarded",
     {{500, 'A', true}, {6500, 'A', false}},
     7000,
     {Key('A', true, 500), Key('A', false, 6500)}},
};

// Lets gtest print a case by its name field.
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class HoldKey : public KioskTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldKey, PostsWhatTheHoldTimeCallsFor) {
  Start();
  for (const KeyEvent& event : GetParam().keys) {
    // Runs the clock to the event's time first, so the hook stamps the key with that time.
    RunUntilTime(event.at);
    testing_support::InjectKey(event.key, event.down);
  }
  RunUntilTime(GetParam().until);
  EXPECT_EQ(ControllerMessages(), GetParam().expected);
  EXPECT_EQ(g_delivered, GetParam().expected) << "received as posted, in the same order";
  // Every case ends with the key up, so the held flag and the count must both be back at rest.
  EXPECT_FALSE(m_controller->m_bKeyHeld);
  EXPECT_EQ(m_controller->m_nSecondsHeld, 0) << "a release starts the count again";
}

INSTANTIATE_TEST_SUITE_P(Table, HoldKey, ::testing::ValuesIn(kHoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

class KioskKeys : public KioskTest {};

TEST_F(KioskKeys, EveryKeyIsSwallowedAndForwardedOnce) {
  Start();
  // Pressed at time 0 before the loop runs; each press gives a down and then an up, both stamped
  // 0.
  const UINT keys[] = {'A', VK_ESCAPE, VK_RETURN, VK_F1, 0x5C, VK_SPACE};
  std::vector<Posted> expected;
  for (UINT key : keys) {
    testing_support::InjectKeyPress(key);
    expected.push_back(Key(key, true, 0));
    expected.push_back(Key(key, false, 0));
  }
  RunUntilTime(100);
  EXPECT_EQ(ControllerMessages(), expected);
  EXPECT_EQ(g_keysReceived, 0) << "no key reaches a window of the program";
}

class ActivationKey : public KioskTest, public ::testing::WithParamInterface<UINT> {};

// Between the watcher's passes (at 0, 500, 1000, ...), so that no pass races the changes.
TEST_P(ActivationKey, ItsReleaseBringsTheProgramBackHalfASecondLaterAndIsThenForwarded) {
  Start();
  RunUntilTime(1100);
  platform::ForeignWindow companion(u"Tovimar");
  m_frame->ShowWindow(SW_HIDE);
  RunUntilTime(1200);
  ASSERT_EQ(GetForegroundWindow(), companion.Handle())
      << "the watcher leaves the companion in front";
  testing_support::InjectKey(GetParam(), true);
  RunUntilTime(1300);
  testing_support::InjectKey(GetParam(), false);
  // Released at 1300, the program comes back at 1800, and the up key is forwarded stamped 1800
  // rather than 1300.
  RunUntilTime(1900);
  EXPECT_EQ(ControllerMessages(),
            (std::vector<Posted>{Key(GetParam(), true, 1200), Key(GetParam(), false, 1800)}));
  EXPECT_TRUE(m_frame->IsWindowVisible());
  EXPECT_EQ(GetForegroundWindow(), m_frame->m_hWnd);
  EXPECT_FALSE(TaskBarVisible());
  EXPECT_EQ(FrameRect(), CRect(0, 0, 480, 640));
}

INSTANTIATE_TEST_SUITE_P(Keys, ActivationKey, ::testing::Values(0xEA, 0xED));

TEST_F(KioskKeys, ATimerCallWithAnotherTimersIdentifierIsReportedAndDoesNothing) {
  Start();
  m_controller->m_bKeyHeld = true;
  m_controller->m_nSecondsHeld = 4;
  // Calls the static timer procedure directly with an identifier one past the controller's own,
  // after setting a held state; the count staying at 4 shows the call changes nothing.
  CKwDeWindows::HoldTimerProc(NULL, WM_TIMER, m_controller->m_nTimerId + 1, 0);
  EXPECT_TRUE(Traced(m_traces, "Urk!\n"));
  EXPECT_EQ(m_traces.AssertionFiles(), std::vector<std::string>{"KwDeWindows.cpp"});
  EXPECT_EQ(m_controller->m_nSecondsHeld, 4);
  EXPECT_TRUE(ControllerMessages().empty());
  // Puts back the idle values set above.
  m_controller->m_bKeyHeld = false;
  m_controller->m_nSecondsHeld = 0;
}

// Without the hook the program does not run: the message box, then exit code 1.
struct HookFailure {
  const char* name;
  // The coredll.dll export withheld for this case; with either one missing, the controller ends as
  // described above.
  const char* withheld;
  bool dismissByTap;  // else by Enter; a hook that was installed swallows Enter
};

class HookFailureTest : public KioskTest, public ::testing::WithParamInterface<HookFailure> {};

TEST_P(HookFailureTest, ShowsTheMessageAndEndsTheProcessWithExitCodeOne) {
  // The threadsafe style re-runs the test binary for the death test, because the statement starts
  // a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::WithholdModuleExport(u"coredll.dll", GetParam().withheld, true);
        const bool byTap = GetParam().dismissByTap;
        // The user reads the box and dismisses it once it shows; the process ends meanwhile.
        platform::RegisterThreadInAdvance();
        std::thread([byTap] {
          platform::AdoptRegistration();
          // Waits 100 ms for the box, then prints the text of each child except the OK button, so
          // the matcher can read the message.
          platform::SleepMs(100);
          const HWND box = FindWindowW(u"Dialog", NULL);
          for (HWND child = GetWindow(box, GW_CHILD); child;
               child = GetWindow(child, GW_HWNDNEXT)) {
            WCHAR text[64] = {0};
            GetWindowTextW(child, text, 64);
            if (GetDlgCtrlID(child) != IDOK)
              std::fprintf(stderr, "box: %s\n", platform::Utf16ToUtf8(text).c_str());
          }
          // The expected 0 shows the frame is disabled while the box is up.
          std::fprintf(stderr, "frame enabled: %d\n",
                       IsWindowEnabled(FindWindowW(u"AfxWnd", u"Vandrel")));
          RECT ok{};
          GetWindowRect(GetDlgItem(box, IDOK), &ok);
          // The tap lands at the OK button's centre, ((left+right)/2, (top+bottom)/2).
          if (byTap)
            testing_support::InjectTap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
          else
            testing_support::InjectKeyPress(VK_RETURN);
          platform::UnregisterCurrentThread();
        }).detach();
        new CKwDeWindows(m_view);
      },
      ::testing::ExitedWithCode(1),
      ::testing::AllOf(::testing::HasSubstr("box: Couldn't intall hook...Terminating\n"),
                       ::testing::HasSubstr("frame enabled: 0\n")));
}

const HookFailure kHookFailures[] = {
    {"NoSetWindowsHookExDismissedByEnter", "SetWindowsHookExW", false},
    {"NoUnhookWindowsHookExDismissedByTap", "UnhookWindowsHookEx", true},
};

INSTANTIATE_TEST_SUITE_P(Exports, HookFailureTest, ::testing::ValuesIn(kHookFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
