#pragma once
// What the benchmark programs share: the harness, the fixtures, a headless screen with a
// frame and its full-screen view and the program's screen surface on it, as the program has
// them before it draws, and the first runs of an operation in a fresh process.
#include <afxwin.h>
#include <aygshell.h>
#include <benchmark/benchmark.h>
#include <objbase.h>

#include <string>
#include <vector>

#include "Fixtures.h"
#include "Harness.h"
#include "KwDirectDrawGraphics.h"
#include "core/Trace.h"
#include "device/Backends.h"
#include "support/HeadlessScreen.h"

namespace bench {

// The screen is 480 x 640, as the program's device.
constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 640;

// A headless screen whose frame and full-screen view are made, with COM on, on the real
// clock; traces go nowhere.
class Screen {
 public:
  Screen() {
    platform::SetTraceSink([](const platform::TraceRecord&) {});
    testing_support::UseHeadlessScreen(kScreenWidth, kScreenHeight);
    CoInitializeEx(NULL, COINIT_MULTITHREADED);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"BenchWindow";
    RegisterClassW(&windowClass);
    m_frameWindow = CreateWindowExW(0, u"BenchWindow", u"Frame", WS_POPUP | WS_VISIBLE, 0, 0,
                                    kScreenWidth, kScreenHeight, NULL, NULL, NULL, NULL);
    SHFullScreen(m_frameWindow, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON);
    m_viewWindow =
        CreateWindowExW(0, u"BenchWindow", u"View", WS_CHILD | WS_VISIBLE, 0, 0, kScreenWidth,
                        kScreenHeight, m_frameWindow, NULL, NULL, NULL);
    m_frame.Attach(m_frameWindow);
    m_view.Attach(m_viewWindow);
  }
  ~Screen() {
    m_view.Detach();
    m_frame.Detach();
    DestroyWindow(m_frameWindow);
    CoUninitialize();
    platform::SetDevice(nullptr);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  CWnd* View() { return &m_view; }
  // Takes the program's own messages (a repaint request) posted to the view, as its message
  // loop would.
  void TakeMessages() {
    MSG msg;
    while (PeekMessageW(&msg, m_viewWindow, WM_USER, 0x7FFF, PM_REMOVE)) {
    }
  }

 private:
  HWND m_frameWindow = NULL;
  HWND m_viewWindow = NULL;
  CWnd m_frame;
  CWnd m_view;
};

// The screen with the program's screen surface (a primary surface presented by a blit, with
// its back buffer) made over the view: what every case, measured or anchor, sets up first.
class Stage {
 public:
  Stage()
      : m_display(KindPrimaryBlit, CSize(kScreenWidth, kScreenHeight), m_screen.View(), &m_ok) {}
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  bench::Screen& GetScreen() { return m_screen; }
  CKwScreenSurface* Display() { return &m_display; }

 private:
  bench::Screen m_screen;
  bool m_ok = false;
  CKwScreenSurface m_display;
};

// Makes, on a stage set up in the case's own process, the operation a case times.
using MakeOperation = std::function<std::function<void()>(Stage&)>;

// The case "first " + name: the first run of the operation in a fresh process.
inline Case FirstCase(const std::string& name, MakeOperation make) {
  return {"first " + name, [make] {
            Stage stage;
            return TimeOnce(make(stage));
          }};
}

// How many pairs of fresh processes a first run takes: each costs a process start.
constexpr PairCount kFreshPairs{11, 10, 41};

}  // namespace bench
