#include <gmock/gmock.h>

#include <mutex>

#include "device/Backends.h"
#include "device/Quit.h"
#include "device/headless/HeadlessDevice.h"
#include "mfc/LiveThreads.h"
#include "support/FrameworkFixture.h"
#include "support/TraceCapture.h"

namespace framework_tests {
namespace {

using namespace testing_support;

// A headless device that keeps what it is told about its window.
class TitledDevice : public platform::HeadlessDevice {
 public:
  explicit TitledDevice(const platform::DeviceSettings& settings) : HeadlessDevice(settings) {}

  void SetTitle(const std::u16string& title) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_title = title;
  }
  void SetIcon(int width, int height, const std::vector<uint32_t>& argb) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_iconWidth = width;
    m_iconHeight = height;
    m_icon = argb;
  }

  std::mutex m_mutex;
  std::u16string m_title;
  int m_iconWidth = 0;
  int m_iconHeight = 0;
  std::vector<uint32_t> m_icon;
};

class AppEntry : public FrameworkTest {
 protected:
  // The lines of the report at exit, without the shell's own windows.
  static std::vector<std::string> Report(const testing_support::TraceCapture& traces) {
    std::vector<std::string> report;
    for (const std::string& line : traces.Lines())
      if ((line.rfind("Left at exit", 0) == 0 && line.find("shell's own") == std::string::npos) ||
          line.rfind("Nothing of the program", 0) == 0 || line.rfind("The program left", 0) == 0)
        report.push_back(line);
    return report;
  }
};

TEST_F(AppEntry, TheMainWindowsTitleAndIconGoToTheDevice) {
  platform::DeviceSettings settings;
  settings.backend = "headless";
  auto device = std::make_unique<TitledDevice>(settings);
  TitledDevice* titled = device.get();
  platform::SetDevice(std::move(device));
  TestApp app(AppName().c_str());
  ASSERT_TRUE(app.InitInstance());
  {
    std::lock_guard<std::mutex> lock(titled->m_mutex);
    EXPECT_EQ(titled->m_title, u"Vandrel");
    EXPECT_GT(titled->m_iconWidth, 0);
    ASSERT_EQ(titled->m_icon.size(), size_t(titled->m_iconWidth) * titled->m_iconHeight);
    size_t opaque = 0;
    for (uint32_t pixel : titled->m_icon) opaque += (pixel >> 24) == 0xFF;
    EXPECT_GT(opaque, 0u) << "the frame's icon 128";
  }
  AfxGetMainWnd()->SendMessage(WM_CLOSE);
  MSG msg;
  EXPECT_FALSE(GetMessageW(&msg, NULL, 0, 0));
}

TEST_F(AppEntry, ANormalCloseReportsWhatIsLeftAndClosesTheDevice) {
  const struct {
    const char* what;
    bool leak;
    std::vector<std::string> report;
  } cases[] = {
      {"nothing left",
       false,
       {"Left at exit: 0 windows\n", "Left at exit: 0 pens\n", "Left at exit: 0 brushes\n",
        "Left at exit: 0 fonts\n", "Left at exit: 0 memory DCs\n",
        "Left at exit: 0 DirectDraw objects\n", "Left at exit: 0 surfaces\n",
        "Left at exit: 0 COM objects\n", "Left at exit: 0 timers\n", "Left at exit: 0 hooks\n",
        "Left at exit: 0 hot keys\n", "Left at exit: 0 threads\n",
        "Nothing of the program is left at exit\n"}},
      {"a window and a pen left",
       true,
       {"Left at exit: the window of class 'Plain' titled 'Forgotten'\n",
        "Left at exit: 1 windows\n", "Left at exit: 1 pens\n", "Left at exit: 0 brushes\n",
        "Left at exit: 0 fonts\n", "Left at exit: 0 memory DCs\n",
        "Left at exit: 0 DirectDraw objects\n", "Left at exit: 0 surfaces\n",
        "Left at exit: 0 COM objects\n", "Left at exit: 0 timers\n", "Left at exit: 0 hooks\n",
        "Left at exit: 0 hot keys\n", "Left at exit: 0 threads\n",
        "The program left 2 objects alive at exit\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Events().clear();
    testing_support::TraceCapture traces;
    TestApp app(AppName().c_str());
    HWND forgotten = NULL;
    HPEN pen = NULL;
    app.m_afterInit = [&] {
      if (c.leak) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = u"Plain";
        RegisterClassW(&windowClass);
        forgotten = CreateWindowExW(0, u"Plain", u"Forgotten", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                    NULL, NULL);
        pen = CreatePen(PS_SOLID, 1, 0);
      }
      AfxGetMainWnd()->PostMessage(WM_CLOSE);
    };
    EXPECT_EQ(RunEntry(), 0);
    EXPECT_EQ(Report(traces), testing_support::Traced(c.report));
    EXPECT_FALSE(platform::HasDevice()) << "closed after the loop";
    if (forgotten) DestroyWindow(forgotten);
    if (pen) DeleteObject(pen);
  }
}

TEST_F(AppEntry, AStartThatFailsReportsNothing) {
  testing_support::TraceCapture traces;
  TestDoc::s_refuseNew = true;
  TestApp app(AppName().c_str());
  EXPECT_EQ(RunEntry(), 1);
  EXPECT_EQ(Report(traces), std::vector<std::string>{});
}

// A quit requested while InitInstance runs, before there is a main window to close, closes
// the main window once there is one: the loop ends at once instead of on the application's
// own timer a minute later.
class QuitEarlyApp : public TestApp {
 public:
  explicit QuitEarlyApp(LPCTSTR name) : TestApp(name) {}
  BOOL InitInstance() override {
    platform::RequestQuitAndWait();
    return TestApp::InitInstance();
  }
  int ExitInstance() override {
    m_endedAt = GetTickCount();
    return TestApp::ExitInstance();
  }
  DWORD m_endedAt = 0;
};

TEST_F(AppEntry, AQuitBeforeThereIsAMainWindowClosesItOnceThereIsOne) {
  QuitEarlyApp app(AppName().c_str());
  // The application's timer closes the frame a minute on, should the quit be lost.
  app.m_afterInit = [] {
    SetTimer(NULL, 0, 60000, [](HWND, UINT, UINT_PTR, DWORD) {
      if (CWnd* pMainWnd = AfxGetMainWnd()) pMainWnd->PostMessage(WM_CLOSE);
    });
  };
  EXPECT_EQ(RunEntry(), 0);
  EXPECT_LT(app.m_endedAt, 60000u);
  EXPECT_EQ(platform::LiveThreadCount(), 0);
}

// A quit requested before the entry begins (a signal that came while the program was still
// being loaded) ends it at once: nothing is started, and the exit code is a normal close's.
TEST_F(AppEntry, AQuitBeforeTheEntryEndsItAtOnceWithZero) {
  TestApp app(AppName().c_str());
  platform::SetQuitHandler(nullptr);
  platform::RequestQuitAndWait();
  EXPECT_EQ(RunEntry(), 0);
  EXPECT_EQ(Events(), std::vector<std::string>{}) << "InitInstance never ran";
  EXPECT_FALSE(platform::Quitting()) << "the entry's handler is gone";
}

// What reached the key window of the loop test.
std::vector<MSG> s_keyWindowMessages;

LRESULT CALLBACK KeyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_CHAR)
    s_keyWindowMessages.push_back(MSG{window, message, wParam, lParam, 0, {}});
  if (message == WM_CHAR) AfxGetMainWnd()->PostMessage(WM_CLOSE);
  return DefWindowProcW(window, message, wParam, lParam);
}

// The application's loop hands a character key on with the character it gives behind it, as
// a control that is typed into expects; a key that gives no character gets none.
TEST_F(AppEntry, TheLoopGivesACharacterKeyItsCharacter) {
  s_keyWindowMessages.clear();
  TestApp app(AppName().c_str());
  HWND keys = NULL;
  UINT_PTR fallback = 0;
  app.m_afterInit = [&] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = KeyWindowProc;
    windowClass.lpszClassName = u"Keys";
    RegisterClassW(&windowClass);
    keys = CreateWindowExW(0, u"Keys", u"Keys", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    PostMessageW(keys, WM_KEYDOWN, 'A', 1);
    PostMessageW(keys, WM_KEYDOWN, VK_SHIFT, 1);
    // Without the character the application closes a minute on.
    fallback = SetTimer(NULL, 0, 60000, [](HWND, UINT, UINT_PTR, DWORD) {
      if (CWnd* pMainWnd = AfxGetMainWnd()) pMainWnd->PostMessage(WM_CLOSE);
    });
  };
  EXPECT_EQ(RunEntry(), 0);
  KillTimer(NULL, fallback);
  ASSERT_NE(keys, HWND{NULL});
  DestroyWindow(keys);
  std::vector<std::pair<UINT, WPARAM>> seen;
  for (const MSG& msg : s_keyWindowMessages) seen.emplace_back(msg.message, msg.wParam);
  EXPECT_EQ(seen, (std::vector<std::pair<UINT, WPARAM>>{
                      {WM_KEYDOWN, 'A'}, {WM_KEYDOWN, VK_SHIFT}, {WM_CHAR, 'a'}}));
}

}  // namespace
}  // namespace framework_tests
