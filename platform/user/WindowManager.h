#pragma once
// The window manager: windows, Z order, foreground and focus, thread queues, timers, hooks
// and hot keys, under one lock that only LockedManager takes.
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Clock.h"
#include "core/HandleTable.h"
#include "winuser.h"

namespace platform {

struct WindowClass {
  std::u16string name;
  WNDPROC proc = nullptr;
  HBRUSH background = NULL;
  UINT style = 0;
  ATOM atom = 0;
};

// The layer's own windows: the taskbar and the input-panel button.
enum class ShellPart { None, TaskBar, SipButton };

struct Window {
  HWND handle = NULL;
  std::shared_ptr<const WindowClass> windowClass;
  std::u16string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = NULL;  // child windows
  HWND owner = NULL;   // top-level windows
  int id = 0;          // child windows
  RECT rect{};         // in the parent's client coordinates; the screen's for top-level windows
  bool visible = false;
  bool enabled = true;
  bool topmost = false;
  bool destroying = false;
  DWORD thread = 0;
  std::vector<HWND> children;  // Z order, top first
  // Update region (bounding rectangle, client coordinates).
  bool invalid = false;
  RECT update{};
  bool erase = false;
  // SHFullScreen requests.
  bool hideTaskBar = false;
  bool hideSipButton = false;
  ShellPart shellPart = ShellPart::None;
};

struct SentMessage {
  HWND window = NULL;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;
  WaitQueue* senderWait = nullptr;
};

// A window message of the device's input, ready for its window. seq is its place among the
// device's events: a thread's input is kept in that order.
struct InputItem {
  MSG msg{};
  uint64_t seq = 0;
};

// A call of a low-level keyboard hook, made on the thread that installed it ahead of that
// thread's posted messages: the newest hook below hooksBelow is called. The device's own call
// for a key event (no caller) decides where the key goes: an answer other than 0 swallows it,
// 0 sends it on to its window, in its place (seq) among the device's input. A call that
// CallNextHookEx makes for a hook of another thread has a caller waiting for the answer.
struct HookCall {
  int code = HC_ACTION;
  UINT keyMessage = 0;  // WM_KEYDOWN or WM_KEYUP
  KBDLLHOOKSTRUCT key{};
  uint64_t seq = 0;
  uint64_t hooksBelow = UINT64_MAX;
  WaitQueue* callerWait = nullptr;  // the waiting caller's; none for the device's call
  bool givenUp = false;             // the caller waits no longer: the call is not made
  bool answered = false;
  LRESULT answer = 0;
};

struct ThreadQueue {
  DWORD thread = 0;
  bool alive = true;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::deque<std::shared_ptr<HookCall>> hookCalls;
  std::deque<MSG> notifications;
  std::deque<MSG> posted;
  std::deque<InputItem> input;
  bool quit = false;
  int quitCode = 0;
  // Counts every change that may give the thread's loop something to do.
  uint64_t changes = 0;
  WaitQueue wait;
  // The thread is the device's window thread and sleeps in the device's wait, which a change
  // must wake too.
  bool sleepsInDevice = false;
};

struct Timer {
  HWND window = NULL;
  UINT_PTR id = 0;
  DWORD thread = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  TIMERPROC32 proc32 = nullptr;
  Millis due = 0;
};

// How long CallNextHookEx waits for a hook on another thread to answer before it gives the
// call up and answers 0 (Windows allows low-level hooks at most a second).
constexpr Millis kLowLevelHookTimeout = 1000;

struct Hook {
  HHOOK handle = NULL;
  uint64_t serial = 0;
  DWORD thread = 0;
  HOOKPROC proc = nullptr;
};

struct HotKey {
  HWND window = NULL;
  int id = 0;
  UINT modifiers = 0;
  UINT virtualKey = 0;
};

// Notifications gathered under the lock. Those for the calling thread's own windows are sent
// by Send once the lock is let go (a LockedManager's when it ends); those for other threads
// are already queued.
class Outbox {
 public:
  void Add(const MSG& msg) { m_sends.push_back(msg); }
  void Send();
  // The gathered notifications, for a caller that queues them instead of sending them.
  std::vector<MSG> TakeAll() { return std::move(m_sends); }

 private:
  std::vector<MSG> m_sends;
};

// A device context over a window's part of the framebuffer: its window and the screen area
// it may draw on.
struct WindowDC {
  HWND window = NULL;
  RECT screenClip{};
};

// What the window manager keeps. Reached only through a LockedManager, which holds the lock.
struct ManagerState {
  HandleTable<Window> windows{0x57};
  std::vector<HWND> topLevel;  // Z order, top first; topmost windows lead
  std::unordered_map<std::u16string, std::shared_ptr<const WindowClass>> classes;  // folded names
  ATOM lastAtom = 0xC000;
  HWND foreground = NULL;
  HWND focus = NULL;
  HWND taskBar = NULL;
  HWND sipButton = NULL;
  std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
  std::vector<Timer> timers;
  UINT_PTR lastTimerId = 0;
  std::vector<Hook> hooks;  // newest first
  uint64_t lastHookSerial = 0;
  uintptr_t lastHookHandle = 0;
  std::vector<HotKey> hotKeys;
  POINT lastStylus{};
  uint64_t lastInputSeq = 0;
  // Sees every posted message (tests).
  std::function<void(const MSG&)> postObserver;
  // The DCs GetDC and BeginPaint opened on windows, until they are released.
  std::unordered_map<HDC, WindowDC> windowDCs;
};

class WindowManager;

// The window manager with its lock held, for as long as it lives: the only way to the state
// (->) and to the methods that need the lock. The notifications gathered in Sends() are sent
// once the lock is let go. While a thread holds the lock it calls no window procedure, hook
// or timer procedure and waits for no other thread; a debug build reports either as a failed
// assertion.
class LockedManager {
 public:
  explicit LockedManager(WindowManager& manager);
  ~LockedManager();
  LockedManager(const LockedManager&) = delete;
  LockedManager& operator=(const LockedManager&) = delete;

  ManagerState* operator->() { return State(); }
  const ManagerState* operator->() const { return State(); }
  // The notifications for the calling thread's own windows, sent when the lock is let go.
  Outbox& Sends() { return m_sends; }

  // Runs call (a window procedure, a hook, the device's wait) with the lock let go, and takes
  // the lock again before it returns call's result.
  template <class Call>
  auto Unlocked(Call call) {
    struct Relock {
      LockedManager& locked;
      ~Relock() { locked.Take(); }
    } relock{*this};
    Release();
    return call();
  }
  // Waits on queue for pred as WaitUntil does, the lock let go meanwhile.
  bool Wait(WaitQueue& queue, Millis deadline, const std::function<bool()>& pred);

  Window* Find(HWND handle) const;
  // Find, with ERROR_INVALID_WINDOW_HANDLE as the last error when the handle is no window.
  Window* FindOrFail(HWND handle) const;
  // The calling thread's queue, made on first use; it goes when the thread ends.
  ThreadQueue& CurrentQueue();
  ThreadQueue* QueueOf(DWORD thread);

  std::vector<HWND>& Siblings(const Window& window);
  Window* TopLevelOf(Window* window);
  // Shown, with every ancestor shown.
  bool IsVisible(const Window& window) const;
  RECT ScreenRect(const Window& window) const;
  POINT ClientOrigin(const Window& window) const;

  // Queues a notification for the window's thread, or leaves it in outbox when that is the
  // calling thread.
  void NotifyWindow(Outbox& outbox, const Window& window, UINT message, WPARAM wParam,
                    LPARAM lParam);
  // Moves the calling thread's queued notifications of these messages to window into outbox,
  // in their order, to be sent at once.
  void TakeNotifications(Outbox& outbox, HWND window, std::initializer_list<UINT> messages);
  // Wakes the thread's message loop (something for it changed).
  void Wake(DWORD thread);
  void Wake(ThreadQueue& queue);

  // Bottom first: each window before its children, which are drawn over it.
  std::vector<Window*> WindowsInDrawingOrder() const;

  void Invalidate(Window& window, const RECT* clientRect, bool erase);
  void InvalidateTree(Window& window);
  void InvalidateScreenArea(Window& window, const RECT& screenRect);
  void InvalidateTreeArea(Window& window, const RECT& screenRect);
  // The screen area a window left: the other visible windows there repaint it.
  void Expose(const RECT& screenRect, HWND except);
  // A window painted this area: the windows drawn over it there repaint, so that they stay
  // in front.
  void InvalidateAbove(const Window& window, const RECT& screenRect);
  // Raises a top-level window to the top of its band; true when the order changed.
  bool Raise(Window& window);
  // Makes the window (a top-level one) the foreground window and gives it the focus.
  void Activate(Outbox& outbox, Window* window);
  // Foreground for the next visible top-level window when the foreground window goes.
  void ActivateNext(Outbox& outbox, HWND leaving);
  // The taskbar and the input-panel button as the foreground window asked for them.
  void ApplyShellRequests(Outbox& outbox);
  void SetShellPartVisible(Outbox& outbox, HWND part, bool visible);

  // Takes a window and its children out of the manager; they get no message from here on
  // (DestroyWindow has sent theirs; a thread that ends sends none).
  void RemoveWindow(Outbox& outbox, HWND handle);

  // The deepest visible, enabled window under a screen point (NULL: none, or the top-level
  // window there is disabled).
  HWND HitTest(POINT screen) const;
  // The window keys go to: the focus window inside the foreground window, else the
  // foreground window.
  HWND KeyTarget() const;
  // Queues the call for the thread of the newest hook below call->hooksBelow; with no such
  // hook left, answers it with 0.
  void CallHook(const std::shared_ptr<HookCall>& call);
  // Hands the caller its answer, or for the device's call sends the key on unless swallowed.
  void AnswerHookCall(HookCall& call, LRESULT answer);
  // A key event past the hooks: a hot key's WM_HOTKEY, else the key message for the window
  // that takes keys, in its place among that thread's input.
  void DeliverKey(const HookCall& call);
  // Puts item into the thread's input in the order of the device's events.
  void QueueInput(ThreadQueue& queue, const InputItem& item);

 private:
  // Read at each use: a thread that waits under a handle finds the state a test reset put in
  // meanwhile.
  ManagerState* State() const;
  void Take();
  void Release();

  WindowManager& m_manager;
  std::unique_lock<std::mutex> m_lock;
  Outbox m_sends;
};

// Windows, Z order, foreground and focus, thread queues, timers, hooks and hot keys, all
// under one lock.
class WindowManager {
 public:
  WindowManager();

  // Takes the lock: the way to the state. A thread that holds it already must not call it.
  LockedManager Lock() { return LockedManager(*this); }
  // Takes the lock itself: the thread's windows, timers and hooks go, and the calls that wait
  // for it are answered.
  void ThreadEnded(DWORD thread);

 private:
  friend class LockedManager;
  friend class WindowManagerTestDoor;

  std::mutex m_mutex;
  std::unique_ptr<ManagerState> m_state;
};

WindowManager& Manager();

// Makes a window on the calling thread: CreateWindowExW, and the shell's own windows.
HWND MakeWindow(CREATESTRUCTW create, ShellPart shellPart);
// Class names and titles compare without regard to letter case.
std::u16string FoldedName(const char16_t* name);

// Sends the message to the window's procedure on the calling thread (the window's own). Not
// under the manager's lock: there a debug build refuses it with a failed assertion.
LRESULT CallWindowProcOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The shell's windows are made by the first thread that makes a window (the GUI thread).
void EnsureShellWindows();
// Registers SetWindowsHookExW and its companions as exports of "coredll.dll".
void RegisterCoreDllExports();
// Registers the shell's initialisation entry as an export of "aygshell.dll" (by its name and
// as ordinal 9).
void RegisterAygShellExports();

RECT ScreenBounds();
constexpr int kTaskBarHeight = 26;

}  // namespace platform
