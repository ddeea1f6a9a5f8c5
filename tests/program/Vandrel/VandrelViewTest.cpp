#include "VandrelView.h"

#include <new>
#include <string>
#include <vector>

#include "KwMessages.h"
#include "MainFrm.h"
#include "VandrelDoc.h"
#include "device/Backends.h"
#include "resource.h"
#include "support/Activity.h"
#include "support/ShellFixture.h"
#include "support/TestInput.h"

// The next nothrow allocation of exactly this many bytes fails (0: none does).
static size_t s_failingSize = 0;

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (size == s_failingSize) {
    s_failingSize = 0;
    return nullptr;
  }
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

namespace shell_tests {
namespace {

using testing_support::ShellTest;
using Lines = std::vector<std::string>;

// The view, noting each paint and whether its background was erased first.
class RecordingView : public CVandrelView {
  DECLARE_DYNCREATE(RecordingView)

 public:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    const BOOL handled = CVandrelView::OnWndMsg(message, wParam, lParam, pResult);
    if (message == WM_ERASEBKGND) s_paints.push_back("erase");
    if (message == WM_PAINT) s_paints.push_back("paint");
    return handled;
  }

  static inline Lines s_paints;
};

IMPLEMENT_DYNCREATE(RecordingView, CVandrelView)

// The program's document, frame and (recording) view, opened as the application opens them.
class ViewTestApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CVandrelDoc),
                                          RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(RecordingView)));
    CCommandLineInfo cmdInfo;
    if (!ProcessShellCommand(cmdInfo)) return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
    return TRUE;
  }
};

// On 480 x 640: the title (box 0) and the user boxes 1 to 6; beside them; the done picture of
// a running check list.
const CPoint kBeside(240, 450);
const CPoint kBox[7] = {CPoint(240, 140), CPoint(80, 370),  CPoint(240, 370),
                            CPoint(400, 370), CPoint(80, 530),  CPoint(240, 530),
                            CPoint(400, 530)};
const CPoint kOnDone(240, 530);

class VandrelViewTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RecordingView::s_paints.clear();
    m_folder.Write("ding.wav", testing_support::Wav(testing_support::kClickSoundMs));
    m_folder.Write("setup.txt", "#USERCHOICES\r\nAnna M\xE4rta Olle\r\n");
    const testing_support::Picture done{0xFFFFFF, "Klart!"};
    testing_support::WriteActivity(m_folder, "UserData/Olle/",
                                   {{0xC04040, "Ett"}, {0x40C0C0, "Tv\xE5"}}, &done);
  }
  void TearDown() override {
    if (m_started) Close();
    m_app.reset();
    ShellTest::TearDown();
  }

  // Starts the application; its loop has not run yet.
  void Start() {
    m_app = std::make_unique<ViewTestApp>();
    ASSERT_TRUE(m_app->InitInstance());
    m_started = true;
    auto* frame = static_cast<CFrameWnd*>(AfxGetMainWnd());
    ASSERT_NE(frame, nullptr);
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsKindOf(RUNTIME_CLASS(RecordingView)));
    m_view = static_cast<RecordingView*>(view);
  }
  // Starts, then points the view at the test's folder: the folder beside the test's
  // executable holds no setup file, so the view reads the test's and makes its start menu
  // over it.
  void StartInFolder() {
    ASSERT_NO_FATAL_FAILURE(Start());
    testing_support::RunUntilIdle();
    delete m_view->m_pUserChoiceLayer;
    delete m_view->m_pSetupFileParser;
    m_view->m_strAppFolder = AppFolder();
    bool ok = false;
    m_view->m_pSetupFileParser =
        new CKwSetupFileParser(m_view->m_strAppFolder + _T("\\setup.txt"), &ok);
    ASSERT_TRUE(ok);
    m_view->m_pUserChoiceLayer = new CKwUserChoiceLayer(
        m_view->m_pScreenSurface, m_view->m_pSetupFileParser, m_view->m_strAppFolder);
    testing_support::RunUntilIdle();
    RecordingView::s_paints.clear();
  }
  CString AppFolder() const { return CString(m_folder.DevicePath().c_str()); }
  // Whether the list shows every step of its folder in the numbered order.
  static bool InFileOrder(const CKwCheckListModule& list) {
    if (list.m_nStepCount == 0 || list.m_aOrder.GetSize() != list.m_nStepCount) return false;
    for (int k = 0; k < list.m_nStepCount; ++k)
      if (list.m_aOrder[k] != k) return false;
    return true;
  }
  // The same for a shuffled list of folder made now.
  bool ShuffledInFileOrder(const CString& folder) const {
    const CKwCheckListModule list(m_view, m_view->m_pScreenSurface, folder, true,
                                  CKwCheckListModule::ModeTap);
    return InFileOrder(list);
  }

  // A tap as the device delivers it, then the loop until idle.
  void TapAt(CPoint point) {
    testing_support::InjectTap(point.x, point.y);
    testing_support::RunUntilIdle();
  }
  // A message to the view, then the loop until idle.
  void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    m_view->PostMessage(message, wParam, lParam);
    testing_support::RunUntilIdle();
  }
  // The paints since the last call.
  static Lines Paints() {
    Lines paints;
    paints.swap(RecordingView::s_paints);
    return paints;
  }
  static Lines ViewLines(const testing_support::TraceCapture& traces) {
    Lines lines;
    for (const std::string& line : traces.Lines())
      if (line.rfind("Button = ", 0) == 0 || line.rfind("Name = ", 0) == 0 ||
          line == "OnMessageHalfQuit\n" || line.rfind("No check list", 0) == 0)
        lines.push_back(line);
    return lines;
  }

  testing_support::TempFolder m_folder;
  std::unique_ptr<ViewTestApp> m_app;
  bool m_started = false;
  RecordingView* m_view = nullptr;
};

TEST_F(VandrelViewTest, TheFirstUpdateBuildsTheControllerTheScreenTheReaderAndTheStartMenu) {
  testing_support::TraceCapture traces;
  ASSERT_NO_FATAL_FAILURE(Start());
  testing_support::RunUntilIdle();
  EXPECT_NE(m_view->m_pDeWindows, nullptr);
  EXPECT_NE(m_view->m_pScreenSurface, nullptr);
  EXPECT_NE(m_view->m_pSetupFileParser, nullptr);
  EXPECT_NE(m_view->m_pUserChoiceLayer, nullptr);
  EXPECT_EQ(m_view->m_pCheckList, nullptr);
  EXPECT_EQ(m_view->m_strAppFolder, CKwDeWindows::GetAppFolder());
  EXPECT_EQ(m_view->m_strAppFolder.Right(1), _T("\\"));
  EXPECT_EQ(m_view->GetDocument(), static_cast<CFrameWnd*>(AfxGetMainWnd())->GetActiveDocument());
  // The controller activated full screen before the screen surface took the client size.
  CRect client;
  m_view->GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, 480, 640));
  ASSERT_NE(m_view->m_pScreenSurface, nullptr);
  ASSERT_NE(m_view->m_pScreenSurface->GetBackSurface(), nullptr);
  EXPECT_EQ(m_view->m_pScreenSurface->GetBackSurface()->m_sizeSurface, CSize(480, 640));
  EXPECT_EQ(S_FALSE, CoInitializeEx(NULL, COINIT_MULTITHREADED)) << "COM is initialised";
  CoUninitialize();
  EXPECT_EQ(traces.AssertionCount(), 0);
  // The first paint after the frame was shown, erased by the initial update, drew the menu.
  const Lines paints = Paints();
  EXPECT_EQ(std::count(paints.begin(), paints.end(), "paint"), 1);
  EXPECT_EQ(paints.front(), "erase");
  EXPECT_EQ(platform::GetDevice().ShownPixels()[5 * 480 + 240], 0x9696FFu);
}

TEST_F(VandrelViewTest, TapsOnNoNamedBoxOnlyTrace) {
  ASSERT_NO_FATAL_FAILURE(StartInFolder());
  CKwUserChoiceLayer* menu = m_view->m_pUserChoiceLayer;
  testing_support::TraceCapture traces;
  for (CPoint point : {kBox[0], kBeside, kBox[4], kBox[5], kBox[6]}) TapAt(point);
  EXPECT_EQ(ViewLines(traces), testing_support::Traced({"Button = 0\n", "Button = -1\n",
                                                        "Button = 4\n", "Button = 5\n",
                                                        "Button = 6\n"}));
  EXPECT_EQ(m_view->m_pUserChoiceLayer, menu) << "the same start menu";
  EXPECT_EQ(m_view->m_pCheckList, nullptr);
  EXPECT_EQ(Paints(), Lines{}) << "nothing to repaint";
}

TEST_F(VandrelViewTest, ANamedBoxOpensTheUsersListInTheFolderJoinedWithTwoBackslashes) {
  const testing_support::Picture done{0xFFFFFF, "Klart!"};
  std::vector<testing_support::Picture> steps;
  for (uint32_t colour : {0xC04040u, 0x40C0C0u, 0x4040C0u, 0xC0C040u, 0xC040C0u, 0x40C040u})
    steps.push_back({colour, ""});
  testing_support::WriteActivity(m_folder, "UserData/Olle/", steps, &done);
  ASSERT_NO_FATAL_FAILURE(StartInFolder());
  // A second in which a shuffled list of these steps is not in file order, so that only a
  // list made without shuffling shows them in it.
  const CString folder = AppFolder() + _T("\\UserData\\Olle\\");
  for (int second = 0; second < 100 && ShuffledInFileOrder(folder); ++second)
    platform::AdvanceVirtualClock(1000);
  ASSERT_FALSE(ShuffledInFileOrder(folder));
  testing_support::TraceCapture traces;
  TapAt(kBox[3]);
  EXPECT_EQ(ViewLines(traces), testing_support::Traced({"Button = 3\n", "Name = 'Olle'\n"}));
  EXPECT_EQ(m_view->m_pUserChoiceLayer, nullptr);
  ASSERT_NE(m_view->m_pCheckList, nullptr);
  EXPECT_EQ(m_view->m_pCheckList->m_strFolder, AppFolder() + _T("\\UserData\\Olle\\"));
  EXPECT_EQ(m_view->m_pCheckList->m_nStepCount, 6) << "the doubled backslash names the folder";
  EXPECT_EQ(m_view->m_pCheckList->m_nMode, CKwCheckListModule::ModeTap);
  EXPECT_TRUE(InFileOrder(*m_view->m_pCheckList)) << "not shuffled";
  EXPECT_EQ(m_view->m_pCheckList->m_pParent, m_view);
  EXPECT_EQ(Paints(), (Lines{"erase", "paint"}));
}

TEST_F(VandrelViewTest, HalfQuitLeavesARunningListForANewStartMenuAndOtherwiseOnlyTraces) {
  ASSERT_NO_FATAL_FAILURE(StartInFolder());
  CKwUserChoiceLayer* first = m_view->m_pUserChoiceLayer;
  testing_support::TraceCapture traces;
  Post(WM_HALFQUIT);
  EXPECT_EQ(m_view->m_pUserChoiceLayer, first);
  EXPECT_EQ(Paints(), Lines{});

  TapAt(kBox[3]);
  Paints();
  Post(WM_HALFQUIT);
  EXPECT_EQ(m_view->m_pCheckList, nullptr);
  EXPECT_NE(m_view->m_pUserChoiceLayer, nullptr);
  EXPECT_EQ(Paints(), (Lines{"erase", "paint"}));
  Post(WM_HALFQUIT);
  EXPECT_EQ(Paints(), Lines{});
  EXPECT_EQ(ViewLines(traces),
            testing_support::Traced({"OnMessageHalfQuit\n", "Button = 3\n", "Name = 'Olle'\n",
                                     "OnMessageHalfQuit\n", "OnMessageHalfQuit\n"}));
}

TEST_F(VandrelViewTest, KeysChangeNothingOnTheScreenAndRedrawsRepaintWithoutErasing) {
  ASSERT_NO_FATAL_FAILURE(StartInFolder());
  for (bool inList : {false, true}) {
    SCOPED_TRACE(inList ? "check list" : "start menu");
    if (inList) {
      TapAt(kBox[3]);
      Paints();
    }
    Post(WM_HOOKKEY, VK_RETURN, 1);
    Post(WM_HOOKKEY, VK_RETURN, 0);
    EXPECT_EQ(Paints(), Lines{});
    Post(WM_REDRAWVIEW);
    EXPECT_EQ(Paints(), Lines{"paint"});
  }
  ASSERT_NE(m_view->m_pCheckList, nullptr);
  EXPECT_EQ(m_view->m_pCheckList->m_nCurrentStep, 0) << "the tap mode takes no keys";
}

TEST_F(VandrelViewTest, AfterTheLastStepTheNextTapBringsAFreshStartMenuAndTheSameUserStartsAgain) {
  ASSERT_NO_FATAL_FAILURE(StartInFolder());
  testing_support::TraceCapture traces;
  TapAt(kBox[3]);
  CKwCheckListModule* first = m_view->m_pCheckList;
  TapAt(kOnDone);
  TapAt(kOnDone);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(m_view->m_pCheckList, first) << "still the same list after its last step";
  EXPECT_EQ(first->m_nState, CKwCheckListModule::StateFinished);
  Paints();
  TapAt(kOnDone);
  EXPECT_EQ(m_view->m_pCheckList, nullptr);
  ASSERT_NE(m_view->m_pUserChoiceLayer, nullptr);
  EXPECT_EQ(Paints(), (Lines{"erase", "paint"}));
  TapAt(kBox[3]);
  ASSERT_NE(m_view->m_pCheckList, nullptr);
  EXPECT_EQ(m_view->m_pCheckList->m_nCurrentStep, 0);
  EXPECT_EQ(m_view->m_pCheckList->m_nState, CKwCheckListModule::StateRunning);
  EXPECT_EQ(ViewLines(traces),
            testing_support::Traced({"Button = 3\n", "Name = 'Olle'\n", "OnMessageHalfQuit\n",
                                     "Button = 3\n", "Name = 'Olle'\n"}));
}

TEST_F(VandrelViewTest, APaintWithNeitherScreenDrawsNothingAndStillEndsThePaint) {
  ASSERT_NO_FATAL_FAILURE(StartInFolder());
  delete m_view->m_pUserChoiceLayer;
  m_view->m_pUserChoiceLayer = nullptr;
  std::fill(platform::GetDevice().Pixels(),
            platform::GetDevice().Pixels() + platform::GetDevice().Pitch() * 640, 0x5C);
  m_view->Invalidate(FALSE);
  testing_support::RunUntilIdle();
  EXPECT_EQ(Paints(), Lines{"paint"});
  EXPECT_FALSE(::GetUpdateRect(m_view->m_hWnd, NULL, FALSE)) << "the paint was ended";
  EXPECT_EQ(platform::GetDevice().Pixels()[1000], 0x5C) << "nothing drawn";
  TapAt(kBox[1]);
  EXPECT_EQ(m_view->m_pCheckList, nullptr) << "a tap does nothing";
}

// Never a screen without a way back: a check list that cannot be made gives the start menu
// again.
TEST_F(VandrelViewTest, AListThatCannotBeMadeGivesTheStartMenuAgain) {
  ASSERT_NO_FATAL_FAILURE(StartInFolder());
  testing_support::TraceCapture traces;
  s_failingSize = sizeof(CKwCheckListModule);
  TapAt(kBox[3]);
  s_failingSize = 0;
  EXPECT_EQ(m_view->m_pCheckList, nullptr);
  ASSERT_NE(m_view->m_pUserChoiceLayer, nullptr);
  EXPECT_EQ(Paints(), (Lines{"erase", "paint"}));
  EXPECT_EQ(ViewLines(traces),
            testing_support::Traced({"Button = 3\n", "Name = 'Olle'\n",
                                     "No check list for 'Olle': back to the start menu\n"}));
  TapAt(kBox[3]);
  EXPECT_NE(m_view->m_pCheckList, nullptr) << "the next try opens it";
}

// Nothing could ever be seen: the program closes the ordinary way instead of holding the
// device with a dead screen.
TEST_F(VandrelViewTest, WithoutAScreenSurfaceTheProgramClosesAndGivesTheDeviceBack) {
  // Another primary surface holds the screen, so that the view's is refused.
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.lpszClassName = u"Holder";
  RegisterClassW(&windowClass);
  CWnd holder;
  ASSERT_TRUE(holder.Attach(CreateWindowExW(0, u"Holder", u"Holder", WS_POPUP, 0, 0, 480, 640,
                                            NULL, NULL, NULL, NULL)));
  bool held = false;
  auto* screen = new CKwScreenSurface(KindPrimaryBlit, CSize(480, 640), &holder, &held);
  ASSERT_TRUE(held);
  testing_support::TraceCapture traces;
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(m_view->m_pUserChoiceLayer, nullptr) << "no start menu without a screen";
  EXPECT_TRUE(testing_support::RunUntil([] { return AfxGetMainWnd() == nullptr; }, 10000))
      << "the program closed";
  m_started = false;
  // The loop ends: the holder's own messages, then the main window's WM_QUIT.
  MSG msg;
  while (GetMessageW(&msg, NULL, 0, 0) > 0) DispatchMessageW(&msg);
  std::vector<std::string> files = traces.AssertionFiles();
  EXPECT_NE(std::find(files.begin(), files.end(), "VandrelView.cpp"), files.end());
  const Lines lines = traces.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "No screen to draw on: the program closes\n"),
            lines.end());
  EXPECT_EQ(platform::LiveTimerCount(), 0);
  EXPECT_EQ(platform::LiveHookCount(), 0);
  EXPECT_EQ(platform::LiveThreadCount(), 0);
  delete screen;
  holder.DestroyWindow();
}

}  // namespace
}  // namespace shell_tests
