#include "Vandrel.h"

#include <afxres.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MainFrm.h"
#include "VandrelDoc.h"
#include "VandrelView.h"
#include "support/HeadlessScreen.h"
#include "support/ShellFixture.h"
#include "support/TestInput.h"

namespace shell_tests {
namespace {

using testing_support::ShellTest;
using Lines = std::vector<std::string>;

// Runs inside the modal loop of the dialog titled "About Vandrel", once it shows; the dialog
// is closed afterwards.
std::function<void(HWND)> s_whileShown;

void CALLBACK AboutShown(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(NULL, id);
  const HWND dialog = FindWindowW(NULL, u"About Vandrel");
  if (dialog && s_whileShown) s_whileShown(dialog);
  if (dialog) PostMessageW(dialog, WM_CLOSE, 0, 0);
}

// Opens the About box through show, with look called while it shows.
void WhileAboutShows(const std::function<void()>& show, std::function<void(HWND)> look) {
  s_whileShown = std::move(look);
  SetTimer(NULL, 0, 1, AboutShown);
  show();
  s_whileShown = nullptr;
}

// A control's place in the dialog's client coordinates.
RECT ControlRect(HWND dialog, int id) {
  RECT rect{};
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  POINT corner{rect.left, rect.top};
  ScreenToClient(dialog, &corner);
  OffsetRect(&rect, corner.x - rect.left, corner.y - rect.top);
  return rect;
}

// A message loop as one that translates the frame's accelerators would run it: every key
// message it takes is noted, and so is the command that the table gives the key with the
// Control key held as the loop saw it; the command itself is not run.
class TranslatingLoop {
 public:
  explicit TranslatingLoop(HACCEL table) {
    const int count = CopyAcceleratorTableW(table, nullptr, 0);
    m_table.resize(static_cast<size_t>(std::max(count, 0)));
    CopyAcceleratorTableW(table, m_table.data(), count);
  }

  // Dispatches what the thread has now, as RunUntilIdle does.
  void RunUntilIdle() {
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
      if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
        m_keys.push_back(msg.message);
        if (msg.wParam == VK_CONTROL) m_control = msg.message == WM_KEYDOWN;
        if (msg.message == WM_KEYDOWN) {
          for (const ACCEL& entry : m_table)
            if (entry.key == msg.wParam && ((entry.fVirt & FCONTROL) != 0) == m_control)
              m_commands.push_back(entry.cmd);
        }
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    testing_support::RunUntilIdle();
  }

  std::vector<ACCEL> m_table;
  std::vector<UINT> m_keys;
  std::vector<WORD> m_commands;

 private:
  bool m_control = false;
};

class VandrelAppTest : public ShellTest {
 protected:
  void TearDown() override {
    AfxEnableDRA(FALSE);
    ShellTest::TearDown();
  }
  // A screen of this size from here on.
  static void UseScreen(int width, int height) {
    testing_support::UseHeadlessScreen(width, height);
  }
};

TEST_F(VandrelAppTest, TheApplicationOpensOneDocumentFrameAndViewWithoutACommandBar) {
  testing_support::TraceCapture traces;
  EXPECT_EQ(AfxGetApp(), &theApp);
  ASSERT_TRUE(theApp.InitInstance());
  testing_support::RunUntilIdle();
  auto* pFrame = static_cast<CFrameWnd*>(AfxGetMainWnd());
  ASSERT_NE(pFrame, nullptr);
  EXPECT_TRUE(pFrame->IsKindOf(RUNTIME_CLASS(CMainFrame)));
  EXPECT_TRUE(pFrame->IsWindowVisible());
  CString title;
  pFrame->GetWindowText(title);
  EXPECT_EQ(title, _T("Vandrel"));
  CView* pView = pFrame->GetActiveView();
  ASSERT_NE(pView, nullptr);
  EXPECT_TRUE(pView->IsKindOf(RUNTIME_CLASS(CVandrelView)));
  ASSERT_NE(pFrame->GetActiveDocument(), nullptr);
  EXPECT_TRUE(pFrame->GetActiveDocument()->IsKindOf(RUNTIME_CLASS(CVandrelDoc)));
  EXPECT_EQ(static_cast<CVandrelView*>(pView)->GetDocument(), pFrame->GetActiveDocument());
  // The view is the frame's only child: no command bar, menu bar, toolbar or status bar.
  EXPECT_EQ(::GetWindow(pFrame->m_hWnd, GW_CHILD), pView->m_hWnd);
  EXPECT_EQ(::GetWindow(pView->m_hWnd, GW_HWNDNEXT), HWND{NULL});

  Lines built;
  for (const std::string& line : traces.Lines())
    if (line.rfind("W,H = ", 0) == 0) built.push_back(line);
  EXPECT_EQ(built, testing_support::Traced({"W,H = 480 640\n"})) << "the program was built once";
  Close();
}

// The frame holds the accelerators of its resource, but the keyboard hook takes every key
// before any loop could translate one: no key message and so no command comes of them.
TEST_F(VandrelAppTest, NoKeyOfTheAcceleratorTableReachesTheLoopOrACommand) {
  testing_support::TraceCapture traces;
  ASSERT_TRUE(theApp.InitInstance());
  testing_support::RunUntilIdle();
  auto* pFrame = static_cast<CFrameWnd*>(AfxGetMainWnd());
  ASSERT_NE(pFrame, nullptr);
  ASSERT_NE(pFrame->m_hAccelTable, HACCEL{NULL});
  TranslatingLoop loop(pFrame->m_hAccelTable);
  std::vector<WORD> mapped;
  for (const ACCEL& entry : loop.m_table) mapped.push_back(entry.cmd);
  EXPECT_EQ(mapped, (std::vector<WORD>{ID_FILE_NEW, ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY,
                                       ID_EDIT_PASTE}));
  for (const ACCEL& entry : loop.m_table) {
    SCOPED_TRACE(::testing::Message() << "key " << entry.key);
    ASSERT_TRUE(entry.fVirt & FCONTROL);
    testing_support::InjectKey(VK_CONTROL, true);
    testing_support::InjectKeyPress(entry.key);
    testing_support::InjectKey(VK_CONTROL, false);
    loop.RunUntilIdle();
    EXPECT_EQ(loop.m_keys, std::vector<UINT>{});
    EXPECT_EQ(loop.m_commands, std::vector<WORD>{});
  }
  // The same keys posted past the hook are keys to the loop, and Ctrl+N its command.
  pFrame->GetActiveView()->PostMessage(WM_KEYDOWN, VK_CONTROL, 0);
  pFrame->GetActiveView()->PostMessage(WM_KEYDOWN, 'N', 0);
  pFrame->GetActiveView()->PostMessage(WM_KEYUP, VK_CONTROL, 0);
  loop.RunUntilIdle();
  EXPECT_EQ(loop.m_commands, std::vector<WORD>{ID_FILE_NEW});
  Lines built;
  for (const std::string& line : traces.Lines())
    if (line.rfind("W,H = ", 0) == 0) built.push_back(line);
  EXPECT_EQ(built, testing_support::Traced({"W,H = 480 640\n"})) << "no File New ran";
  Close();
}

TEST_F(VandrelAppTest, TheAboutCommandShowsThePortraitAboutBoxModally) {
  ASSERT_TRUE(theApp.InitInstance());
  testing_support::RunUntilIdle();
  CString caption, version;
  bool ownerEnabled = true;
  WhileAboutShows([] { theApp.OnCmdMsg(ID_APP_ABOUT, CN_COMMAND, NULL, NULL); },
                  [&](HWND dialog) {
                    WCHAR text[64];
                    GetWindowTextW(dialog, text, 64);
                    caption = text;
                    GetWindowTextW(GetDlgItem(dialog, 202), text, 64);
                    version = text;
                    ownerEnabled = AfxGetMainWnd()->IsWindowEnabled();
                  });
  EXPECT_EQ(caption, _T("About Vandrel"));
  EXPECT_EQ(version, _T("Vandrel Version 1.0"));
  EXPECT_FALSE(ownerEnabled) << "modal";
  EXPECT_EQ(FindWindowW(NULL, u"About Vandrel"), HWND{NULL}) << "gone on return";
  Close();
}

// The layout of the wide template puts the version line beside the icon; the portrait one
// puts it below. Only with the resolution-aware switch on does a size change (as a turn of
// the screen gives) take the template of the screen's orientation.
TEST_F(VandrelAppTest, TheAboutBoxTakesTheTemplateOfTheOrientationOnlyWithTheSwitchOn) {
  const struct {
    int width;
    int height;
    bool aware;
    bool wide;
  } cases[] = {
      {480, 640, false, false}, {640, 480, false, false}, {480, 640, true, false},
      {640, 480, true, true},   {480, 480, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << (c.aware ? " aware" : ""));
    UseScreen(c.width, c.height);
    AfxEnableDRA(c.aware ? TRUE : FALSE);
    RECT icon{}, version{}, line{};
    WhileAboutShows(
        [] {
          CAboutDlg about;
          about.DoModal();
        },
        [&](HWND dialog) {
          SendMessageW(dialog, WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 200));
          icon = ControlRect(dialog, 201);
          version = ControlRect(dialog, 202);
          line = ControlRect(dialog, 203);
        });
    if (c.wide) {
      EXPECT_EQ(version.top, icon.top);
      EXPECT_GT(version.left, icon.right);
    } else {
      EXPECT_GT(version.top, icon.bottom);
      EXPECT_EQ(version.left, icon.left);
    }
    EXPECT_GT(line.top, version.top);
    EXPECT_EQ(line.left, version.left);
  }
}

}  // namespace
}  // namespace shell_tests
