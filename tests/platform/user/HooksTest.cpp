/*
 * Tests the platform's low-level keyboard hooks and hot keys against recorder windows. Hooks are
 * installed with SetWindowsHookExW, keys are injected on the test thread or from short-lived
 * registered threads, and the test thread is pumped until idle. Every hook procedure appends to
 * the shared g_seen record, which each test clears first, and the recorder log (reset by
 * ClearReceived) shows which keys reached a window. The tests cover the newest-first order of the
 * chain, CallNextHookEx passing the key to older hooks, including one on another thread with a
 * timeout, lookup of the exports by name in COREDLL, and WM_HOTKEY delivery until UnregisterFunc1
 * frees the key.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/Modules.h"
#include "core/RegisteredThread.h"
#include "support/Recorder.h"
#include "support/WindowTest.h"
#include "user/LiveCounts.h"
#include "user/WindowManager.h"

namespace {

using namespace testing_support;

// Adds nothing to WindowTest, so each test gets its window setup and teardown.
class Hooks : public testing_support::WindowTest {};

// One hook call as recorded: the procedure's label, the message passed as wParam (WM_KEYDOWN or
// WM_KEYUP), the key's vkCode and flags, and the thread it ran on; the defaulted == lets whole
// vectors be compared.
struct Seen {
  const char* hook;
  WPARAM message;
  DWORD vkCode;
  DWORD flags;
  DWORD thread;
  bool operator==(const Seen&) const = default;
};
// Appended to by every hook procedure in this file, including one running on another thread; each
// test clears it before injecting keys.
std::vector<Seen> g_seen;

// Returns nonzero without calling the next hook, which ends the chain so no older hook and no
// window sees the key.
LRESULT CALLBACK Swallowing(int code, WPARAM message, LPARAM info) {
  EXPECT_EQ(code, HC_ACTION);
  const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(info);
  g_seen.push_back(Seen{"swallowing", message, key->vkCode, key->flags, GetCurrentThreadId()});
  return 1;
}

// Forwards the key and returns the next hook's answer, so its outcome is whatever older hooks
// decide; with no older hook the key goes on to the window.
LRESULT CALLBACK PassingOn(int code, WPARAM message, LPARAM info) {
  const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(info);
  g_seen.push_back(Seen{"passing", message, key->vkCode, key->flags, GetCurrentThreadId()});
  return CallNextHookEx(NULL, code, message, info);
}

TEST_F(Hooks, AHookOnTheInstallingThreadSeesKeysFirstAndMaySwallowThem) {
  g_seen.clear();
  const HWND window = MakeRecorder(u"W", RECT{0, 0, 100, 100});
  // The older hook is installed first; hooks run newest first, so Swallowing gets each key before
  // PassingOn and, by swallowing it, keeps PassingOn from running at all.
  const HHOOK older = SetWindowsHookExW(WH_KEYBOARD_LL, PassingOn, NULL, 0);
  const HHOOK newer = SetWindowsHookExW(WH_KEYBOARD_LL, Swallowing, NULL, 0);
  ASSERT_TRUE(older && newer);
  EXPECT_EQ(platform::LiveHookCount(), 2);
  ClearReceived();
  // The key is injected from another thread that is joined at once, yet both calls run on the
  // installing thread (self below), served while RunUntilIdle pumps it.
  platform::RegisteredThread([] { testing_support::InjectKeyPress('A'); }).Join();
  testing_support::RunUntilIdle();
  const DWORD self = GetCurrentThreadId();
  // Key down arrives with flags 0 and key up with LLKHF_UP, and only Swallowing appears, because
  // PassingOn is never reached.
  EXPECT_EQ(g_seen, (std::vector<Seen>{{"swallowing", WM_KEYDOWN, 'A', 0, self},
                                       {"swallowing", WM_KEYUP, 'A', LLKHF_UP, self}}));
  EXPECT_TRUE(ReceivedBy(window, {WM_KEYDOWN, WM_KEYUP}).empty())
      << "a swallowed key reaches no window";

  g_seen.clear();
  EXPECT_TRUE(UnhookWindowsHookEx(newer));
  // The handle is gone after the first unhook, so a second one fails.
  EXPECT_FALSE(UnhookWindowsHookEx(newer));
  // Only PassingOn is left; its CallNextHookEx finds no older hook, so the key reaches the window
  // as usual.
  testing_support::InjectKeyPress('B');
  testing_support::RunUntilIdle();
  EXPECT_EQ(g_seen, (std::vector<Seen>{{"passing", WM_KEYDOWN, 'B', 0, self},
                                       {"passing", WM_KEYUP, 'B', LLKHF_UP, self}}));
  const std::vector<Received> keys = ReceivedBy(window, {WM_KEYDOWN, WM_KEYUP});
  EXPECT_EQ(MessageNumbers(keys), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
  EXPECT_EQ(keys[0].wParam, WPARAM{'B'});
  UnhookWindowsHookEx(older);
  // Both hooks are gone, so none stay counted for the next test.
  EXPECT_EQ(platform::LiveHookCount(), 0);
  DestroyWindow(window);
}

// Only WH_KEYBOARD_LL for all threads (thread id 0) with a procedure is accepted: another hook
// type, a thread-specific hook and a null procedure each return NULL and register nothing.
TEST_F(Hooks, OnlyLowLevelKeyboardHooksForAllThreadsAreTaken) {
  EXPECT_EQ(SetWindowsHookExW(2, PassingOn, NULL, 0), HHOOK{NULL});
  EXPECT_EQ(SetWindowsHookExW(WH_KEYBOARD_LL, PassingOn, NULL, GetCurrentThreadId()), HHOOK{NULL});
  EXPECT_EQ(SetWindowsHookExW(WH_KEYBOARD_LL, NULL, NULL, 0), HHOOK{NULL});
  EXPECT_EQ(platform::LiveHookCount(), 0);
}

TEST_F(Hooks, CoreDllExportsTheHookAndHotKeyFunctionsUnlessWithheld) {
  // Taken first so the test can show that its LoadLibraryW and FreeLibrary pair leaves the count
  // as it was.
  const int references = platform::LoadedModuleReferences();
  const HMODULE coreDll = LoadLibraryW(u"COREDLL.dll");
  ASSERT_TRUE(coreDll);
  const struct {
    const char16_t* name;
    void* address;
  } exports[] = {{u"SetWindowsHookExW", reinterpret_cast<void*>(&SetWindowsHookExW)},
                 {u"CallNextHookEx", reinterpret_cast<void*>(&CallNextHookEx)},
                 {u"UnhookWindowsHookEx", reinterpret_cast<void*>(&UnhookWindowsHookEx)},
                 {u"UnregisterFunc1", reinterpret_cast<void*>(&UnregisterFunc1)},
                 {u"RegisterHotKey", reinterpret_cast<void*>(&RegisterHotKey)},
                 {u"UnregisterHotKey", reinterpret_cast<void*>(&UnregisterHotKey)}};
  // Each name looked up in COREDLL must resolve to the very function this test links against.
  for (const auto& entry : exports)
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddressW(coreDll, entry.name)), entry.address);
  // While withheld, the export does not resolve; the flag is set back so CallNextHookEx resolves
  // again.
  platform::WithholdModuleExport(u"coredll.dll", "CallNextHookEx", true);
  EXPECT_EQ(GetProcAddressW(coreDll, u"CallNextHookEx"), FARPROC{NULL});
  platform::WithholdModuleExport(u"coredll.dll", "CallNextHookEx", false);
  EXPECT_TRUE(FreeLibrary(coreDll));
  EXPECT_EQ(platform::LoadedModuleReferences(), references);
}

TEST_F(Hooks, AHotKeyComesAsWmHotKeyUntilTheShellFreesIt) {
  const HWND window = MakeRecorder(u"W", RECT{0, 0, 100, 100});
  const HWND other = MakeRecorder(u"Other", RECT{0, 0, 10, 10}, WS_POPUP);
  SetForegroundWindow(window);
  // Registered for window other with id 1234, no modifiers and virtual key 0x5C.
  EXPECT_TRUE(RegisterHotKey(other, 1234, 0, 0x5C));
  // The same key with the same modifiers cannot be held by a second window.
  EXPECT_FALSE(RegisterHotKey(window, 1, 0, 0x5C)) << "one window holds a key";
  ClearReceived();
  testing_support::InjectKeyPress(0x5C);
  testing_support::RunUntilIdle();
  const std::vector<Received> hotKeys = ReceivedBy(other, {WM_HOTKEY});
  // The press becomes exactly one WM_HOTKEY to the holder, with the id in wParam and
  // MAKELPARAM(modifiers, key) in lParam; the foreground window gets only the WM_KEYUP.
  ASSERT_EQ(hotKeys.size(), 1u);
  EXPECT_EQ(hotKeys[0].wParam, WPARAM{1234});
  EXPECT_EQ(hotKeys[0].lParam, MAKELPARAM(0, 0x5C));
  EXPECT_EQ(MessageNumbers(ReceivedBy(window, {WM_KEYDOWN, WM_KEYUP})),
            (std::vector<UINT>{WM_KEYUP}));

  // UnregisterFunc1 frees the key by modifiers and virtual key, whichever window holds it, so the
  // holder's own UnregisterHotKey then fails and no hot key is left.
  EXPECT_TRUE(UnregisterFunc1(0, 0x5C));
  EXPECT_FALSE(UnregisterHotKey(other, 1234));
  EXPECT_EQ(platform::LiveHotKeyCount(), 0);
  ClearReceived();
  testing_support::InjectKey(0x5C, true);
  testing_support::RunUntilIdle();
  // Freed, the key's down goes to the foreground window as an ordinary WM_KEYDOWN.
  EXPECT_EQ(MessageNumbers(ReceivedBy(window, {WM_KEYDOWN})), (std::vector<UINT>{WM_KEYDOWN}));
  DestroyWindow(window);
  DestroyWindow(other);
}

// The number of WM_USER messages the window had when the hook was called.
std::vector<size_t> g_postedBeforeHook;
// The window whose received WM_USER messages CountingPosted counts.
HWND g_hookedWindow = NULL;

// Records how many WM_USER messages the window had received when the hook ran, then passes the key
// on.
LRESULT CALLBACK CountingPosted(int code, WPARAM message, LPARAM info) {
  g_postedBeforeHook.push_back(ReceivedBy(g_hookedWindow, {WM_USER}).size());
  return CallNextHookEx(NULL, code, message, info);
}

TEST_F(Hooks, HooksAreCalledAheadOfPostedMessagesAndKeysKeepTheirPlaceInTheInput) {
  g_postedBeforeHook.clear();
  g_hookedWindow = MakeRecorder(u"W", RECT{0, 100, 100, 200});
  // Settles the new window before the hook is installed and the log is cleared.
  testing_support::RunUntilIdle();
  const HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, CountingPosted, NULL, 0);
  ClearReceived();
  // Posted before any input is injected; the stylus point (10, 110) lies inside the window's
  // rectangle.
  PostMessageW(g_hookedWindow, WM_USER, 0, 0);
  testing_support::InjectStylusDown(10, 110);
  testing_support::InjectKey('F', true);
  testing_support::InjectStylusUp(10, 110);
  testing_support::RunUntilIdle();
  // A single entry shows the hook ran once, for the one key down, and saw no WM_USER yet, although
  // it was posted first.
  EXPECT_EQ(g_postedBeforeHook, std::vector<size_t>{0}) << "the hook ran before WM_USER came";
  // Despite the early hook call, the window still gets the posted message first and then the
  // stylus and key input in the order injected.
  EXPECT_EQ(MessageNumbers(
                ReceivedBy(g_hookedWindow, {WM_USER, WM_LBUTTONDOWN, WM_KEYDOWN, WM_LBUTTONUP})),
            (std::vector<UINT>{WM_USER, WM_LBUTTONDOWN, WM_KEYDOWN, WM_LBUTTONUP}));
  UnhookWindowsHookEx(hook);
  DestroyWindow(g_hookedWindow);
}

// Lets older hooks see the key but ignores their answer and returns 1, so the key is swallowed
// whatever they decide.
LRESULT CALLBACK PassingOnThenSwallowing(int code, WPARAM message, LPARAM info) {
  const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(info);
  g_seen.push_back(Seen{"calling next", message, key->vkCode, key->flags, GetCurrentThreadId()});
  CallNextHookEx(NULL, code, message, info);
  return 1;
}

// Returns 0 without calling the next hook: older hooks never run and the key goes on to the
// window.
LRESULT CALLBACK NotCallingNext(int, WPARAM message, LPARAM info) {
  const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(info);
  g_seen.push_back(
      Seen{"not calling next", message, key->vkCode, key->flags, GetCurrentThreadId()});
  return 0;
}

TEST_F(Hooks, TheChainGoesOnThroughCallNextHookExAndTheFirstHookDecides) {
  struct Case {
    std::vector<HOOKPROC> hooks;  // oldest first
    std::vector<std::string> seen;
    bool keyReachesWindow;
  };
  // First case: PassingOnThenSwallowing (newest) calls PassingOn, which calls Swallowing, so all
  // three see the key and the newest's 1 swallows it. Second case: NotCallingNext ends the chain
  // with 0, so Swallowing never runs and the key is delivered.
  const Case cases[] = {
      {{Swallowing, PassingOn, PassingOnThenSwallowing},
       {"calling next", "passing", "swallowing"},
       false},
      {{Swallowing, NotCallingNext}, {"not calling next"}, true},
  };
  for (const Case& c : cases) {
    // Labels each case by the first hook expected to run.
    SCOPED_TRACE(c.seen.front());
    g_seen.clear();
    const HWND window = MakeRecorder(u"W", RECT{0, 0, 100, 100});
    std::vector<HHOOK> hooks;
    for (HOOKPROC proc : c.hooks) hooks.push_back(SetWindowsHookExW(WH_KEYBOARD_LL, proc, NULL, 0));
    ClearReceived();
    testing_support::InjectKey('C', true);
    testing_support::RunUntilIdle();
    std::vector<std::string> seen;
    for (const Seen& s : g_seen) {
      seen.push_back(s.hook);
      // Every call sees only the key down for 'C', with flags 0, on the test thread.
      EXPECT_EQ(s, (Seen{s.hook, WM_KEYDOWN, 'C', 0, GetCurrentThreadId()}));
    }
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(ReceivedBy(window, {WM_KEYDOWN}).size(), c.keyReachesWindow ? 1u : 0u);
    // Each case removes its hooks so the next starts with an empty chain.
    for (HHOOK hook : hooks) UnhookWindowsHookEx(hook);
    DestroyWindow(window);
  }
  // Outside a hook call there is no next hook.
  const HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, Swallowing, NULL, 0);
  KBDLLHOOKSTRUCT key{'D', 0, 0, 0, 0};
  // Called directly, not from inside a hook call, CallNextHookEx answers 0.
  EXPECT_EQ(CallNextHookEx(hook, HC_ACTION, WM_KEYDOWN, reinterpret_cast<LPARAM>(&key)), 0);
  UnhookWindowsHookEx(hook);
}

// A hook on a thread of its own, which serves its loop until told to stop, or sleeps first.
class HookThread {
 public:
  // The worker creates a 1x1 popup and installs the hook, so the hook belongs to that thread; the
  // constructor spins until ready, so the hook is in place when it returns. ready is a local, and
  // the worker touches it only before that point. The worker then sleeps sleepFirst milliseconds
  // before serving its loop, which leaves hook calls to it unanswered meanwhile.
  HookThread(HOOKPROC proc, platform::Millis sleepFirst) {
    std::atomic<bool> ready{false};
    m_thread = std::make_unique<platform::RegisteredThread>([this, proc, sleepFirst, &ready] {
      m_window = MakeRecorder(u"Hook thread", RECT{0, 0, 1, 1}, WS_POPUP);
      m_hook = SetWindowsHookExW(WH_KEYBOARD_LL, proc, NULL, 0);
      ready = true;
      platform::SleepMs(sleepFirst);
      MSG msg;
      while (!m_stop && GetMessageW(&msg, NULL, 0, 0)) DispatchMessageW(&msg);
      UnhookWindowsHookEx(m_hook);
      DestroyWindow(m_window);
    });
    while (!ready) platform::SleepMs(1);
  }
  // m_stop is set before WM_NULL is posted, so the loop, woken by that message, sees the flag and
  // leaves; the join means the hook is gone when the destructor returns.
  ~HookThread() {
    m_stop = true;
    PostMessageW(m_window, WM_NULL, 0, 0);
    m_thread->Join();
  }

 private:
  std::atomic<bool> m_stop{false};
  HWND m_window = NULL;
  HHOOK m_hook = NULL;
  std::unique_ptr<platform::RegisteredThread> m_thread;
};

// Calls the next hook and notes what it answered and when.
LRESULT g_nextResult = -1;
platform::Millis g_nextAnsweredAfter = 0;

// Times the call to the older hook on platform::Now and returns its answer, so this hook's outcome
// is the older hook's.
LRESULT CALLBACK TimingTheNext(int code, WPARAM message, LPARAM info) {
  const platform::Millis start = platform::Now();
  g_nextResult = CallNextHookEx(NULL, code, message, info);
  g_nextAnsweredAfter = platform::Now() - start;
  return g_nextResult;
}

TEST_F(Hooks, CallNextHookExReachesAHookOnAnotherThreadOrGivesUpAfterTheTimeout) {
  struct Case {
    const char* name;
    platform::Millis olderSleeps;  // before its thread serves its loop
    LRESULT result;
    platform::Millis answeredAfter;
    bool olderSawTheKey;
  };
  // Served: the older thread serves its loop at once, Swallowing answers 1 with no time passing,
  // and the key is swallowed. Not served in time: the older thread sleeps 5000 ms, the call gives
  // up after kLowLevelHookTimeout with 0, and the key reaches the window.
  const Case cases[] = {
      {"served", 0, 1, 0, true},
      {"not served in time", 5000, 0, platform::kLowLevelHookTimeout, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_seen.clear();
    g_nextResult = -1;
    const HWND window = MakeRecorder(u"W", RECT{0, 0, 100, 100});
    testing_support::RunUntilIdle();
    {
      HookThread older(Swallowing, c.olderSleeps);
      const HHOOK newer = SetWindowsHookExW(WH_KEYBOARD_LL, TimingTheNext, NULL, 0);
      ClearReceived();
      testing_support::InjectKey('G', true);
      // Pumps the test thread for up to 10000 ms until the newer hook's call to the next one has
      // returned.
      ASSERT_TRUE(testing_support::RunUntil([] { return g_nextResult != -1; }, 10000));
      // Long enough for the older hook's thread to serve its loop again.
      testing_support::RunFor(c.olderSleeps + 1000);
      EXPECT_EQ(g_nextResult, c.result);
      EXPECT_EQ(g_nextAnsweredAfter, c.answeredAfter);
      // An answer of 1 keeps the key down from the window; 0 lets it through.
      EXPECT_EQ(ReceivedBy(window, {WM_KEYDOWN}).size(), c.result ? 0u : 1u)
          << "the newer hook's answer decides";
      // Removed while the older hook's thread is still running; leaving the block runs
      // HookThread's destructor, which joins it.
      UnhookWindowsHookEx(newer);
    }
    // Read after the older thread has been joined; in the timed-out case the older hook is never
    // called, even once its thread serves its loop.
    ASSERT_EQ(g_seen.size(), c.olderSawTheKey ? 1u : 0u) << "a call given up is withdrawn";
    if (c.olderSawTheKey) {
      // The older hook ran on its own thread, not the caller's.
      EXPECT_NE(g_seen[0].thread, GetCurrentThreadId());
    }
    DestroyWindow(window);
  }
}

}  // namespace
